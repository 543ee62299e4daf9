// Writes the default skin module's stored form (component-stream text).
//   skinart-storedform OUT.txt
#include <cstdio>

#include "platform/rtl/Files.h"
#include "tools/skinart/StoredForm.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skinart-storedform OUT\n");
    return 2;
  }
  try {
    yx::WriteUTF8File(yx::Utf8ToUtf16(yx::BuildDefaultSkinStoredForm()), yx::Utf8ToUtf16(argv[1]));
  } catch (const yx::Exception& e) {
    std::fprintf(stderr, "skinart-storedform: %s\n", e.what());
    return 1;
  }
  return 0;
}
