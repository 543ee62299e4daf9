#pragma once
// Process-wide registries: which form is skinned by which form skin, and
// every skinned windowed control alive (so that a skin change can repaint
// them all).
#include "platform/rtl/Classes.h"

namespace yx {

class TForm;
class TWinControl;
class TYxHookWindowProc;

struct TFormSkinHelperDataRec {
  TForm* Form = nullptr;
  // The form skin (a TYxSkinForm).
  TYxHookWindowProc* YxSkinObj = nullptr;
};
using PFormSkinHelperData = TFormSkinHelperDataRec*;

class TYxFormSkinHelper {
 public:
  TYxFormSkinHelper() = default;
  ~TYxFormSkinHelper();
  TYxFormSkinHelper(const TYxFormSkinHelper&) = delete;
  TYxFormSkinHelper& operator=(const TYxFormSkinHelper&) = delete;

  void Add(TForm* AForm, TYxHookWindowProc* AYxSkinForm);
  // Removes the first entry of the form.
  void Remove(TForm* AForm);
  // The first entry of the form, or -1.
  int IndexOf(TForm* AForm) const;
  PFormSkinHelperData Get(TForm* AForm) const;
  int Count() const { return FItems.Count(); }
  PFormSkinHelperData Items(int Index) const { return static_cast<PFormSkinHelperData>(FItems.Items(Index)); }

 private:
  TList FItems;
};

class TYxWinControlHelper {
 public:
  TYxWinControlHelper() = default;
  // Every skinned windowed control alive.
  TList Items;
};

// The single instances, created on first use.
TYxFormSkinHelper* TYxFormSkinHelperObj();
TYxWinControlHelper* TYxWinControlHelperObj();
// Frees both (at library shut-down).
void FinalizeYxSkinHelper();

}  // namespace yx
