/*
 * Draws the still SVG control and holds helpers shared with other SVG controls: finding a skin
 * picture by identifier, composing the background bitmap, copying it to the canvas and drawing the
 * designer's frame. Every paint builds a fresh bitmap of the client size and fills it with the
 * parent's picture or the control colour. ActiveBrush then picks the brush (the own one, a list
 * item, or a tinted copy), which is drawn into GetDestRect at the control's opacity before the
 * bitmap is copied out. Setters store and invalidate; changes of identifier or brush also re-run
 * auto-sizing.
 */
#include "yxskin/svg/uYxSkinSvgImage.h"

#include <algorithm>

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Gdi.h"
#include "yxskin/foundation/uYxComm.h"
#include "yxskin/resources/uYxSkinResManager.h"
#include "yxskin/svg/uYxSkinSvgImageList.h"
#include "yxskin/svg/uYxSvgRender.h"

namespace yx {

// ---------------------------------------------------------------- shared helpers

const TYxSvgBrush* FindSkinSvgBrush(const TYxResID& ResID) {
  // A blank identifier never reaches the list; the lookup itself ignores case but not blanks, so
  // an identifier with surrounding spaces matches only an item with the same spaces.
  if (Trim(ResID).empty()) return nullptr;
  TYxSkinResManager* mgr = TYxSkinResManagerObj();
  if (!mgr) return nullptr;
  TYxSkinSvgImageList* list = mgr->GetSvgImageList();
  if (!list) return nullptr;
  const int i = list->FindByResID(ResID);
  if (i < 0) return nullptr;
  const TYxSvgBrush* b = list->GetImages()->GetItem(i)->GetSVGData();
  // An item that exists but has a blank source counts as not found, so the control falls back to
  // its own brush.
  if (!b || Trim(b->GetSource()).empty()) return nullptr;
  return b;
}

void PrepareSvgControlBackground(TControl* Control, TBitmap32& Bmp, bool Transparent) {
  // Negative client sizes become 0, giving an empty bitmap that callers take as nothing to paint.
  Bmp.SetSize(std::max(Control->ClientWidth(), 0), std::max(Control->ClientHeight(), 0));
  if (Bmp.Empty()) return;
  // Copying the parent's picture under the control's bounds lets the SVG's alpha blend over what
  // the parent shows.
  if (Transparent)
    GetParentImage(Control, &Bmp, Control->BoundsRect());
  else
    Bmp.Clear(Color32(Control->Color()));
}

void CopySvgControlBitmap(TCanvas* Canvas, TBitmap32& Bmp) {
  if (!Canvas || Bmp.Empty()) return;
  HDC dst = Canvas->Handle();
  if (!dst) return;
  // The bitmap already holds the background, so opaque mode and SRCCOPY replace the canvas pixels
  // without a second blend.
  Bmp.SetDrawMode(dmOpaque);
  HDC src = CreateSurfaceDC(&Bmp);
  if (!src) return;
  BitBlt(dst, 0, 0, Bmp.Width(), Bmp.Height(), src, 0, 0, SRCCOPY);
  DeleteDC(src);
}

void DrawSvgControlDesignFrame(TCanvas* Canvas, const TRect& R) {
  if (!Canvas) return;
  Canvas->Pen()->SetStyle(psDot);
  Canvas->Pen()->SetColor(clGray);
  Canvas->Brush()->SetStyle(bsClear);
  Canvas->Rectangle(R);
}

// ---------------------------------------------------------------- TYxSkinSvgImage

TYxSkinSvgImage::TYxSkinSvgImage(TComponent* AOwner)
    : TGraphicControl(AOwner), FSvg(std::make_unique<TYxSvgBrush>()) {
  // Edits to the own brush reach SvgChanged, which re-sizes and repaints.
  FSvg->OnChange = [this](TObject* Sender) { SvgChanged(Sender); };
  SetBounds(Left(), Top(), 64, 64);
}

// Cleared so that a change raised while the brush is destroyed cannot reach this control.
TYxSkinSvgImage::~TYxSkinSvgImage() { FSvg->OnChange = nullptr; }

void TYxSkinSvgImage::Publish(TPublisher<TYxSkinSvgImage>& P) {
  using C = TYxSkinSvgImage;
  P.Property("Svg", &C::GetSvg, &C::SetSvg);
  P.Property("YxResID", &C::GetYxResID, &C::SetYxResID).Default(String());
  P.Property("SvgColor", &C::GetSvgColor, &C::SetSvgColor).Default(clNone).Idents(ColorToIdentProp,
                                                                                   IdentToColorProp);
  P.Property("Stretch", &C::GetStretch, &C::SetStretch).Default(true);
  P.Property("Center", &C::GetCenter, &C::SetCenter).Default(true);
  P.Property("Transparent", &C::GetTransparent, &C::SetTransparent).Default(true);
  P.Property("Opacity", &C::GetOpacity, &C::SetOpacity).Default(uint8_t(255));
}

void TYxSkinSvgImage::SetSvg(TYxSvgBrush* Value) {
  // A null value is ignored and the current picture kept.
  if (Value) FSvg->Assign(Value);
}

void TYxSkinSvgImage::SetYxResID(const TYxResID& Value) {
  if (Value == FYxResID) return;
  FYxResID = Value;
  // A new identifier can swap in a picture of another size, so auto-sizing runs again.
  if (AutoSize()) UpdateSize();
  Invalidate();
}

void TYxSkinSvgImage::SetSvgColor(TColor Value) {
  if (Value == FSvgColor) return;
  FSvgColor = Value;
  Invalidate();
}

void TYxSkinSvgImage::SetStretch(bool Value) {
  if (Value == FStretch) return;
  FStretch = Value;
  Invalidate();
}

void TYxSkinSvgImage::SetCenter(bool Value) {
  if (Value == FCenter) return;
  FCenter = Value;
  // Center only matters without Stretch, since GetDestRect answers the whole client area when
  // stretched.
  if (!FStretch) Invalidate();
}

void TYxSkinSvgImage::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Invalidate();
}

void TYxSkinSvgImage::SetOpacity(uint8_t Value) {
  if (Value == FOpacity) return;
  FOpacity = Value;
  Invalidate();
}

void TYxSkinSvgImage::SvgChanged(TObject*) {
  if (AutoSize()) UpdateSize();
  Invalidate();
}

void TYxSkinSvgImage::Dispatch(TMessage& M) {
  if (M.Msg == CM_COLORCHANGED) {
    CMColorChanged(M);
    return;
  }
  inherited::Dispatch(M);
}

void TYxSkinSvgImage::CMColorChanged(TMessage& M) {
  inherited::Dispatch(M);
  // A transparent control shows the parent rather than its own colour, so only an opaque one
  // repaints.
  if (!FTransparent) Invalidate();
}

const TYxSvgBrush* TYxSkinSvgImage::ActiveBrush(std::unique_ptr<TYxSvgBrush>& Temp) const {
  Temp.reset();
  const TYxSvgBrush* fromList = FindSkinSvgBrush(FYxResID);
  const TYxSvgBrush* candidate = fromList ? fromList : FSvg.get();
  const bool tint = IsSvgTint(FSvgColor);
  // With no list item and no tint the own brush serves as it is.
  if (!fromList && !tint) return FSvg.get();
  Temp = std::make_unique<TYxSvgBrush>();
  Temp->Assign(const_cast<TYxSvgBrush*>(candidate));
  // The list item's copy still takes the control's own override colour and greyscale.
  if (fromList) {
    if (FSvg->GetOverrideColor() != 0) Temp->SetOverrideColor(FSvg->GetOverrideColor());
    if (FSvg->GetGrayScale()) Temp->SetGrayScale(true);
  }
  // Set last, so the tint replaces any override colour set above; clRed over a list item with a
  // blue override draws red, fully opaque.
  if (tint) Temp->SetOverrideColor(ColorToAlphaColor(FSvgColor, 255));
  return Temp.get();
}

bool TYxSkinSvgImage::IsEmpty() const {
  std::unique_ptr<TYxSvgBrush> temp;
  const TYxSvgBrush* b = ActiveBrush(temp);
  return !b || Trim(b->GetSource()).empty();
}

namespace {

// The picture's own size rounded, at least 1 x 1 (24 x 24 when the brush
// is missing or declares no size).
void OwnPixelSize(const TYxSvgBrush* Brush, int& W, int& H) {
  float w = 24, h = 24;
  if (Brush) Brush->GetOriginalSize(w, h);
  // Rounding and clamping keep each side inside 1..kSvgMaxRasterSide: a declared width of 0.4
  // rounds to 0 and becomes 1.
  W = int(std::clamp<int64_t>(Round(double(w)), 1, kSvgMaxRasterSide));
  H = int(std::clamp<int64_t>(Round(double(h)), 1, kSvgMaxRasterSide));
}

}  // namespace

TRect TYxSkinSvgImage::GetDestRect() const {
  const TRect client = ClientRect();
  if (FStretch) return client;
  std::unique_ptr<TYxSvgBrush> temp;
  int w = 0, h = 0;
  OwnPixelSize(ActiveBrush(temp), w, h);
  if (!FCenter) return TRect(0, 0, w, h);
  // A picture larger than the client gets negative offsets and is cropped evenly: client 50,
  // picture 64 gives x = (50 - 64) / 2 = -7.
  const int x = (client.Width() - w) / 2, y = (client.Height() - h) / 2;
  return TRect(x, y, x + w, y + h);
}

bool TYxSkinSvgImage::CanAutoSize(int& NewWidth, int& NewHeight) {
  if (!AutoSize()) return true;
  std::unique_ptr<TYxSvgBrush> temp;
  const TYxSvgBrush* b = ActiveBrush(temp);
  if (!b || Trim(b->GetSource()).empty()) return true;
  float w = 0, h = 0;
  b->GetOriginalSize(w, h);
  const int64_t rw = Round(double(w)), rh = Round(double(h));
  // A size that rounds to 0 or exceeds the limit leaves the proposed size untouched, and true
  // still accepts it.
  if (rw > 0 && rh > 0 && rw <= kSvgMaxRasterSide && rh <= kSvgMaxRasterSide) {
    NewWidth = int(rw);
    NewHeight = int(rh);
  }
  return true;
}

void TYxSkinSvgImage::UpdateSize() {
  if (AutoSize()) AdjustSize();
}

void TYxSkinSvgImage::Paint() {
  TBitmap32 bmp;
  PrepareSvgControlBackground(this, bmp, FTransparent);
  // With an empty client area nothing is painted, not even the design frame.
  if (bmp.Empty()) return;
  std::unique_ptr<TYxSvgBrush> temp;
  const TYxSvgBrush* brush = ActiveBrush(temp);
  const bool empty = !brush || Trim(brush->GetSource()).empty();
  if (!empty) {
    const TRect r = GetDestRect();
    // Opacity 128 becomes 128 / 255, about 0.5.
    if (!r.IsEmpty()) DrawSvg(&bmp, r, brush, float(FOpacity) / 255.0f);
  }
  CopySvgControlBitmap(Canvas(), bmp);
  // Drawn after the copy so the frame lies on top of the background.
  if (Designing() && empty) DrawSvgControlDesignFrame(Canvas(), ClientRect());
}

void RegisterYxSkinSvgImageClasses() {
  // The brush classes are registered first, as the control streams one.
  RegisterYxSkinSvgLibClasses();
  RegisterClass(TYxSkinSvgImage::StaticClass());
}

}  // namespace yx
