#include "tools/skinart/StoredForm.h"

#include <memory>

#include "platform/vcl/Streaming.h"
#include "tools/skinart/SkinArt.h"
#include "yxskin/resources/uYxSkinResDM.h"

namespace yx {

std::string BuildDefaultSkinStoredForm() {
  RegisterYxSkinResDMClasses();
  auto dm = std::make_unique<TYxSkinResDM>(nullptr);
  dm->SetName(u"YxSkinResDM");
  dm->OldCreateOrder = true;
  dm->DesignSize = TPoint(436, 259);
  auto* list = new TYxSkinImageList(dm.get());
  list->SetName(u"YxSkinImageListMain");
  list->SetDesignInfo(136 | (88 << 16));
  // A list being designed keeps plain bitmaps (no cache mode) while the
  // form is written.
  list->SetDesigning(true);
  for (TSkinArtPicture& p : DrawDefaultSkinPictures()) {
    p.Bitmap.SetResamplerClassName("TNearestResampler");
    p.Bitmap.SetDrawMode(p.Opaque ? dmOpaque : dmBlend);
    TYxSkinBitmapItem* item = list->GetBitmaps()->Add();
    item->SetResID(p.ResID);
    item->SetBitmap(&p.Bitmap);
  }
  // The skin's SVG pictures: none in the default skin, but the list is
  // there for the resource manager to add to.
  auto* svg = new TYxSkinSvgImageList(dm.get());
  svg->SetName(u"YxSkinImageListSvg");
  svg->SetDesignInfo(272 | (88 << 16));
  return WriteComponentToText(dm.get());
}

}  // namespace yx
