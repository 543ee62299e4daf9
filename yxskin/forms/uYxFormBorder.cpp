#include "yxskin/forms/uYxFormBorder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/vcl/TypInfo.h"
#include "platform/win/Windows.h"
#include "yxskin/forms/uYxSkinNCCtrlBase.h"
#include "yxskin/foundation/uYxGR32Lib.h"
#include "yxskin/foundation/uYxMessages.h"
#include "yxskin/resources/uYxSkinResManager.h"

namespace yx {

namespace {

constexpr const char16_t* kDefaultImage = u"YxSkinSlider_Aio_light_bkg";
// WM_SYSCOMMAND: SC_MOVE with the low bits the system's move loop expects
// from a click (the border asks the form to move), and SC_MOVE | HTCAPTION.
constexpr WPARAM kMoveFromBorder = 0xF011;
constexpr WPARAM kMoveFromCaption = 0xF012;

constexpr TyxFormLayerBorderType kKinds[] = {mpflTop, mpflBottom, mpflLeft, mpflRight};

TSideKind SideOf(TyxFormLayerBorderType Kind) {
  switch (Kind) {
    case mpflLeft: return skdLeft;
    case mpflTop: return skdTop;
    case mpflRight: return skdRight;
    case mpflBottom: return skdBottom;
  }
  return skdTop;
}

// The part R of Src as a bitmap of its own, pixels copied as they are.
std::unique_ptr<TBitmap32> CutRect(const TBitmap32& Src, const TRect& R) {
  if (R.IsEmpty()) return nullptr;
  auto out = std::make_unique<TBitmap32>();
  out->SetSize(R.Width(), R.Height());
  for (int y = 0; y < R.Height(); ++y)
    std::memcpy(out->ScanLine(y), Src.ScanLine(R.Top + y) + R.Left, size_t(R.Width()) * sizeof(TColor32));
  return out;
}

// Draws Src with dmOpaque for as long as it lives: the frame picture is
// copied, alpha included, not blended onto the empty frame (blending
// would square every translucent pixel's alpha).
class TOpaqueDraw {
 public:
  explicit TOpaqueDraw(TBitmap32& B) : FB(B), FOld(B.DrawMode()) { FB.SetDrawMode(dmOpaque); }
  ~TOpaqueDraw() { FB.SetDrawMode(FOld); }
  TOpaqueDraw(const TOpaqueDraw&) = delete;
  TOpaqueDraw& operator=(const TOpaqueDraw&) = delete;

 private:
  TBitmap32& FB;
  TDrawMode FOld;
};

}  // namespace

// ============================================================================ TYxBorderSize

TYxBorderSize::TYxBorderSize(int ALeft, int ATop, int ARight, int ABottom)
    : FRight(ARight), FBottom(ABottom), FTop(ATop), FLeft(ALeft) {}

void TYxBorderSize::Publish(TPublisher<TYxBorderSize>& P) {
  using C = TYxBorderSize;
  P.Property("Left", &C::Left, &C::SetLeft).Default(8);
  P.Property("Top", &C::Top, &C::SetTop).Default(8);
  P.Property("Right", &C::Right, &C::SetRight).Default(8);
  P.Property("Bottom", &C::Bottom, &C::SetBottom).Default(8);
}

void TYxBorderSize::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TYxBorderSize*>(Source);
  if (!s) {
    inherited::Assign(Source);
    return;
  }
  if (s == this) return;
  const bool changed = FLeft != s->FLeft || FTop != s->FTop || FRight != s->FRight || FBottom != s->FBottom;
  FLeft = s->FLeft;
  FTop = s->FTop;
  FRight = s->FRight;
  FBottom = s->FBottom;
  if (changed) Changed();
}

void TYxBorderSize::Changed() {
  if (OnChange) OnChange(this);
}

void TYxBorderSize::SetLeft(int Value) {
  if (Value == FLeft) return;
  FLeft = Value;
  Changed();
}
void TYxBorderSize::SetTop(int Value) {
  if (Value == FTop) return;
  FTop = Value;
  Changed();
}
void TYxBorderSize::SetRight(int Value) {
  if (Value == FRight) return;
  FRight = Value;
  Changed();
}
void TYxBorderSize::SetBottom(int Value) {
  if (Value == FBottom) return;
  FBottom = Value;
  Changed();
}

// ============================================================================ TyxFormLayerWindow

TyxFormLayerWindow::TyxFormLayerWindow(TYxFormLayerBorder* AOwner, TForm* AForm, bool ATransparent)
    : TForm(AOwner), FTransparent(ATransparent), FLayerBorder(AOwner), FForm(AForm) {
  SetBorderStyle(bsNone);
  SetScaled(false);
  SetPosition(poScreenCenter);
  SetFormStyle(AForm && AForm->FormStyle() == fsStayOnTop ? fsStayOnTop : fsNormal);
}

TyxFormLayerWindow::~TyxFormLayerWindow() = default;

void TyxFormLayerWindow::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.ExStyle |= WS_EX_LAYERED | (FTransparent ? WS_EX_TRANSPARENT : WS_EX_NOACTIVATE);
  Params.ExStyle |= WS_EX_TOOLWINDOW;
  Params.Style = WS_POPUP;
  Params.WindowClass.style = CS_OWNDC | CS_DBLCLKS;
  // Owned by nothing when the skinned form is the main form: an owned
  // window always stays above its owner, and the border has to go below
  // the form.
  if (FForm && Application()->MainForm() == FForm) Params.WndParent = 0;
}

void TyxFormLayerWindow::CreateWnd() {
  inherited::CreateWnd();
  // The form's own alpha handling takes WS_EX_LAYERED away when AlphaBlend
  // is off; the strips need it.
  const LONG_PTR ex = GetWindowLongPtr(FHandle, GWL_EXSTYLE);
  if (!(ex & WS_EX_LAYERED)) SetWindowLongPtr(FHandle, GWL_EXSTYLE, ex | WS_EX_LAYERED);
}

void TyxFormLayerWindow::DoShow() {
  FHided = false;
  DrawSelf(0);
}

void TyxFormLayerWindow::DoHide() {
  FHided = true;
  DrawSelf(1);
}

void TyxFormLayerWindow::DrawSelf(int AFlag) {
  TBitmap32* strip = FLayerBorder ? FLayerBorder->StripImage(FBorderType) : nullptr;
  if (!strip) {
    // A window whose strip went away (the form became too small for it)
    // must not keep showing the old one.
    if (HandleAllocated() && IsWindowVisible(FHandle)) ShowWindow(FHandle, SW_HIDE);
    return;
  }
  HWND h = Handle();
  const int w = strip->Width(), hgt = strip->Height();
  TRect wr;
  GetWindowRect(h, &wr);
  // The controls measure against the window: give it the strip's size
  // before they paint.
  if (wr.Width() != w || wr.Height() != hgt)
    SetWindowPos(h, 0, 0, 0, w, hgt, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  const bool shown = AFlag == 0 && !FHided;
  TBitmap32 buf;
  if (shown) {
    buf.Assign(*strip);
    if (!FTransparent) PaintControls(&buf);
    PremultiplyBitmap(buf);
  } else {
    // Alpha 0 and no pixels: nothing to see and nothing the mouse can hit.
    buf.SetSize(w, hgt);
    buf.Clear(0);
  }
  HDC dc = CreateSurfaceDC(&buf);
  TPoint dst = wr.TopLeft(), src(0, 0);
  TSize size(w, hgt);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, BYTE(shown ? 255 : 0), AC_SRC_ALPHA};
  UpdateLayeredWindow(h, nullptr, &dst, &size, dc, &src, 0, &bf, ULW_ALPHA);
  DeleteDC(dc);
}

void TyxFormLayerWindow::PaintControls(TBitmap32* Bitmap) {
  TList* list = FLayerBorder ? FLayerBorder->FNCCtrlList : nullptr;
  if (!list) return;
  const TSideKind side = SideOf(FBorderType);
  // By index: a control may take itself off the list while it paints.
  for (int i = 0; i < list->Count(); ++i) {
    auto* c = static_cast<TYxSkinNCCtrlBase*>(list->Items(i));
    if (!c || c->PutSide() != side) continue;
    if (c->Form() != this) FLayerBorder->Adopt(c, this);
    if (c->Visible()) c->Paint(Bitmap);
  }
}

TYxSkinNCCtrlBase* TyxFormLayerWindow::ControlUnderMouse() const {
  TList* list = FLayerBorder ? FLayerBorder->FNCCtrlList : nullptr;
  if (!list) return nullptr;
  for (int i = 0; i < list->Count(); ++i) {
    auto* c = static_cast<TYxSkinNCCtrlBase*>(list->Items(i));
    if (!c || c->Form() != this || !c->Visible() || !c->CursorEnter()) continue;
    if (c->IsDecoration() && !c->Clickable()) continue;
    return c;
  }
  return nullptr;
}

void TyxFormLayerWindow::WndProc(TMessage& Message) {
  if (Message.Msg == WM_SYSCOMMAND) {
    // The window never moves, sizes or closes itself: only a drag of the
    // caption is passed on, to the form.
    if ((Message.WParam & 0xFFFF) == kMoveFromCaption && FForm && FForm->HandleAllocated())
      Message.Result = SendMessage(FForm->Handle(), WM_SYSCOMMAND, Message.WParam, Message.LParam);
    else
      Message.Result = 0;
    return;
  }
  inherited::WndProc(Message);
}

void TyxFormLayerWindow::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCHITTEST: WMNCHitTest(Message); break;
    case WM_MOUSEACTIVATE: WMMouseActivate(Message); break;
    // A quick second click is a click all the same: the border has no
    // double-click of its own.
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: WMNCLButtonDown(Message); break;
    case WM_NCLBUTTONUP: WMNCLButtonUp(Message); break;
    case WM_NCMOUSEMOVE: WMNCMouseMove(Message); break;
    case SKM_NCPAINT: SKMNCPaint(Message); break;
    default: inherited::Dispatch(Message); break;
  }
}

void TyxFormLayerWindow::WMNCHitTest(TMessage& Message) {
  // Everything is non-client, so all the mouse input comes as NC messages.
  Message.Result = HTOBJECT;
}

void TyxFormLayerWindow::WMMouseActivate(TMessage& Message) { Message.Result = MA_NOACTIVATE; }

void TyxFormLayerWindow::WMNCLButtonDown(TMessage& Message) {
  Message.Result = 0;
  if (TYxSkinNCCtrlBase* c = ControlUnderMouse()) {
    c->LMouseDown();
    DrawSelf(0);
    return;
  }
  if (!FDrag || !FForm || !FForm->HandleAllocated()) return;
  HWND form = FForm->Handle();
  ReleaseCapture();
  // The system's move loop runs inside this call and may free the border
  // (and this window) on the way: nothing of this object is used after it.
  SendMessage(form, WM_SYSCOMMAND, kMoveFromBorder, 0);
}

void TyxFormLayerWindow::WMNCLButtonUp(TMessage& Message) {
  Message.Result = 0;
  if (TYxSkinNCCtrlBase* c = ControlUnderMouse()) {
    c->LMouseUp();
    DrawSelf(0);
  }
}

void TyxFormLayerWindow::WMNCMouseMove(TMessage& Message) {
  inherited::Dispatch(Message);
  TList* list = FLayerBorder ? FLayerBorder->FNCCtrlList : nullptr;
  if (!list) return;
  const TPoint pt(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
  for (int i = 0; i < list->Count(); ++i)
    if (auto* c = static_cast<TYxSkinNCCtrlBase*>(list->Items(i))) c->NCMouseMove(pt);
}

void TyxFormLayerWindow::SKMNCPaint(TMessage& Message) {
  Message.Result = 0;
  DrawSelf(0);
}

// ============================================================================ TYxFormLayerBorder

TYxFormLayerBorder::TYxFormLayerBorder(TComponent* AOwner)
    : TComponent(AOwner),
      FImage(kDefaultImage),
      FSize(std::make_unique<TYxBorderSize>()),
      FInflateSize(std::make_unique<TYxBorderSize>(5, 5, -5, -5)),
      FAlive(std::make_shared<TYxFormLayerBorder*>(this)) {
  // Any member of either size changes the strips.
  FSize->OnChange = [this](TObject*) { MarkRebuild(); };
  FInflateSize->OnChange = [this](TObject*) { MarkRebuild(); };
}

TYxFormLayerBorder::~TYxFormLayerBorder() {
  *FAlive = nullptr;
  // While the form itself goes, its skin and its controls may already be
  // gone: nothing is handed back then.
  if (!FForm || FForm->ComponentState().Contains(csDestroying)) {
    FAdopted.clear();
    FNCCtrlList = nullptr;
  }
  FreeLayerWindow();
  FreeFrameImages();
  if (FForm) FForm->RemoveFreeNotification(this);
}

void TYxFormLayerBorder::Publish(TPublisher<TYxFormLayerBorder>& P) {
  using C = TYxFormLayerBorder;
  P.Property("DragEnabled", &C::DragEnabled, &C::SetDragEnabled).Default(true);
  P.Property("StretchKind", &C::StretchKind, &C::SetStretchKind).Default(skAuto);
  P.Property("Image", &C::Image, &C::SetImage).Default(String(kDefaultImage));
  P.Property("Size", &C::Size, &C::SetSize);
  P.Property("Transparent", &C::Transparent, &C::SetTransparent).Default(true);
  P.Property("InflateSize", &C::InflateSize, &C::SetInflateSize);
}

void TYxFormLayerBorder::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FForm) {
    // The form goes first: its skin's list and its controls go with it.
    FForm = nullptr;
    FNCCtrlList = nullptr;
    FAdopted.clear();
    FreeLayerWindow();
    FVisible = false;
    return;
  }
  if (AComponent == FLeftBorder) FLeftBorder = nullptr;
  if (AComponent == FTopBorder) FTopBorder = nullptr;
  if (AComponent == FRightBorder) FRightBorder = nullptr;
  if (AComponent == FBottomBorder) FBottomBorder = nullptr;
}

// --- Properties ---------------------------------------------------------------------------------

void TYxFormLayerBorder::SetDragEnabled(bool Value) {
  FDragEnabled = Value;
  for (TyxFormLayerBorderType k : kKinds)
    if (TyxFormLayerWindow* w = BorderWindow(k)) w->SetDrag(Value);
}

void TYxFormLayerBorder::SetStretchKind(TYxStretchKind Value) {
  FStretchKind = Value;
  MarkRebuild();
}

void TYxFormLayerBorder::SetImage(const TYxResID& Value) {
  if (Value == FImage) return;
  FImage = Value;
  MarkRebuild();
}

void TYxFormLayerBorder::SetSize(TYxBorderSize* Value) {
  if (Value) FSize->Assign(Value);
  MarkRebuild();
}

void TYxFormLayerBorder::SetTransparent(bool Value) {
  FTransparent = Value;
  MarkRebuild();
}

void TYxFormLayerBorder::SetInflateSize(TYxBorderSize* Value) {
  if (Value) FInflateSize->Assign(Value);
  MarkRebuild();
}

TRect TYxFormLayerBorder::EffectiveInflate() const {
  // Tiles have no edge to reach into the form with.
  if (FTransparent && FStretchKind == skTile) return TRect(0, 0, 0, 0);
  return TRect(std::abs(FInflateSize->Left()), std::abs(FInflateSize->Top()), std::abs(FInflateSize->Right()),
               std::abs(FInflateSize->Bottom()));
}

// --- Geometry -----------------------------------------------------------------------------------

TyxFormLayerWindow* TYxFormLayerBorder::BorderWindow(TyxFormLayerBorderType Kind) const {
  switch (Kind) {
    case mpflLeft: return FLeftBorder;
    case mpflTop: return FTopBorder;
    case mpflRight: return FRightBorder;
    case mpflBottom: return FBottomBorder;
  }
  return nullptr;
}

TBitmap32* TYxFormLayerBorder::StripImage(TyxFormLayerBorderType Kind) const {
  switch (Kind) {
    case mpflLeft: return FLeftImage.get();
    case mpflTop: return FTopImage.get();
    case mpflRight: return FRightImage.get();
    case mpflBottom: return FBottomImage.get();
  }
  return nullptr;
}

namespace {

// Where a strip lies in the whole frame picture of FW x FH.
TRect StripInFrame(TyxFormLayerBorderType Kind, int FW, int FH, const TYxBorderSize& Size, const TRect& Inflate,
                   bool Transparent) {
  if (FW <= 0 || FH <= 0) return TRect();
  const int topH = std::clamp(Inflate.Top + Size.Top(), 0, FH);
  const int bottomH = std::clamp(Inflate.Bottom + Size.Bottom(), 0, FH);
  const int leftW = std::clamp(Inflate.Left + Size.Left(), 0, FW);
  const int rightW = std::clamp(Inflate.Right + Size.Right(), 0, FW);
  // A transparent border's sides fill only the gap between the top and
  // bottom strips, which overlap nothing: the frame's edge shows once.
  const int sideTop = Transparent ? topH : 0;
  const int sideBottom = Transparent ? FH - bottomH : FH;
  TRect r;
  switch (Kind) {
    case mpflTop: r = TRect(0, 0, FW, topH); break;
    case mpflBottom: r = TRect(0, FH - bottomH, FW, FH); break;
    case mpflLeft: r = TRect(0, sideTop, leftW, sideBottom); break;
    case mpflRight: r = TRect(FW - rightW, sideTop, FW, sideBottom); break;
  }
  if (r.IsEmpty()) return TRect();
  return r;
}

}  // namespace

TRect TYxFormLayerBorder::StripRect(TyxFormLayerBorderType Kind, int X, int Y, int AWidth, int AHeight) const {
  TRect r = StripInFrame(Kind, AWidth + FSize->Width(), AHeight + FSize->Height(), *FSize, EffectiveInflate(),
                         FTransparent);
  if (r.IsEmpty()) return TRect();
  // The picture's origin is Size.Left, Size.Top outside the form's corner.
  const int dx = X - FSize->Left(), dy = Y - FSize->Top();
  return TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
}

void TYxFormLayerBorder::FreeFrameImages() {
  FLeftImage.reset();
  FTopImage.reset();
  FRightImage.reset();
  FBottomImage.reset();
}

void TYxFormLayerBorder::InitFrameImages(int AWidth, int AHeight) {
  FreeFrameImages();
  const int FW = AWidth + FSize->Width(), FH = AHeight + FSize->Height();
  if (FW <= 0 || FH <= 0) return;
  TYxSkinImage* pic = FImage.empty() ? nullptr : TYxSkinResManagerObj()->GetImageByName(FImage, true);
  if (!pic || pic->Width() <= 0 || pic->Height() <= 0) return;
  TBitmap32 frame;
  frame.SetSize(FW, FH);
  frame.Clear(0);
  if (FStretchKind == skAuto) {
    StretchBitmap(pic, &frame, true);
  } else {
    TOpaqueDraw opaque(*pic);
    TileBitmap(pic, &frame);
  }
  const TRect inflate = EffectiveInflate();
  FTopImage = CutRect(frame, StripInFrame(mpflTop, FW, FH, *FSize, inflate, FTransparent));
  FBottomImage = CutRect(frame, StripInFrame(mpflBottom, FW, FH, *FSize, inflate, FTransparent));
  FLeftImage = CutRect(frame, StripInFrame(mpflLeft, FW, FH, *FSize, inflate, FTransparent));
  FRightImage = CutRect(frame, StripInFrame(mpflRight, FW, FH, *FSize, inflate, FTransparent));
}

// --- The form -----------------------------------------------------------------------------------

bool TYxFormLayerBorder::FormIsMinimized() const {
  return FForm && FForm->HandleAllocated() && IsIconic(FForm->GetHandleNoCreate());
}

bool TYxFormLayerBorder::FormIsMaximized() const {
  return FForm && FForm->HandleAllocated() && IsZoomed(FForm->GetHandleNoCreate());
}

bool TYxFormLayerBorder::FormIsVisible() const {
  return FForm && FForm->HandleAllocated() && IsWindowVisible(FForm->GetHandleNoCreate());
}

bool TYxFormLayerBorder::HasAllWindows() const {
  return FLeftBorder && FTopBorder && FRightBorder && FBottomBorder;
}

void TYxFormLayerBorder::InitFrame(TForm* AForm) {
  if (FInited || !AForm || ComponentState().Contains(csDesigning)) return;
  FInited = true;
  FForm = AForm;
  FForm->FreeNotification(this);
  FOldCloseEvent = FForm->OnClose;
  FOldShowEvent = FForm->OnShow;
  // The handlers may outlive the border (the form keeps them): they reach
  // it only while it lives, and call the previous handlers first in any
  // case.
  std::shared_ptr<TYxFormLayerBorder*> alive = FAlive;
  TCloseEvent oldClose = FOldCloseEvent;
  FForm->OnClose = [alive, oldClose](TObject* Sender, TCloseAction& Action) {
    if (oldClose) oldClose(Sender, Action);
    if (*alive) (*alive)->FormClose(Sender, Action);
  };
  TNotifyEvent oldShow = FOldShowEvent;
  FForm->OnShow = [alive, oldShow](TObject* Sender) {
    if (oldShow) oldShow(Sender);
    if (*alive) (*alive)->FormShow(Sender);
  };
}

void TYxFormLayerBorder::FormClose(TObject*, TCloseAction& Action) {
  // A close that a handler turned down (caNone) or into a minimise leaves
  // the form open.
  if (Action != caHide && Action != caFree) return;
  FFormClosed = true;
  Hide();
}

void TYxFormLayerBorder::FormShow(TObject*) { FFormClosed = false; }

// --- Z order and placement -----------------------------------------------------------------------

HWND TYxFormLayerBorder::InsertAfterWindow(bool& Topmost) {
  Topmost = false;
  HWND f = FForm->GetHandleNoCreate();
  if (FForm->FormStyle() == fsStayOnTop) {
    if (GetActiveWindow() == f)
      SetWindowPos(f, HWND(HWND_TOP), 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if (IsIconic(f)) {
      HWND above = GetWindow(f, GW_HWNDPREV);
      return above ? above : HWND(HWND_TOP);
    }
    return f;
  }
  if (GetWindowLongPtr(f, GWL_EXSTYLE) & WS_EX_TOPMOST) {
    SetWindowPos(f, HWND(HWND_TOPMOST), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Topmost = true;
    return HWND(HWND_TOPMOST);
  }
  return f;
}

void TYxFormLayerBorder::PlaceWindows(int X, int Y, int AWidth, int AHeight, bool Defer) {
  if (!FForm || !FForm->HandleAllocated()) return;
  bool topmost = false;
  const HWND after = InsertAfterWindow(topmost);
  HDWP batch = Defer ? BeginDeferWindowPos(4) : 0;
  for (TyxFormLayerBorderType k : kKinds) {
    TyxFormLayerWindow* w = BorderWindow(k);
    if (!w) continue;
    const HWND h = w->Handle();
    const TRect r = StripRect(k, X, Y, AWidth, AHeight);
    UINT flags = SWP_NOSIZE | SWP_NOACTIVATE;
    HWND insertAfter = after;
    if (r.IsEmpty() || !StripImage(k)) {
      // No strip: nothing to show.
      flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW;
    } else {
      flags |= SWP_SHOWWINDOW;
      // A window already in the topmost band keeps its place there.
      if (h == after || (topmost && (GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_TOPMOST))) flags |= SWP_NOZORDER;
    }
    if (batch)
      batch = DeferWindowPos(batch, h, insertAfter, r.Left, r.Top, 0, 0, flags);
    else
      SetWindowPos(h, insertAfter, r.Left, r.Top, 0, 0, flags);
  }
  if (batch) EndDeferWindowPos(batch);
  // Back above its border.
  if (topmost && FForm && FForm->HandleAllocated())
    SetWindowPos(FForm->GetHandleNoCreate(), HWND(HWND_TOPMOST), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TYxFormLayerBorder::CreateLayerWindows() {
  auto make = [this](TyxFormLayerBorderType Kind) {
    auto* w = new TyxFormLayerWindow(this, FForm, FTransparent);
    w->SetBorderType(Kind);
    w->SetDrag(FDragEnabled);
    w->HandleNeeded();
    return w;
  };
  FLeftBorder = make(mpflLeft);
  FRightBorder = make(mpflRight);
  FTopBorder = make(mpflTop);
  FBottomBorder = make(mpflBottom);
}

void TYxFormLayerBorder::FreeLayerWindow() {
  ReleaseAdopted();
  for (TyxFormLayerWindow** slot : {&FLeftBorder, &FTopBorder, &FRightBorder, &FBottomBorder}) {
    TyxFormLayerWindow* w = *slot;
    *slot = nullptr;
    delete w;
  }
  MarkRebuild();
}

// --- Title-bar controls ---------------------------------------------------------------------------

bool TYxFormLayerBorder::InList(TYxSkinNCCtrlBase* Ctrl) const {
  return FNCCtrlList && FNCCtrlList->IndexOf(Ctrl) >= 0;
}

void TYxFormLayerBorder::Adopt(TYxSkinNCCtrlBase* Ctrl, TyxFormLayerWindow* Window) {
  auto it = std::find_if(FAdopted.begin(), FAdopted.end(), [Ctrl](const TAdopted& A) { return A.Ctrl == Ctrl; });
  if (it == FAdopted.end()) {
    // First time on the border: measured from the wider top window, a
    // right-aligned control moves in by the frame's margins.
    int shift = 0;
    if (Ctrl->Pos() && Ctrl->Pos()->Align() == caRight) {
      shift = FSize->Width();
      Ctrl->Pos()->SetXValue(Ctrl->Pos()->XValue() - shift);
    }
    Ctrl->SetSourceForm(Ctrl->Form());
    FAdopted.push_back({Ctrl, shift});
  }
  // Moving from one border window to another keeps the form it came from.
  Ctrl->SetForm(Window);
}

void TYxFormLayerBorder::ReleaseAdopted() {
  std::vector<TAdopted> adopted;
  adopted.swap(FAdopted);
  for (const TAdopted& a : adopted) {
    // A control no longer in the list is gone (or no longer the border's).
    if (!InList(a.Ctrl)) continue;
    TYxSkinNCCtrlBase* c = a.Ctrl;
    TForm* onWindow = c->Form();
    const bool onBorder = onWindow && (onWindow == FLeftBorder || onWindow == FTopBorder ||
                                       onWindow == FRightBorder || onWindow == FBottomBorder);
    if (!onBorder) continue;
    c->SetForm(c->SourceForm());
    c->SetSourceForm(nullptr);
    if (a.XShift && c->Pos()) c->Pos()->SetXValue(c->Pos()->XValue() + a.XShift);
  }
}

void TYxFormLayerBorder::ForgetNCCtrlList() {
  ReleaseAdopted();
  FNCCtrlList = nullptr;
  for (TyxFormLayerBorderType k : kKinds)
    if (TyxFormLayerWindow* w = BorderWindow(k)) w->DrawSelf(w->IsHided() ? 1 : 0);
}

// --- Showing and following the form ---------------------------------------------------------------

void TYxFormLayerBorder::Show(int X, int Y, int AWidth, int AHeight) {
  if (!FForm || FFormClosed || ComponentState().Contains(csDesigning)) return;
  FWidth = AWidth;
  FHeight = AHeight;
  FVisible = true;
  FHide = false;
  FMinimized = false;
  InitFrameImages(AWidth, AHeight);
  FreeLayerWindow();
  CreateLayerWindows();
  for (TyxFormLayerBorderType k : kKinds) BorderWindow(k)->DrawSelf(0);
  FBuiltW = AWidth;
  FBuiltH = AHeight;
  PlaceWindows(X, Y, AWidth, AHeight, false);
}

void TYxFormLayerBorder::ShowWithForm(TList* NCItems) {
  if (!FForm || FFormClosed) return;
  if (NCItems != FNCCtrlList) {
    ReleaseAdopted();
    FNCCtrlList = NCItems;
  }
  Show(FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height());
}

void TYxFormLayerBorder::SetBounds(int X, int Y, int AWidth, int AHeight) {
  if (!FVisible || FFormClosed || !FForm) return;
  FWidth = AWidth;
  FHeight = AHeight;
  if (AWidth != FBuiltW || AHeight != FBuiltH) {
    // A border switched between transparent and opaque needs windows of
    // the other kind.
    bool recreate = false;
    for (TyxFormLayerBorderType k : kKinds)
      if (TyxFormLayerWindow* w = BorderWindow(k); w && w->Transparent() != FTransparent) recreate = true;
    InitFrameImages(AWidth, AHeight);
    if (recreate) {
      const bool hidden = FHide;
      FreeLayerWindow();
      CreateLayerWindows();
      if (hidden)
        for (TyxFormLayerBorderType k : kKinds) BorderWindow(k)->FHided = true;
    }
    for (TyxFormLayerBorderType k : kKinds)
      if (TyxFormLayerWindow* w = BorderWindow(k)) w->DrawSelf(0);
    FBuiltW = AWidth;
    FBuiltH = AHeight;
  }
  if (!FormIsMinimized()) PlaceWindows(X, Y, AWidth, AHeight, true);
}

void TYxFormLayerBorder::SetBoundsWithForm() {
  if (!FForm || FFormClosed) return;
  if (FormIsMaximized()) {
    Minimizing();
    return;
  }
  // A minimised form's rectangle is its icon's: nothing to follow until
  // it comes back.
  if (FormIsMinimized()) return;
  if (FHide) Restoring();
  if (FVisible && FormIsVisible()) SetBounds(FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height());
}

void TYxFormLayerBorder::MoveWithForm(int ALeft, int ATop) {
  if (!FVisible || FFormClosed || !FForm || !HasAllWindows() || FormIsMinimized() || FHide) return;
  PlaceWindows(ALeft, ATop, FForm->Width(), FForm->Height(), true);
}

void TYxFormLayerBorder::Hide() {
  FHide = true;
  for (TyxFormLayerBorderType k : kKinds)
    if (TyxFormLayerWindow* w = BorderWindow(k)) w->DoHide();
}

void TYxFormLayerBorder::Show() {
  if (FFormClosed) return;
  FHide = false;
  // Down for a minimise (or a maximised form): Restoring brings it back.
  if (FMinimized) return;
  for (TyxFormLayerBorderType k : kKinds)
    if (TyxFormLayerWindow* w = BorderWindow(k)) w->DoShow();
}

void TYxFormLayerBorder::Minimizing() {
  if (FMinimized) return;
  FMinimized = true;
  FHide = true;
  FVisible = false;
  for (TyxFormLayerBorderType k : kKinds)
    if (TyxFormLayerWindow* w = BorderWindow(k)) w->DoHide();
}

void TYxFormLayerBorder::Restoring() {
  if (!FMinimized || FFormClosed) return;
  FMinimized = false;
  FHide = false;
  FVisible = true;
  for (TyxFormLayerBorderType k : kKinds)
    if (TyxFormLayerWindow* w = BorderWindow(k)) w->DoShow();
}

void TYxFormLayerBorder::ReAlign() {
  // A form still minimised has no border either.
  if (FormIsMaximized() || FormIsMinimized())
    Minimizing();
  else
    Restoring();
}

void TYxFormLayerBorder::CheckFormAlpha(bool AUpdate) {
  if (FVisible && AUpdate) SetAlphaBlend();
}

void TYxFormLayerBorder::SetAlphaBlend() {
  if (!FVisible || !FTopImage) return;
  for (TyxFormLayerBorderType k : kKinds)
    if (TyxFormLayerWindow* w = BorderWindow(k)) w->DrawSelf(0);
}

void RegisterYxFormBorderClasses() {
  RegisterClasses({TYxFormLayerBorder::StaticClass(), TYxBorderSize::StaticClass()});
}

}  // namespace yx
