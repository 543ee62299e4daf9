#pragma once
// The skin data module: the built-in default skin's bitmap list and SVG
// list, created at start-up from the stored form compiled into the library.
#include <string_view>

#include "platform/vcl/Forms.h"
#include "yxskin/resources/uYxSkinImageList.h"
#include "yxskin/svg/uYxSkinSvgImageList.h"

namespace yx {

class TYxSkinResDM : public TDataModule {
  YX_CLASS(TYxSkinResDM, TDataModule)
 public:
  explicit TYxSkinResDM(TComponent* AOwner) : TDataModule(AOwner) {}
  static void Publish(TPublisher<TYxSkinResDM>& P);

  TYxSkinImageList* YxSkinImageListMain = nullptr;
  // The SVG picture list of the skin; absent (null) in a module whose stored
  // form has none.
  TYxSkinSvgImageList* YxSkinImageListSvg = nullptr;
};

// The single instance (null before start-up and after shut-down).
extern TYxSkinResDM* YxSkinResDM;

// The stored form of the default skin module (component-stream text).
std::string_view YxSkinResDMStoredForm();
// Creates a module from a stored form (text or binary component stream);
// raises the reader's error for a damaged one, leaving nothing behind.
TYxSkinResDM* CreateYxSkinResDM(std::string_view StoredForm);

// Start-up and shut-down of the unit: create / free the global module.
void InitializeYxSkinResDM();
void FinalizeYxSkinResDM();

void RegisterYxSkinResDMClasses();

}  // namespace yx
