/*
 * Embeds the stored form as read-only bytes through an assembler incbin and builds the skin data
 * module from it. CreateYxSkinResDM registers the streamable classes, copies the form into a
 * memory stream, converts a text form to binary when needed and reads the components into a fresh
 * module. InitializeYxSkinResDM keeps that module as the single global and names it, and
 * FinalizeYxSkinResDM frees it.
 */
#include "yxskin/resources/uYxSkinResDM.h"

#include <memory>

#include "platform/rtl/Streams.h"
#include "platform/vcl/Streaming.h"

// The stored form, linked in as raw bytes (see CMake: YX_SKIN_RESDM_FORM).
extern "C" const char yx_skin_resdm_form[];
extern "C" const char yx_skin_resdm_form_end[];
// The end label sits right after the included bytes, so the extra zero byte that follows is not
// counted in the form's size.
asm(".section .rodata\n"
    ".global yx_skin_resdm_form\n"
    ".global yx_skin_resdm_form_end\n"
    ".balign 16\n"
    "yx_skin_resdm_form:\n"
    ".incbin \"" YX_SKIN_RESDM_FORM "\"\n"
    "yx_skin_resdm_form_end:\n"
    ".byte 0\n"
    ".previous\n");

namespace yx {

TYxSkinResDM* YxSkinResDM = nullptr;

void TYxSkinResDM::Publish(TPublisher<TYxSkinResDM>& P) {
  P.Field("YxSkinImageListMain", &TYxSkinResDM::YxSkinImageListMain);
  P.Field("YxSkinImageListSvg", &TYxSkinResDM::YxSkinImageListSvg);
}

std::string_view YxSkinResDMStoredForm() {
  // The length is the distance between the two labels.
  return std::string_view(yx_skin_resdm_form, size_t(yx_skin_resdm_form_end - yx_skin_resdm_form));
}

TYxSkinResDM* CreateYxSkinResDM(std::string_view StoredForm) {
  RegisterYxSkinResDMClasses();
  // Held in a unique_ptr until reading succeeds, so a reader error frees the module.
  auto dm = std::make_unique<TYxSkinResDM>(nullptr);
  TMemoryStream in;
  in.WriteBuffer(StoredForm.data(), int64_t(StoredForm.size()));
  in.SetPosition(0);
  // A text form goes through binary conversion first; any other form is read as it stands.
  if (TestStreamFormat(in) == sofText) {
    TMemoryStream bin;
    ObjectTextToBinary(in, bin);
    bin.SetPosition(0);
    ReadComponent(bin, dm.get());
  } else {
    ReadComponent(in, dm.get());
  }
  return dm.release();
}

void InitializeYxSkinResDM() {
  // Does nothing when a module already exists.
  if (YxSkinResDM) return;
  YxSkinResDM = CreateYxSkinResDM(YxSkinResDMStoredForm());
  YxSkinResDM->SetName(u"YxSkinResDM");
}

void FinalizeYxSkinResDM() {
  // Safe to call with no module; the global is null afterwards.
  delete YxSkinResDM;
  YxSkinResDM = nullptr;
}

void RegisterYxSkinResDMClasses() {
  RegisterYxSkinImageListClasses();
  RegisterYxSkinSvgImageListClasses();
  RegisterClass(TYxSkinResDM::StaticClass());
}

}  // namespace yx
