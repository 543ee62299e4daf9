/*
 * A graphic control that plays an animated SVG document. It resolves the SVG source from its own
 * brush, a skin brush found by YxResID and a tint colour, and builds a TYxSvgDocument whenever
 * that source changes. It paints the frame at FTime. A timer advances FTime from the tick clock as
 * elapsed milliseconds since FClock0 times FSpeed plus FTimeBase, so each change of speed or
 * position re-anchors FClock0 and FTimeBase through AnchorClock. UpdateTimer decides after each
 * relevant change whether the timer runs: the control must be active, not designing, not loading,
 * and its document must be animated.
 */
#include "yxskin/svg/uYxSkinSvgAnimate.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "yxskin/svg/uYxSkinSvgImage.h"

namespace yx {

// The timer starts disabled with an interval of 1000 / FFPS milliseconds, for example 16 ms at 60
// fps; the default size is 64 x 64.
TYxSkinSvgAnimate::TYxSkinSvgAnimate(TComponent* AOwner)
    : TGraphicControl(AOwner), FSvg(std::make_unique<TYxSvgBrush>()), FTimer(std::make_unique<TTimer>(nullptr)) {
  FSvg->OnChange = [this](TObject* Sender) { SvgChanged(Sender); };
  FTimer->SetEnabled(false);
  FTimer->SetInterval(UINT(std::max(1, 1000 / FFPS)));
  FTimer->SetOnTimer([this](TObject*) { TimerTick(); });
  SetBounds(Left(), Top(), 64, 64);
}

// The timer is stopped and both callbacks are cleared before the brush and document are freed, so
// no tick or change notification reaches a control being destroyed.
TYxSkinSvgAnimate::~TYxSkinSvgAnimate() {
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer(nullptr);
  FSvg->OnChange = nullptr;
  FSvg.reset();
  FDoc.reset();
}

void TYxSkinSvgAnimate::Publish(TPublisher<TYxSkinSvgAnimate>& P) {
  using C = TYxSkinSvgAnimate;
  P.Property("Svg", &C::GetSvg, &C::SetSvg);
  P.Property("YxResID", &C::GetYxResID, &C::SetYxResID).Default(String());
  P.Property("SvgColor", &C::GetSvgColor, &C::SetSvgColor).Default(clNone).Idents(ColorToIdentProp,
                                                                                   IdentToColorProp);
  P.Property("Active", &C::GetActive, &C::SetActive).Default(false);
  P.Property("FPS", &C::GetFPS, &C::SetFPS).Default(60);
  P.Property("Loop", &C::GetLoop, &C::SetLoop).Default(true);
  P.Property("Speed", &C::GetSpeed, &C::SetSpeed).Default(1.0f);
  P.Property("Stretch", &C::GetStretch, &C::SetStretch).Default(true);
  P.Property("Center", &C::GetCenter, &C::SetCenter).Default(true);
  P.Property("Transparent", &C::GetTransparent, &C::SetTransparent).Default(true);
  P.Property("Opacity", &C::GetOpacity, &C::SetOpacity).Default(uint8_t(255));
  P.Property("OnComplete", &C::OnComplete);
}

// ---------------------------------------------------------------- properties

void TYxSkinSvgAnimate::SetSvg(TYxSvgBrush* Value) {
  // A null Value is ignored; otherwise its contents are copied into the control's own brush, which
  // the control keeps owning.
  if (Value) FSvg->Assign(Value);
}

void TYxSkinSvgAnimate::SetYxResID(const TYxResID& Value) {
  if (Value == FYxResID) return;
  FYxResID = Value;
  RebuildDoc();
  if (AutoSize()) AdjustSize();
  Invalidate();
}

void TYxSkinSvgAnimate::SetSvgColor(TColor Value) {
  if (Value == FSvgColor) return;
  FSvgColor = Value;
  RebuildDoc();
  Invalidate();
}

void TYxSkinSvgAnimate::SvgChanged(TObject*) {
  RebuildDoc();
  if (AutoSize()) AdjustSize();
  Invalidate();
}

void TYxSkinSvgAnimate::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  if (Value) {
    // The document is built first so that Duration below can see its length.
    if (!FDoc) RebuildDoc();
    // A playback that ran to its end starts again from the beginning;
    // otherwise it would stop (and complete) again at the first tick.
    const double d = Duration();
    if (!FLoop && d > 0 && FTime >= d) FTime = 0;
  }
  UpdateTimer();
  Invalidate();
}

void TYxSkinSvgAnimate::SetFPS(int Value) {
  if (Value <= 0 || Value == FFPS) return;
  FFPS = Value;
  FTimer->SetInterval(UINT(std::max(1, 1000 / Value)));  // above 1000 fps: every millisecond
}

void TYxSkinSvgAnimate::SetLoop(bool Value) { FLoop = Value; }

void TYxSkinSvgAnimate::SetSpeed(float Value) {
  // The negated test also rejects NaN, so only a positive speed is kept.
  if (!(Value > 0) || Value == FSpeed) return;
  // Anchor at the position reached with the old speed, so that the new one
  // only changes how fast it moves on from here.
  if (FTimer->Enabled()) FTime = double(GetTickCount64() - FClock0) / 1000.0 * FSpeed + FTimeBase;
  FSpeed = Value;
  AnchorClock();
}

void TYxSkinSvgAnimate::SetStretch(bool Value) {
  if (Value == FStretch) return;
  FStretch = Value;
  Invalidate();
}

void TYxSkinSvgAnimate::SetCenter(bool Value) {
  if (Value == FCenter) return;
  FCenter = Value;
  // Center only affects the layout without stretching, because GetDestRect returns the whole
  // client rect when stretching.
  if (!FStretch) Invalidate();
}

void TYxSkinSvgAnimate::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Invalidate();
}

void TYxSkinSvgAnimate::SetOpacity(uint8_t Value) {
  if (Value == FOpacity) return;
  FOpacity = Value;
  Invalidate();
}

void TYxSkinSvgAnimate::SetCurrentTime(double Value) {
  // Negative and NaN times become 0.
  if (!(Value >= 0)) Value = 0;
  FTime = Value;
  AnchorClock();
  Invalidate();
}

void TYxSkinSvgAnimate::Dispatch(TMessage& M) {
  if (M.Msg == CM_COLORCHANGED) {
    CMColorChanged(M);
    return;
  }
  inherited::Dispatch(M);
}

void TYxSkinSvgAnimate::CMColorChanged(TMessage& M) {
  inherited::Dispatch(M);
  // Only an opaque control paints its Color behind the frame, so only it needs repainting.
  if (!FTransparent) Invalidate();
}

// ---------------------------------------------------------------- playback

void TYxSkinSvgAnimate::AnchorClock() {
  FClock0 = GetTickCount64();
  FTimeBase = FTime;
}

void TYxSkinSvgAnimate::Rewind() {
  FTime = 0;
  FTimeBase = 0;
  FClock0 = GetTickCount64();
  Invalidate();
}

bool TYxSkinSvgAnimate::IsAnimated() const { return FDoc && FDoc->IsValid() && FDoc->HasAnimation(); }

double TYxSkinSvgAnimate::Duration() const { return FDoc && FDoc->IsValid() ? FDoc->Duration() : 0; }

// The skin brush's source replaces the control's own source. Its override colour is used only when
// the own override is 0. A tint SvgColor overrides both, with alpha 255.
void TYxSkinSvgAnimate::ResolveSource(String& Source, TColor32& Override) const {
  Source = FSvg->GetSource();
  Override = FSvg->GetOverrideColor();
  if (const TYxSvgBrush* item = FindSkinSvgBrush(FYxResID)) {
    Source = item->GetSource();
    if (Override == 0) Override = item->GetOverrideColor();
  }
  if (IsSvgTint(FSvgColor)) Override = ColorToAlphaColor(FSvgColor, 255);
}

void TYxSkinSvgAnimate::RebuildDoc() {
  String source;
  ResolveSource(source, FActiveOverride);
  // Only a changed source rebuilds the document and restarts time at 0. An override change alone
  // keeps the document and the position. A blank source leaves FDoc null.
  if (source != FDocSource) {
    FDoc.reset();
    FDocSource = source;
    if (!Trim(source).empty()) FDoc = std::make_unique<TYxSvgDocument>(source);
    FTime = 0;
    FTimeBase = 0;
    FClock0 = GetTickCount64();
  }
  UpdateTimer();
}

void TYxSkinSvgAnimate::UpdateTimer() {
  const bool run = FActive && !Designing() && !ComponentState().Contains(csLoading) && IsAnimated();
  if (run == FTimer->Enabled()) return;
  // Re-anchoring on start keeps the time spent stopped from being counted as played.
  if (run) AnchorClock();
  FTimer->SetEnabled(run);
}

void TYxSkinSvgAnimate::Loaded() {
  inherited::Loaded();
  // Playback waits for the whole component to be read.
  UpdateTimer();
}

void TYxSkinSvgAnimate::TimerTick() {
  if (!FDoc || !FDoc->IsValid()) {
    FTimer->SetEnabled(false);
    return;
  }
  FTime = double(GetTickCount64() - FClock0) / 1000.0 * FSpeed + FTimeBase;
  const double d = FDoc->Duration();
  if (d > 0 && FTime >= d) {
    if (FLoop) {
      // A looping document wraps around. For example, d = 2 and FTime = 5.3 give 5.3 - 2 * 2 =
      // 1.3, which AnchorClock then takes as the new base.
      FTime -= d * std::trunc(FTime / d);
      AnchorClock();
    } else {
      // The control holds the last frame. Active is cleared before OnComplete, so a handler
      // calling SetActive(true) sees a change, and SetActive then rewinds to 0 because FTime >= d.
      FTime = d;
      FTimer->SetEnabled(false);
      FActive = false;
      Invalidate();
      if (OnComplete) OnComplete(this);
      return;
    }
  }
  Invalidate();
}

// ---------------------------------------------------------------- size and painting

namespace {

// The document's own size rounded, at least 1 x 1; 24 x 24 when it
// declares none, as for a brush.
void DocPixelSize(const TYxSvgDocument* Doc, int& W, int& H) {
  float w = 0, h = 0;
  if (!Doc || !Doc->GetOriginalSize(w, h)) w = h = 24;
  // Sizes are clamped to 1 .. kSvgMaxRasterSide. For example, a width of 0.4 rounds to 0 and
  // becomes 1.
  W = int(std::clamp<int64_t>(Round(double(w)), 1, kSvgMaxRasterSide));
  H = int(std::clamp<int64_t>(Round(double(h)), 1, kSvgMaxRasterSide));
}

}  // namespace

TRect TYxSkinSvgAnimate::GetDestRect() const {
  const TRect client = ClientRect();
  if (FStretch || !FDoc) return client;
  int w = 0, h = 0;
  DocPixelSize(FDoc.get(), w, h);
  if (!FCenter) return TRect(0, 0, w, h);
  // The offsets go negative when the document is larger than the client. For example, a 50-pixel
  // client and a 64-pixel document give x = -7.
  const int x = (client.Width() - w) / 2, y = (client.Height() - h) / 2;
  return TRect(x, y, x + w, y + h);
}

bool TYxSkinSvgAnimate::CanAutoSize(int& NewWidth, int& NewHeight) {
  if (!AutoSize()) return true;
  if (!FDoc) RebuildDoc();
  float w = 0, h = 0;
  if (FDoc && FDoc->GetOriginalSize(w, h)) {
    const int64_t rw = Round(double(w)), rh = Round(double(h));
    // Unlike DocPixelSize, a size out of range is not clamped; the proposed size is kept instead.
    // The method always allows the resize.
    if (rw > 0 && rh > 0 && rw <= kSvgMaxRasterSide && rh <= kSvgMaxRasterSide) {
      NewWidth = int(rw);
      NewHeight = int(rh);
    }
  }
  return true;
}

void TYxSkinSvgAnimate::Paint() {
  if (!FDoc) RebuildDoc();
  TBitmap32 bmp;
  PrepareSvgControlBackground(this, bmp, FTransparent);
  // Nothing is painted when the background bitmap is empty.
  if (bmp.Empty()) return;
  const bool valid = FDoc && FDoc->IsValid();
  if (valid) {
    const TRect r = GetDestRect();
    if (r.Width() > 0 && r.Height() > 0) {
      TBitmap32 frame;
      // Straight alpha, so that anti-aliased edges keep their colour when
      // the frame is blended over the background.
      frame.SetCombineMode(cmMerge);
      // The override colour is applied only when its alpha byte is nonzero. Opacity 0..255 is
      // mapped to 0..1.
      if (FDoc->RenderAt(&frame, r.Width(), r.Height(), FTime, FActiveOverride, (FActiveOverride >> 24) != 0,
                         float(FOpacity) / 255.0f)) {
        frame.SetDrawMode(dmBlend);
        frame.DrawTo(bmp, r.Left, r.Top);
      }
    }
  }
  CopySvgControlBitmap(Canvas(), bmp);
  // At design time, a control without a valid document gets a frame.
  if (Designing() && !valid) DrawSvgControlDesignFrame(Canvas(), ClientRect());
}

void RegisterYxSkinSvgAnimateClasses() {
  // The library's classes are registered before this control.
  RegisterYxSkinSvgLibClasses();
  RegisterClass(TYxSkinSvgAnimate::StaticClass());
}

}  // namespace yx
