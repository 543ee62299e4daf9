#pragma once
// The stored form of the skin data module holding the default pictures, in
// the component-stream text format. The library embeds the committed copy;
// this is how that copy is made, and a test checks that it still is.
#include <string>

namespace yx {

std::string BuildDefaultSkinStoredForm();

}  // namespace yx
