/*
 * Builds simple modal dialogs on the fly. ShowMessage, MessageDlg and ApplicationMessageBox each
 * turn their arguments into a list of caption/result buttons, a default index and a cancel result,
 * then hand these to RunDialog. RunDialog either passes the text, caption and button results to an
 * installed answer hook and returns its answer without showing anything, or builds a form sized
 * from the text, places a text control and a row of buttons, runs it modally and deletes it.
 * Clicking a button sets the parent form's modal result to that button's Result.
 */
#include "platform/vcl/Dialogs.h"

#include <algorithm>

#include "platform/vcl/Graphics.h"

namespace yx {

namespace {

// While this hook is set, RunDialog returns the hook's answer and shows no form.
TDialogAnswerHook gAnswerHook;

// A push button of the dialogs: Enter presses the default one, Escape the
// cancel one.
class TDialogButton : public TCustomControl {
  YX_CLASS(TDialogButton, TCustomControl)
 public:
  explicit TDialogButton(TComponent* AOwner) : TCustomControl(AOwner) {
    FTabStop = true;
    ControlStyle += csOpaque;
  }
  int Result = 0;
  bool Default = false, Cancel = false;
  void Click() override {
    inherited::Click();
    if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(Result);
  }
  void Dispatch(TMessage& M) override {
    // Enter clicks the default button or the focused one. Escape clicks only the cancel button.
    // Setting Result to 1 and returning keeps the key from going on to inherited handling.
    if (M.Msg == CM_DIALOGKEY && ((M.WParam == VK_RETURN && (Default || Focused())) || (M.WParam == VK_ESCAPE && Cancel))) {
      Click();
      M.Result = 1;
      return;
    }
    inherited::Dispatch(M);
  }

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(clBtnFace);
    // A highlight border marks the focused button and the default button.
    c->Pen()->SetColor(Focused() || Default ? clHighlight : clBtnShadow);
    c->Rectangle(r);
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    TRect t = r;
    c->DrawText(FText, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
};

// The message text.
class TDialogText : public TCustomControl {
  YX_CLASS(TDialogText, TCustomControl)
 public:
  explicit TDialogText(TComponent* AOwner) : TCustomControl(AOwner) {}

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(FColor);
    c->FillRect(r);
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    c->DrawText(FText, r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  }
};

struct TButtonSpec {
  String Caption;
  int Result;
};

int RunDialog(const String& Text, const String& Caption, const std::vector<TButtonSpec>& Buttons, size_t DefaultIndex,
              int CancelResult) {
  std::vector<int> results;
  for (auto& b : Buttons) results.push_back(b.Result);
  if (gAnswerHook) return gAnswerHook(Text, Caption, results);
  auto* form = new TForm(nullptr);
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  form->SetCaption(Caption);
  // Size from the text.
  TCanvas* probe = form->Canvas();
  probe->Font()->Assign(form->Font());
  // The text is measured wrapped at 360 pixels. DT_CALCRECT only resizes tr to the space the text
  // needs and draws nothing.
  TRect tr(0, 0, 360, 0);
  probe->DrawText(Text, tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  int bw = 75, bh = 25, gap = 8;
  // For example, 3 buttons give 3*75 + 2*8 = 241 pixels.
  int buttonsW = int(Buttons.size()) * bw + int(Buttons.size() - 1) * gap;
  // The width is the widest of the text, the button row and 160, plus a 12-pixel margin on each
  // side. The 36 extra height covers 12 pixels above the text, 12 between the text and the
  // buttons, and 12 below.
  int cw = std::max({tr.Width(), buttonsW, 160}) + 24, ch = tr.Height() + bh + 36;
  form->SetClientWidth(cw);
  form->SetClientHeight(ch);
  auto* text = new TDialogText(form);
  text->SetParent(form);
  text->SetBounds(12, 12, cw - 24, tr.Height());
  text->SetColor(form->Color());
  text->SetCaption(Text);
  // This centres the button row. For example, cw 265 and buttonsW 241 give a first x of 12.
  int x = (cw - buttonsW) / 2;
  for (size_t i = 0; i < Buttons.size(); ++i) {
    auto* b = new TDialogButton(form);
    b->SetParent(form);
    b->SetBounds(x, ch - bh - 12, bw, bh);
    b->SetCaption(Buttons[i].Caption);
    b->Result = Buttons[i].Result;
    b->Default = i == DefaultIndex;
    b->Cancel = Buttons[i].Result == CancelResult;
    // The default button starts with the focus.
    if (i == DefaultIndex) form->SetActiveControl(b);
    x += bw + gap;
  }
  int r = form->ShowModal();
  delete form;
  // A modal result of mrNone, meaning no button set one, is reported as CancelResult.
  return r == mrNone ? CancelResult : r;
}

}  // namespace

void SetDialogAnswerHook(TDialogAnswerHook Hook) { gAnswerHook = std::move(Hook); }

void ShowMessage(const String& Msg) {
  RunDialog(Msg, Application()->Title(), {{u"OK", mrOk}}, 0, mrOk);
}

int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
  static const struct {
    TMsgDlgBtn Btn;
    const char16_t* Caption;
    int Result;
  } kinds[] = {{mbYes, u"&Yes", mrYes},       {mbNo, u"&No", mrNo},          {mbOK, u"OK", mrOk},
               {mbCancel, u"Cancel", mrCancel}, {mbAbort, u"&Abort", mrAbort}, {mbRetry, u"&Retry", mrRetry},
               {mbIgnore, u"&Ignore", mrIgnore}, {mbAll, u"&All", mrAll},    {mbNoToAll, u"N&o to All", mrNoToAll},
               {mbYesToAll, u"Yes to &All", mrYesToAll}, {mbHelp, u"&Help", mrHelp}, {mbClose, u"&Close", mrClose}};
  std::vector<TButtonSpec> specs;
  // Buttons follow the order of the kinds table, not the order of the set. If no known button was
  // asked for, a single OK is used.
  for (auto& k : kinds)
    if (Buttons.Contains(k.Btn)) specs.push_back({k.Caption, k.Result});
  if (specs.empty()) specs.push_back({u"OK", mrOk});
  static const char16_t* captions[] = {u"Warning", u"Error", u"Information", u"Confirm", u""};
  String caption = DlgType == mtCustom ? Application()->Title() : String(captions[DlgType]);
  // Escape maps to Cancel if present, else to No, else to the last listed button. For example,
  // mbYes+mbNo gives mrNo. The default is always the first button.
  int cancel = Buttons.Contains(mbCancel) ? mrCancel : Buttons.Contains(mbNo) ? mrNo : specs.back().Result;
  return RunDialog(Msg, caption, specs, 0, cancel);
}

int TApplication::MessageBox(const String& Text, const String& Caption, UINT Flags) {
  return ApplicationMessageBox(Text, Caption, Flags);
}

int ApplicationMessageBox(const String& Text, const String& Caption, UINT Flags) {
  std::vector<TButtonSpec> specs;
  // The low four bits pick the button set. Any other value falls back to a single OK.
  switch (Flags & 0xF) {
    case MB_OKCANCEL: specs = {{u"OK", IDOK}, {u"Cancel", IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE: specs = {{u"&Abort", IDABORT}, {u"&Retry", IDRETRY}, {u"&Ignore", IDIGNORE}}; break;
    case MB_YESNOCANCEL: specs = {{u"&Yes", IDYES}, {u"&No", IDNO}, {u"Cancel", IDCANCEL}}; break;
    case MB_YESNO: specs = {{u"&Yes", IDYES}, {u"&No", IDNO}}; break;
    case MB_RETRYCANCEL: specs = {{u"&Retry", IDRETRY}, {u"Cancel", IDCANCEL}}; break;
    default: specs = {{u"OK", IDOK}}; break;
  }
  // Bits 8 to 11 give the default button index, so MB_DEFBUTTON2 (0x100) gives 1. An index past
  // the last button falls back to the first.
  size_t def = (Flags & 0xF00) >> 8;
  if (def >= specs.size()) def = 0;
  // The Escape answer is IDNO for Yes/No, IDOK for OK alone, IDABORT for Abort/Retry/Ignore, and
  // IDCANCEL otherwise.
  int cancel = IDCANCEL;
  if ((Flags & 0xF) == MB_YESNO) cancel = IDNO;
  if ((Flags & 0xF) == MB_OK) cancel = IDOK;
  if ((Flags & 0xF) == MB_ABORTRETRYIGNORE) cancel = IDABORT;
  return RunDialog(Text, Caption.empty() ? Application()->Title() : Caption, specs, def, cancel);
}

}  // namespace yx
