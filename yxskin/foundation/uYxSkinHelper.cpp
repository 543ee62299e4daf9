/*
 * Keeps two registries that are created on first use and shared by the whole process: heap records
 * pairing a form with its form skin, found by a linear search on the form pointer, and a plain
 * list of windowed controls. The form registry owns its records and deletes them on removal and on
 * destruction. FinalizeYxSkinHelper frees both, and a later accessor call then creates a fresh,
 * empty instance.
 */
#include "yxskin/foundation/uYxSkinHelper.h"

#include <memory>

namespace yx {

namespace {
std::unique_ptr<TYxFormSkinHelper> gFormSkinHelper;
std::unique_ptr<TYxWinControlHelper> gWinControlHelper;
}  // namespace

TYxFormSkinHelper::~TYxFormSkinHelper() {
  for (int i = 0; i < FItems.Count(); ++i) delete Items(i);
}

// Duplicates are not checked: a form added twice gets two records, and Remove drops only the first
// of them.
void TYxFormSkinHelper::Add(TForm* AForm, TYxHookWindowProc* AYxSkinForm) {
  FItems.Add(new TFormSkinHelperDataRec{AForm, AYxSkinForm});
}

void TYxFormSkinHelper::Remove(TForm* AForm) {
  int i = IndexOf(AForm);
  if (i < 0) return;
  delete Items(i);
  FItems.Delete(i);
}

int TYxFormSkinHelper::IndexOf(TForm* AForm) const {
  for (int i = 0; i < FItems.Count(); ++i)
    if (Items(i)->Form == AForm) return i;
  return -1;
}

PFormSkinHelperData TYxFormSkinHelper::Get(TForm* AForm) const {
  int i = IndexOf(AForm);
  return i < 0 ? nullptr : Items(i);
}

TYxFormSkinHelper* TYxFormSkinHelperObj() {
  if (!gFormSkinHelper) gFormSkinHelper = std::make_unique<TYxFormSkinHelper>();
  return gFormSkinHelper.get();
}

TYxWinControlHelper* TYxWinControlHelperObj() {
  if (!gWinControlHelper) gWinControlHelper = std::make_unique<TYxWinControlHelper>();
  return gWinControlHelper.get();
}

void FinalizeYxSkinHelper() {
  gFormSkinHelper.reset();
  gWinControlHelper.reset();
}

}  // namespace yx
