#pragma once
// Message dialogs built from the library's own controls: ShowMessage,
// MessageDlg and Application->MessageBox (the platform's MB_* flags and ID*
// results). Tests answer them through SetDialogAnswerHook without showing a
// window.
#include <functional>
#include <vector>

#include "platform/vcl/Forms.h"

namespace yx {

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : uint8_t { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel}, mbYesNo{mbYes, mbNo}, mbOKCancel{mbOK, mbCancel},
    mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// Answers dialogs in tests: gets the text, the caption and the results the
// buttons would give (in button order), returns the one chosen.
using TDialogAnswerHook = std::function<int(const String& Text, const String& Caption, const std::vector<int>& Results)>;
void SetDialogAnswerHook(TDialogAnswerHook Hook);

void ShowMessage(const String& Msg);
// Returns the modal result of the button pressed (mrYes, mrOk...).
int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx = 0);
// MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL, MB_RETRYCANCEL,
// MB_ABORTRETRYIGNORE with MB_DEFBUTTON1..3; returns IDOK, IDYES...
int ApplicationMessageBox(const String& Text, const String& Caption, UINT Flags);

}  // namespace yx
