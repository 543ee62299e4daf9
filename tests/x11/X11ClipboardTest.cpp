// The CLIPBOARD selection: text the application copies is there for other
// programs, text other programs own is there for the application, in one
// piece or in INCR pieces.
#include "tests/x11/X11TestUtil.h"

#include <atomic>
#include <cstring>
#include <thread>

#include <X11/Xatom.h>

namespace yx::x11test {
namespace {

using X11Clipboard = X11Test;

// Builds exactly Units UTF-16 units in a fixed pattern. Every 61st unit is a newline (i % 61 ==
// 60), and that check wins over the next. Otherwise every seventh unit, starting at i = 0, is one
// fixed non-ASCII unit, and the rest cycle through lowercase letters, so i = 1 gives 'b'.
String BigText(size_t Units) {
  String s;
  s.reserve(Units);
  for (size_t i = 0; i < Units; ++i) s.push_back(i % 61 == 60 ? u'\n' : char16_t(i % 7 == 0 ? 0x4E2D : u'a' + i % 26));
  return s;
}

// Asks for the CLIPBOARD as Target on the peer connection while the
// application keeps running its loop; follows INCR.
bool Request(X11Test& T, const std::function<void(int)>& Pump, Atom Target, std::string& Data, Atom& Type) {
  Display* d = T.Peer();
  // A 1x1 window on the peer connection receives the converted data; PropertyChangeMask lets the
  // INCR pieces be noticed.
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(d, w, PropertyChangeMask);
  Atom prop = XInternAtom(d, "PEER_SEL", False), clip = XInternAtom(d, "CLIPBOARD", False);
  Atom incr = XInternAtom(d, "INCR", False);
  XConvertSelection(d, clip, Target, prop, w, CurrentTime);
  XSync(d, False);
  // Each of up to 300 rounds pumps the application for 10 ms so it can answer, then drains the
  // peer's events. For PropertyNotify, only a new value of the target property counts.
  auto waitFor = [&](int Type, XEvent& E) {
    for (int i = 0; i < 300; ++i) {
      Pump(10);
      while (XPending(d)) {
        XNextEvent(d, &E);
        if (E.type == Type && (Type != PropertyNotify || (E.xproperty.atom == prop && E.xproperty.state == PropertyNewValue)))
          return true;
      }
    }
    return false;
  };
  auto read = [&](std::string& Out, Atom& OutType) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* p = nullptr;
    // Reading with delete set to True removes the property, and in the INCR protocol that deletion
    // asks the owner for the next piece. Xlib returns format-32 items as longs, hence the
    // sizeof(long) unit.
    XGetWindowProperty(d, w, prop, 0, 1 << 26, True, AnyPropertyType, &type, &format, &n, &after, &p);
    size_t unit = format == 32 ? sizeof(long) : 1;
    Out.assign(reinterpret_cast<char*>(p), n * unit);
    OutType = type;
    if (p) XFree(p);
    XSync(d, False);
  };
  XEvent e;
  // A refusing owner answers with property None, which fails the comparison with prop.
  bool ok = waitFor(SelectionNotify, e) && e.xselection.property == prop;
  if (ok) {
    read(Data, Type);
    // An INCR reply only announces the transfer, so its payload is discarded. The pieces that
    // follow are appended until an empty one marks the end, and Type ends up as the type of the
    // last piece.
    if (Type == incr) {
      Data.clear();
      for (;;) {
        if (!waitFor(PropertyNotify, e)) {
          ok = false;
          break;
        }
        std::string piece;
        Atom t;
        read(piece, t);
        Type = t;
        if (piece.empty()) break;
        Data += piece;
      }
    }
  }
  XDestroyWindow(d, w);
  XSync(d, False);
  return ok;
}

TEST_F(X11Clipboard, CopiedTextIsThereForOtherPrograms) {
  String text = u"Hello \u2713 \u4E16\u754C";
  ASSERT_TRUE(SetClipboardText(text));
  Pump(20);
  Atom clip = XInternAtom(Peer(), "CLIPBOARD", False);
  EXPECT_NE(XGetSelectionOwner(Peer(), clip), 0u);
  auto pump = [&](int ms) { Pump(ms); };
  std::string data;
  Atom type = 0;
  Atom utf8 = XInternAtom(Peer(), "UTF8_STRING", False);
  ASSERT_TRUE(Request(*this, pump, utf8, data, type));
  EXPECT_EQ(type, utf8);
  EXPECT_EQ(data, Utf16ToUtf8(text));
  // The list of forms offers UTF-8 text.
  ASSERT_TRUE(Request(*this, pump, XInternAtom(Peer(), "TARGETS", False), data, type));
  EXPECT_EQ(type, Atom(XA_ATOM));
  bool offers = false;
  // TARGETS comes back as format-32 atoms, each stored in one long, so the list is walked a long
  // at a time.
  for (size_t i = 0; i + sizeof(long) <= data.size(); i += sizeof(long)) {
    long v;
    std::memcpy(&v, data.data() + i, sizeof v);
    offers |= Atom(v) == utf8;
  }
  EXPECT_TRUE(offers);
  // Latin-1 for old programs, with what it cannot hold replaced.
  ASSERT_TRUE(Request(*this, pump, XA_STRING, data, type));
  // The check mark and the two CJK characters have no Latin-1 form, so each becomes '?'.
  EXPECT_EQ(data, "Hello ? ??");
}

TEST_F(X11Clipboard, LargeTextGoesOutInIncrPieces) {
  String text = BigText(400000);  // over a megabyte of UTF-8
  ASSERT_TRUE(SetClipboardText(text));
  Pump(20);
  std::string data;
  Atom type = 0;
  ASSERT_TRUE(Request(*this, [&](int ms) { Pump(ms); }, XInternAtom(Peer(), "UTF8_STRING", False), data, type));
  EXPECT_EQ(data.size(), Utf16ToUtf8(text).size());
  // Sizes are compared first; the content check uses == inside EXPECT_TRUE, so a failure prints no
  // megabyte-long strings.
  EXPECT_TRUE(data == Utf16ToUtf8(text));
}

// Another program owning the CLIPBOARD, on its own connection and thread,
// serving UTF8_STRING (in INCR pieces when large).
class TForeignOwner {
 public:
  // The owner opens its own display connection and takes the CLIPBOARD before the serving thread
  // starts. XSync makes sure ownership is settled before the constructor returns.
  TForeignOwner(const std::string& DisplayName, std::string Text) : FText(std::move(Text)) {
    FDpy = XOpenDisplay(DisplayName.c_str());
    FWin = XCreateSimpleWindow(FDpy, DefaultRootWindow(FDpy), 0, 0, 1, 1, 0, 0, 0);
    FClip = XInternAtom(FDpy, "CLIPBOARD", False);
    FUtf8 = XInternAtom(FDpy, "UTF8_STRING", False);
    FIncr = XInternAtom(FDpy, "INCR", False);
    XSetSelectionOwner(FDpy, FClip, FWin, CurrentTime);
    XSync(FDpy, False);
    FThread = std::thread([this] { Serve(); });
  }
  // The thread is stopped and joined before the window and connection it uses are destroyed.
  ~TForeignOwner() {
    FStop = true;
    FThread.join();
    XDestroyWindow(FDpy, FWin);
    XCloseDisplay(FDpy);
  }
  // Counts the UTF8_STRING requests answered; requests for any other target are refused and not
  // counted.
  int Served() const { return FServed; }

 private:
  // Polls the connection every 2 ms until FStop is set. For BigText(150000), which is over 100000
  // but under 200000 bytes of UTF-8, the first deletion (of the INCR property) brings a
  // 100000-byte piece, the next brings the remainder, and the next an empty piece that ends the
  // transfer.
  void Serve() {
    const size_t chunk = 100000;
    Window incrWin = 0;
    Atom incrProp = 0;
    size_t offset = 0;
    while (!FStop) {
      if (!XPending(FDpy)) {
        usleep(2000);
        continue;
      }
      XEvent e;
      XNextEvent(FDpy, &e);
      if (e.type == SelectionRequest) {
        auto& r = e.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        // Property 0 is a refusal; it is replaced below only for UTF8_STRING.
        reply.xselection.property = 0;
        if (r.target == FUtf8) {
          if (FText.size() > chunk) {
            // Watching the requestor's window lets the owner see each PropertyDelete, which is the
            // signal to send the next piece.
            XSelectInput(FDpy, r.requestor, PropertyChangeMask);
            long n = long(FText.size());
            // The INCR property holds the total length as a single 32-bit item.
            XChangeProperty(FDpy, r.requestor, r.property, FIncr, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&n), 1);
            incrWin = r.requestor;
            incrProp = r.property;
            offset = 0;
          } else {
            XChangeProperty(FDpy, r.requestor, r.property, FUtf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(FText.data()), int(FText.size()));
          }
          reply.xselection.property = r.property;
          ++FServed;
        }
        XSendEvent(FDpy, r.requestor, False, 0, &reply);
        XFlush(FDpy);
      } else if (e.type == PropertyNotify && e.xproperty.window == incrWin && e.xproperty.atom == incrProp &&
                 e.xproperty.state == PropertyDelete) {
        // Once offset reaches the end, n is 0 and the empty write marks the end; clearing incrWin
        // makes later deletions on that window get ignored.
        size_t n = std::min(chunk, FText.size() - offset);
        XChangeProperty(FDpy, incrWin, incrProp, FUtf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(FText.data() + offset), int(n));
        offset += n;
        if (n == 0) incrWin = 0;
        XFlush(FDpy);
      }
    }
  }
  Display* FDpy = nullptr;
  Window FWin = 0;
  Atom FClip = 0, FUtf8 = 0, FIncr = 0;
  std::string FText;
  std::thread FThread;
  std::atomic<bool> FStop{false};
  std::atomic<int> FServed{0};
};

TEST_F(X11Clipboard, TextOtherProgramsOwnIsThereForTheApplication) {
  // The application's own text first: a new owner elsewhere replaces it.
  ASSERT_TRUE(SetClipboardText(u"ours"));
  Pump(20);
  struct TCase {
    const char* Name;
    String Text;
  } cases[] = {{"small", u"fr\u00E9d \u4E2D"}, {"incr", BigText(150000)}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The owner lives for one loop round, and its destructor releases the display before the next
    // case starts.
    TForeignOwner owner(SharedServer().Display(), Utf16ToUtf8(c.Text));
    // The application hears that the clipboard changed hands.
    Pump(50);
    String got;
    ASSERT_TRUE(GetClipboardText(got));
    EXPECT_EQ(got.size(), c.Text.size());
    EXPECT_TRUE(got == c.Text);
    EXPECT_GE(owner.Served(), 1);
  }
}

}  // namespace
}  // namespace yx::x11test
