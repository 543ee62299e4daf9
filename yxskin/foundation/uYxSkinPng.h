#pragma once
// TYxSkinPng: a component without properties or behaviour of its own, kept
// so that forms that place it stream and the designer can offer it.
#include "platform/vcl/Components.h"

namespace yx {

class TYxSkinPng : public TComponent {
  YX_CLASS(TYxSkinPng, TComponent)
 public:
  explicit TYxSkinPng(TComponent* AOwner = nullptr);
  ~TYxSkinPng() override;
};

}  // namespace yx
