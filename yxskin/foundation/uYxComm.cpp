// DPI helpers, the capture of a parent's appearance behind a control, and
// the rectangle, monitor and window utilities the controls share.
#include "yxskin/foundation/uYxComm.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gfx/codecs/Png.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Scope.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "yxskin/foundation/uYxSkinHelper.h"
#include "yxskin/foundation/uYxGR32Lib.h"
#include "yxskin/foundation/uYxStdCtrl.h"

namespace yx {

// ---- DPI

bool AppIsHighDPIMode() { return false; }

double GetDPIScaleValue(TControl* Control) {
  (void)Control;
  return 1.0;
}

bool AppInHighDPIMode() { return GetDPIScaleValue(nullptr) > 1.0; }

// Gives N unchanged while AppIsHighDPIMode is false; otherwise N is scaled by the screen's pixels
// per inch over 96, using 96 without a screen, e.g. 10 at 144 PPI gives 15.
int GetDPIScaledPixels(TControl* Control, int N) {
  (void)Control;
  if (!AppIsHighDPIMode()) return N;
  TScreen* s = Screen();
  return MulDiv(N, s ? s->PixelsPerInch() : 96, 96);
}

TPoint GetDPIScaledPixels(TControl* Control, const TPoint& P) {
  return TPoint(GetDPIScaledPixels(Control, P.X), GetDPIScaledPixels(Control, P.Y));
}

TRect GetDPIScaledPixels(TControl* Control, const TRect& R) {
  return TRect(GetDPIScaledPixels(Control, R.Left), GetDPIScaledPixels(Control, R.Top),
               GetDPIScaledPixels(Control, R.Right), GetDPIScaledPixels(Control, R.Bottom));
}

int GetDPIScaledFontSize(TControl* Control, int Size) {
  // Only when both mode checks pass is Size scaled as pixels and turned into points by 0.75: Size
  // 10 at 144 PPI gives 15 and then 11.25, rounded to 11.
  if (AppIsHighDPIMode() && AppInHighDPIMode()) return int(Round(GetDPIScaledPixels(Control, Size) * 0.75));
  return Size;
}

void SetDPIScaledFont(TControl* Control, TFont* Font) {
  if (!AppIsHighDPIMode() || !Font) return;
  Font->SetSize(GetDPIScaledPixels(Control, Font->Size()));
}

// Dest takes all of Source's font except its own style and color, which are saved first and put
// back after Assign.
void SetDPIScaledFont(TFont* Source, TFont* Dest) {
  if (!AppIsHighDPIMode() || !Source || !Dest) return;
  const TFontStyleSet style = Dest->Style();
  const TColor color = Dest->Color();
  Dest->Assign(Source);
  Dest->SetStyle(style);
  Dest->SetColor(color);
}

namespace {

// Image Index of the list scaled by the control's DPI scale into Out.
bool ScaledListImage(TControl* Control, TCustomImageList* ImageList, int Index, TBitmap32& Out) {
  const double scale = GetDPIScaleValue(Control);
  // Gives false and leaves Out untouched when the scale is at most 1, the list is null or Index is
  // out of range; otherwise the image is drawn at list size with blending and resized by the scale
  // into Out.
  if (scale <= 1.0 || !ImageList || Index < 0 || Index >= ImageList->Count()) return false;
  TBitmap32 tmp(ImageList->Width(), ImageList->Height());
  tmp.SetDrawMode(dmBlend);
  {
    TBitmap32Canvas canvas(&tmp);
    ImageList->Draw(&canvas, 0, 0, Index);
  }
  Out.SetDrawMode(dmBlend);
  ResizeBitmap32(&tmp, &Out, float(scale));
  return true;
}

}  // namespace

bool GetDPIScaledImageList(TControl* Control, TCustomImageList* ImageList, int Index, TBitmap32* Bmp) {
  if (!Bmp) return false;
  return ScaledListImage(Control, ImageList, Index, *Bmp);
}

bool GetDPIScaledImageList(TControl* Control, TCustomImageList* ImageList, int Index, TPngImage* Png) {
  if (!Png) return false;
  TBitmap32 scaled;
  if (!ScaledListImage(Control, ImageList, Index, scaled)) return false;
  // An empty scaled result still counts as success and leaves Png as it was.
  if (!scaled.Empty()) Png->AssignFromBitmap32(scaled);
  return true;
}

// ---- parent capture

namespace {

// Marks a control as painting a copy for as long as it lives (also when
// painting raises).
class TPaintCopyMark {
 public:
  // Remembers whether csPaintCopyState was already set and clears it on exit only if it was not,
  // so nested marks on one control keep the outer mark's flag.
  explicit TPaintCopyMark(TControl* C) : FControl(C), FHad(C->ControlState.Contains(csPaintCopyState)) {
    FControl->ControlState.Include(csPaintCopyState);
  }
  ~TPaintCopyMark() {
    if (!FHad) FControl->ControlState.Exclude(csPaintCopyState);
  }
  TPaintCopyMark(const TPaintCopyMark&) = delete;
  TPaintCopyMark& operator=(const TPaintCopyMark&) = delete;

 private:
  TControl* FControl;
  bool FHad;
};

// Saves the DC's state and restores it on leaving the scope.
class TSavedDC {
 public:
  // SaveDC gives 0 on failure, and then nothing is restored; otherwise every origin and clip
  // change made inside the scope is undone on exit.
  explicit TSavedDC(HDC DC) : FDC(DC), FLevel(SaveDC(DC)) {}
  ~TSavedDC() {
    if (FLevel) RestoreDC(FDC, FLevel);
  }
  TSavedDC(const TSavedDC&) = delete;
  TSavedDC& operator=(const TSavedDC&) = delete;

 private:
  HDC FDC;
  int FLevel;
};

// Reaches the protected PaintWindow of any windowed control.
struct TPaintWindowAccess : TWinControl {
  using TWinControl::PaintWindow;
};

void CallPaintWindow(TWinControl* Control, HDC DC) {
  // Naming the member through the derived struct yields a pointer to TWinControl's member, which
  // can then be called on any TWinControl.
  void (TWinControl::*paint)(HDC) = &TPaintWindowAccess::PaintWindow;
  (Control->*paint)(DC);
}

bool IsDesigning(const TComponent* C) { return C->ComponentState().Contains(csDesigning); }

// The skin of a form (nullptr when the form is not skinned).
IYxSkinFormBackground* FormSkinOf(TWinControl* Parent) {
  // Most parents are not forms: the class chain says so more cheaply than a
  // failed cast through the whole hierarchy.
  if (!Parent || !Parent->InheritsFrom(TForm::StaticClass())) return nullptr;
  auto* form = dynamic_cast<TForm*>(Parent);
  if (!form) return nullptr;
  PFormSkinHelperData data = TYxFormSkinHelperObj()->Get(form);
  if (!data || !data->YxSkinObj) return nullptr;
  return dynamic_cast<IYxSkinFormBackground*>(data->YxSkinObj);
}

// A skinned form's background picture with R moved into its coordinates:
// the picture covers the whole window, frame and title included.
TBitmap32* FormPicture(TControl* Control, IYxSkinFormBackground* Skin, TRect& R) {
  TBitmap32* pic = Skin->GetBackgroundPicture();
  if (!pic) return nullptr;
  int fw = 0, th = 0;
  // Relies on Skin having come from FormSkinOf for this parent, which confirmed that the parent is
  // a form.
  auto* form = static_cast<TForm*>(Control->Parent());
  if (form->BorderStyle() != bsNone) {
    fw = GetDPIScaledPixels(Control, Skin->GetSkinFrameWidth());
    th = GetDPIScaledPixels(Control, Skin->GetSkinTitleHeight());
  }
  // Picture-style skins shift R by the frame width and the title height, other styles by the frame
  // width only; R is a reference, so the caller sees the moved rectangle.
  if (Skin->GetSkinStyle() == ssPicture)
    OffsetRect(R, fw, th);
  else
    OffsetRect(R, fw, 0);
  return pic;
}

// Repaints the parent of Control and the windowless siblings below Control
// into DC so that point R.TopLeft of the parent's client area lands on the
// DC's current logical origin.
void CaptureParent(TControl* Control, HDC DC, const TRect& R) {
  TWinControl* parent = Control->Parent();
  TPoint base;
  if (!GetViewportOrgEx(DC, &base)) return;
  TPaintCopyMark parentMark(parent);
  {
    TSavedDC saved(DC);
    // With the DC origin at (0,0) and R.TopLeft at (20,30), the origin becomes (-20,-30), so
    // parent point (20,30) draws at DC (0,0); adding base keeps any origin the caller already set.
    SetViewportOrgEx(DC, base.X - R.Left, base.Y - R.Top, nullptr);
    IntersectClipRect(DC, 0, 0, parent->ClientWidth(), parent->ClientHeight());
    // The background is erased before PaintWindow draws the parent's content, both clipped to its
    // client area.
    parent->Perform(WM_ERASEBKGND, WPARAM(DC), 0);
    CallPaintWindow(parent, DC);
  }
  // Only windowless siblings that come before Control in the parent's list, are visible and
  // overlap R are painted; the loop stops at Control itself.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == Control) break;
    if (!dynamic_cast<TGraphicControl*>(c) || !c->Visible()) continue;
    TRect common;
    if (!IntersectRect(common, c->BoundsRect(), R)) continue;
    TPaintCopyMark mark(c);
    TSavedDC saved(DC);
    // A sibling at (25,40) with R.TopLeft at (20,30) gets origin base + (5,10), its place relative
    // to R; the clip keeps its painting inside its own bounds.
    SetViewportOrgEx(DC, base.X + c->Left() - R.Left, base.Y + c->Top() - R.Top, nullptr);
    IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, WPARAM(DC), 0);
  }
}

void FillWhite(HDC DC, const TRect& R) {
  HBRUSH white = CreateSolidBrush(0xFFFFFF);
  FillRect(DC, &R, white);
  DeleteObject(white);
}

}  // namespace

void GetParentImage(TControl* Control, TBitmap32* Bmp, TRect R) {
  if (!Bmp) return;
  if (!Control || !Control->Parent()) {
    Bmp->FillRect(0, 0, Bmp->Width(), Bmp->Height(), clWhite32);
    return;
  }
  TWinControl* parent = Control->Parent();
  TBitmap32* pic = nullptr;
  // At design time no skin picture is used, so the parent is repainted instead; otherwise a
  // skinned form's picture takes precedence over a parent that supplies its own background
  // picture.
  if (!IsDesigning(Control)) {
    if (IYxSkinFormBackground* skin = FormSkinOf(parent))
      pic = FormPicture(Control, skin, R);
    else if (auto* src = dynamic_cast<IYxBackgroundPictureSource*>(parent))
      pic = src->GetBackgroundPicture();
  }
  if (pic && R.Width() > 0 && R.Height() > 0) {
    // The part R of the picture is drawn into Bmp's clip rectangle.
    Bmp->Draw(Bmp->ClipRect(), R, *pic);
    return;
  }
  // With an empty bitmap nothing is captured and Changed is not called.
  if (Bmp->Empty()) return;
  {
    HDC dc = CreateSurfaceDC(Bmp);
    // The scope exit deletes the surface DC even if painting raises, and Changed runs only after
    // the DC is gone.
    TScopeExit deleteDC([&] { DeleteDC(dc); });
    CaptureParent(Control, dc, R);
  }
  Bmp->Changed();
}

void GetParentImage(TControl* Control, TCanvas* Canvas, TRect R) {
  if (!Canvas) return;
  HDC dc = Canvas->Handle();
  if (!dc) return;
  if (!Control || !Control->Parent()) {
    // Without a parent, a white block of R's size is filled at the canvas origin.
    FillWhite(dc, TRect(0, 0, R.Width(), R.Height()));
    return;
  }
  TBitmap32* pic = nullptr;
  // Only a skinned form's picture is used here; a parent that supplies its own background picture
  // is repainted instead.
  if (!IsDesigning(Control))
    if (IYxSkinFormBackground* skin = FormSkinOf(Control->Parent())) pic = FormPicture(Control, skin, R);
  if (pic && R.Width() > 0 && R.Height() > 0) {
    const TRect clip = Canvas->ClipRect();
    HDC src = CreateSurfaceDC(pic);
    // Copies the picture's part R into the canvas's clip rectangle, stretching when their sizes
    // differ.
    StretchBlt(dc, clip.Left, clip.Top, clip.Width(), clip.Height(), src, R.Left, R.Top, R.Width(), R.Height(),
               SRCCOPY);
    DeleteDC(src);
    return;
  }
  CaptureParent(Control, dc, R);
}

void GetParentImageEx(TControl* Control, TCanvas* Canvas) {
  if (!Canvas) return;
  HDC dc = Canvas->Handle();
  if (!dc) return;
  if (!Control || !Control->Parent()) {
    FillWhite(dc, Canvas->ClipRect());
    return;
  }
  // Captures the area of the parent that the control covers, whatever the canvas's clip.
  CaptureParent(Control, dc, Control->BoundsRect());
}

void DrawParentImage(TControl* Control, TBitmap32* Bmp, const TRect& R) { GetParentImage(Control, Bmp, R); }

void DrawParentImage(TControl* Control, TCanvas* Canvas, const TRect& R) { GetParentImage(Control, Canvas, R); }

void PaintControls(HDC DC, TWinControl* Control, bool Flag, TPoint Offset, int Extra) {
  (void)Flag;
  (void)Extra;
  // Nothing happens without a DC, a control or any child controls; a hidden control is still
  // painted at design time.
  if (!DC || !Control || Control->ControlCount() == 0) return;
  const bool designing = IsDesigning(Control);
  if (!Control->Visible() && !designing) return;

  std::vector<TControl*> children;
  for (int i = 0; i < Control->ControlCount(); ++i) {
    TControl* c = Control->Controls(i);
    if (!dynamic_cast<TGraphicControl*>(c)) continue;
    const bool cDesigning = IsDesigning(c);
    // Only windowless children are considered; a hidden child is kept only at design time and only
    // when the designer has not hidden it; zero-sized, dying and DC-invisible children are
    // skipped.
    if (!c->Visible() && !(cDesigning && !c->ControlState.Contains(csDesignerHide))) continue;
    if (cDesigning && c->ControlStyle.Contains(csNoDesignVisible)) continue;
    if (c->Width() < 1 || c->Height() < 1) continue;
    if (c->ComponentState().Contains(csDestroying)) continue;
    TRect target = c->BoundsRect();
    OffsetRect(target, Offset.X, Offset.Y);
    if (!RectVisible(DC, &target)) continue;
    children.push_back(c);
  }
  if (children.empty()) return;

  // Children are composed off-screen in Control's own coordinates and then copied out; the scope
  // exit puts back the old bitmap before deleting the new one and the DC.
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(mem, std::max(Control->Width(), 1), std::max(Control->Height(), 1));
  HGDIOBJ old = bmp ? SelectObject(mem, bmp) : nullptr;
  TScopeExit release([&] {
    if (old) SelectObject(mem, old);
    if (bmp) DeleteObject(bmp);
    DeleteDC(mem);
  });
  {
    const bool paintCopy = Control->ControlState.Contains(csPaintCopyState);
    TCanvas canvas;
    // First pass: each non-opaque child gets the parent's image behind it. With the origin at the
    // child's Left and Top and R = its BoundsRect, CaptureParent sets the origin back to (0,0), so
    // the parent lands in mem at its own coordinates.
    for (TControl* c : children) {
      if (c->ControlStyle.Contains(csOpaque)) continue;
      TSavedDC saved(mem);
      SetViewportOrgEx(mem, c->Left(), c->Top(), nullptr);
      IntersectClipRect(mem, 0, 0, c->Width(), c->Height());
      canvas.SetHandle(mem);
      GetParentImage(c, &canvas, c->BoundsRect());
      canvas.SetHandle(nullptr);
    }
    for (TControl* c : children) {
      std::unique_ptr<TPaintCopyMark> mark;
      // The paint-copy flag is passed on to a child only when Control itself is painting a copy.
      if (paintCopy) mark = std::make_unique<TPaintCopyMark>(c);
      TSavedDC saved(mem);
      SetViewportOrgEx(mem, c->Left(), c->Top(), nullptr);
      IntersectClipRect(mem, 0, 0, c->Width(), c->Height());
      c->Perform(WM_PAINT, WPARAM(mem), 0);
    }
    // A child that left magenta at its top-left asked not to be shown.
    for (TControl* c : children) {
      if (GetPixel(mem, c->Left(), c->Top()) == 0xFF00FF) continue;
      // Each child's area is copied from mem to the same place in DC moved by Offset.
      BitBlt(DC, c->Left() + Offset.X, c->Top() + Offset.Y, c->Width(), c->Height(), mem, c->Left(), c->Top(),
             SRCCOPY);
    }
  }
}

// ---- rectangles

int RectWidth(const TRect& R) { return R.Right - R.Left; }
int RectHeight(const TRect& R) { return R.Bottom - R.Top; }
int GetRectWidth(const TRect& R) { return R.Right - R.Left; }
int GetRectHeight(const TRect& R) { return R.Bottom - R.Top; }
float RectWidth(const TFloatRect& R) { return R.Right - R.Left; }
float RectHeight(const TFloatRect& R) { return R.Bottom - R.Top; }
float GetRectWidth(const TFloatRect& R) { return R.Right - R.Left; }
float GetRectHeight(const TFloatRect& R) { return R.Bottom - R.Top; }

TRect IntRect(const TFloatRect& FR) {
  return TRect(int32_t(Round(FR.Left)), int32_t(Round(FR.Top)), int32_t(Round(FR.Right)), int32_t(Round(FR.Bottom)));
}

void IncRect(TRect& R, int DX, int DY) { OffsetRect(R, DX, DY); }

// Width or height below 1 counts as null, so inverted rectangles are null too.
bool IsNullRect(const TRect& R) { return R.Width() < 1 || R.Height() < 1; }

bool PointInRect(const TRect& R, const TPoint& P) {
  // Inclusive on all four edges, unlike PtInRect, which leaves out the right and bottom ones: here
  // (10,10) lies in (0,0,10,10).
  return R.Left <= P.X && P.X <= R.Right && R.Top <= P.Y && P.Y <= R.Bottom;
}

bool RectInRect(const TRect& A, const TRect& B) { return PtInRect(B, A.TopLeft()) && PtInRect(B, A.BottomRight()); }

// ---- screens and windows

void GetMonitorWorkArea(HWND Wnd, bool WorkArea, TRect& R) {
  // With several monitors the one nearest the window is used; with one monitor, or when the query
  // fails, the system work area or the primary screen's size is used.
  if (GetSystemMetrics(SM_CMONITORS) > 1) {
    MONITORINFO info;
    if (HMONITOR mon = MonitorFromWindow(Wnd, MONITOR_DEFAULTTONEAREST); mon && GetMonitorInfo(mon, &info)) {
      R = WorkArea ? info.rcWork : info.rcMonitor;
      return;
    }
  }
  if (WorkArea)
    SystemParametersInfo(SPI_GETWORKAREA, 0, &R, 0);
  else
    R = TRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

void BringToFrontEx(HWND Wnd) {
  // The window system lets any of the application's windows take the
  // foreground, so no input event is needed to earn the switch.
  SetForegroundWindow(Wnd);
}

void DisableVclStyles(TControl* Control) {
  if (!Control) return;
  static const String kOwnControls = UpperCase(
      u"TYxSkinImageButton,TYxSkinButton,TYxSkinToolButton,TYxSkinAnimateButton,TYxURLButton,TYxSkinEdit,"
      u"TYxSkinSpinEdit,TYxSkinPasswordEdit,TYxSkinSearchEdit,TYxSkinLabel,TYxSkinPanel,TYxSkinBorderPanel,"
      u"TYxSkinPageControl,TYxTrayIcon,TYxHLSTrackBar,TYxSkinListBox,TYxSkinComboBox,TYxSkinColorComboBox,"
      u"TYxSkinGroupBox,TYxSkinCheckBox,TYxSkinRadioBox,TYxSkinMemo,TYxSkinMemoEx,TYxSkinVirtualStringTree,"
      u"TYxSkinVirtualDrawTree,TYxSkinProgressBar,TYxSkinScrollBar");
  auto* win = dynamic_cast<TWinControl*>(Control);
  const std::string name = Control->ClassName();
  // The match is a case-insensitive substring search in the comma-separated list; children are
  // visited recursively whether or not the parent matched.
  if (win && kOwnControls.find(UpperCase(String(name.begin(), name.end()))) != String::npos)
    win->SetStyleElements(0);
  if (win)
    for (int i = 0; i < win->ControlCount(); ++i) DisableVclStyles(win->Controls(i));
}

bool IsIntString(const String& S) {
  if (S.empty()) return false;
  // Checks chunks of at most five characters, each of which must parse as an integer: "1234567" is
  // checked as "12345" and "67"; five digits stay within int32, so a long digit string cannot
  // overflow.
  for (size_t i = 0; i < S.size(); i += 5) {
    int32_t v;
    if (!TryStrToInt(S.substr(i, 5), v)) return false;
  }
  return true;
}

TBitmap* CopyCanvasRegionToBitmap(TCanvas* Canvas, const TRect& R) {
  // The caller owns the returned bitmap; negative sizes become 0, and without a canvas or handle
  // the bitmap keeps its size but gets no copied pixels.
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf32bit);
  bmp->SetSize(std::max(R.Width(), 0), std::max(R.Height(), 0));
  if (Canvas && !bmp->Empty()) {
    if (HDC src = Canvas->Handle()) {
      TBitmap32& px = bmp->Bitmap32();
      HDC dst = CreateSurfaceDC(&px);
      BitBlt(dst, 0, 0, R.Width(), R.Height(), src, R.Left, R.Top, SRCCOPY);
      DeleteDC(dst);
      bmp->Changed();
    }
  }
  return bmp.release();
}

}  // namespace yx
