#pragma once
// Access to the skin data module for the rest of the library.
#include "yxskin/resources/uYxSkinResDM.h"

namespace yx {

bool ExistsYxSkinResDM();
TYxSkinResDM* GetYxSkinResDM();
TYxSkinImageList* GetYxSkinResDM_YxSkinImageListMain();
// The module's component named "YxSkinImageListSvg", or null.
TComponent* GetYxSkinResDM_YxSkinSvgImageListMain();
// Frees the module when it exists and creates a new one from the stored form.
void ReloadYxSkinResDM();

}  // namespace yx
