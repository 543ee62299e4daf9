// libFuzzer entry for the SVG reader, styles, animation and painter, and the
// strict path renderer. Build with clang and -DYX_BUILD_FUZZ=ON (see
// fuzz/CMakeLists.txt); seed it with .svg files, e.g. the conformance cases.
#include <cstddef>
#include <cstdint>

#include "fuzz/SvgFuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  yx::fuzz::FuzzSvgOnce(Data, Size);
  return 0;
}
