/*
 * Constructs and destroys TYxSkinPng, which adds nothing to TComponent.
 */
#include "yxskin/foundation/uYxSkinPng.h"

namespace yx {

TYxSkinPng::TYxSkinPng(TComponent* AOwner) : TComponent(AOwner) {}

TYxSkinPng::~TYxSkinPng() = default;

}  // namespace yx
