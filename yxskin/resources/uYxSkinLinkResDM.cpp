/*
 * Thin accessors over the global skin data module: each getter yields null when no module exists,
 * and reloading frees it and creates it again from the stored form.
 */
#include "yxskin/resources/uYxSkinLinkResDM.h"

namespace yx {

bool ExistsYxSkinResDM() { return YxSkinResDM != nullptr; }

TYxSkinResDM* GetYxSkinResDM() { return YxSkinResDM; }

TYxSkinImageList* GetYxSkinResDM_YxSkinImageListMain() {
  return YxSkinResDM ? YxSkinResDM->YxSkinImageListMain : nullptr;
}

TComponent* GetYxSkinResDM_YxSkinSvgImageListMain() {
  return YxSkinResDM ? YxSkinResDM->FindComponent(u"YxSkinImageListSvg") : nullptr;
}

void ReloadYxSkinResDM() {
  FinalizeYxSkinResDM();
  InitializeYxSkinResDM();
}

}  // namespace yx
