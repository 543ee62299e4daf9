// One call makes every skinned component readable from a form file.
#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Streaming.h"
#include "platform/vcl/TypInfo.h"
#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/controls/uYxSkinButton.h"
#include "yxskin/controls/uYxSkinLabel.h"
#include "yxskin/controls/uYxSkinPanel.h"
#include "yxskin/forms/uYxSkinReg.h"
#include "yxskin/svg/uYxSkinSvgImage.h"

namespace yx::test {
namespace {

class SkinRegistration : public SkinControlTest {};

// Registration is checked by class name only; GetClass returns null for any name no one has
// registered, so each name listed below must come back non-null after the calls above.
TEST_F(SkinRegistration, EveryComponentClassIsKnownByName) {
  RegisterYxSkinClasses();
  RegisterYxSkinClasses();  // a second call changes nothing
  for (const char* name :
       {"TYxSkinPanel", "TYxSkinBorderPanel", "TYxSkinLabel", "TYxSkinCalloutPanel", "TYxSkinButton",
        "TYxSkinToolButton", "TYxSkinImageButton", "TYxSkinAnimateButton", "TYxURLButton", "TYxSkinColorButton",
        "TYxSkinCornerButton", "TYxSkinLine", "TYxSkinShape", "TYxSkinCircleShape", "TYxSkinCircleMarker",
        "TYxSkinSvgImage", "TYxSkinSvgAnimate", "TYxSkinImageList", "TYxSkinSvgImageList"}) {
    // The streamed name is passed to the failure message so a miss reports which class was not
    // registered.
    EXPECT_NE(GetClass(name), nullptr) << name;
  }
}

TEST_F(SkinRegistration, AFormFileWithSkinnedControlsReads) {
  // Reading resolves each "object Name: TClass" line by its registered class name, so registration
  // has to come before ReadComponentFromText.
  RegisterYxSkinClasses();
  const char* text =
      "object Form1: TForm\n"
      "  Left = 100\n"
      "  Top = 100\n"
      "  Width = 300\n"
      "  Height = 200\n"
      "  BorderStyle = bsNone\n"
      "  object Panel1: TYxSkinPanel\n"
      "    Left = 0\n"
      "    Top = 0\n"
      "    Width = 300\n"
      "    Height = 200\n"
      "    object Button1: TYxSkinButton\n"
      "      Left = 20\n"
      "      Top = 20\n"
      "      Width = 90\n"
      "      Height = 27\n"
      "      Caption = 'OK'\n"
      "    end\n"
      "    object Image1: TYxSkinSvgImage\n"
      "      Left = 130\n"
      "      Top = 20\n"
      "      Width = 24\n"
      "      Height = 24\n"
      "    end\n"
      "  end\n"
      "end\n";
  TForm* f = nullptr;
  Application()->CreateForm(f);
  // The text's top object is read into the existing form f, and its nested objects are created
  // inside it; FindComponent below finds them by the names given in the text.
  ReadComponentFromText(text, f);
  auto* button = dynamic_cast<TYxSkinButton*>(f->FindComponent(u"Button1"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Caption(), u"OK");
  // Nesting in the text decides the parent: Button1 sits inside Panel1's block, so Panel1 becomes
  // its parent.
  EXPECT_EQ(button->Parent(), f->FindComponent(u"Panel1"));
  EXPECT_NE(dynamic_cast<TYxSkinSvgImage*>(f->FindComponent(u"Image1")), nullptr);
}

// A form whose handler a form file binds by name.
class TContextForm : public TForm {
  YX_CLASS(TContextForm, TForm)
 public:
  explicit TContextForm(TComponent* AOwner) : TForm(AOwner) {}
  // Publish binds the name "AnyContextPopup" to the member, which lets the form file's
  // "OnContextPopup = AnyContextPopup" lines be resolved to this method when the text is read and
  // be written back by that name.
  static void Publish(TPublisher<TContextForm>& P) { P.Method("AnyContextPopup", &TContextForm::AnyContextPopup); }
  std::vector<std::string> Log;
  // Each call appends "Name X,Y" for the sender and sets Handled, so the log records the order and
  // the client point of every raised handler.
  void AnyContextPopup(TObject* Sender, TPoint MousePos, bool& Handled) {
    Log.push_back(Utf16ToUtf8(static_cast<TComponent*>(Sender)->Name()) + " " + std::to_string(MousePos.X) + "," +
                  std::to_string(MousePos.Y));
    Handled = true;
  }
};

TEST_F(SkinRegistration, ContextPopupHandlersAndParentDoubleBufferedReadFromFormFiles) {
  RegisterYxSkinClasses();
  // The text's root object names TContextForm as its class, so that class is registered alongside
  // the skinned ones.
  RegisterClass(TContextForm::StaticClass());
  const char* text =
      "object Form1: TContextForm\n"
      "  Left = 100\n"
      "  Top = 100\n"
      "  Width = 300\n"
      "  Height = 200\n"
      "  BorderStyle = bsNone\n"
      "  object Panel1: TYxSkinPanel\n"
      "    Width = 300\n"
      "    Height = 200\n"
      "    OnContextPopup = AnyContextPopup\n"
      "    object Button1: TYxSkinButton\n"
      "      Left = 20\n"
      "      Top = 20\n"
      "      Width = 90\n"
      "      Height = 27\n"
      "      ParentDoubleBuffered = False\n"
      "      OnContextPopup = AnyContextPopup\n"
      "    end\n"
      "    object Label1: TYxSkinLabel\n"
      "      Left = 20\n"
      "      Top = 60\n"
      "      OnContextPopup = AnyContextPopup\n"
      "    end\n"
      "    object Image1: TYxSkinSvgImage\n"
      "      Left = 130\n"
      "      Top = 20\n"
      "      Width = 24\n"
      "      Height = 24\n"
      "      OnContextPopup = AnyContextPopup\n"
      "    end\n"
      "  end\n"
      "end\n";
  auto* f = new TContextForm(Application());
  ReadComponentFromText(text, f);
  auto* button = dynamic_cast<TYxSkinButton*>(f->FindComponent(u"Button1"));
  ASSERT_NE(button, nullptr);
  // Only Button1's block sets ParentDoubleBuffered = False; the panel, which does not set it,
  // reads as True.
  EXPECT_FALSE(button->ParentDoubleBuffered());
  EXPECT_TRUE(dynamic_cast<TYxSkinPanel*>(f->FindComponent(u"Panel1"))->ParentDoubleBuffered());
  // Each control raises the handler it was given, with the point in its own
  // client coordinates; screen point (5, 7) from the control's origin.
  for (const char16_t* name : {u"Panel1", u"Button1", u"Label1", u"Image1"}) {
    auto* c = dynamic_cast<TControl*>(f->FindComponent(name));
    ASSERT_NE(c, nullptr);
    TPoint p = c->ClientToScreen(TPoint(5, 7));
    // WM_CONTEXTMENU carries a screen point, packed by MAKELPARAM with X in the low word and Y in
    // the high word; each control must turn it back into its own client point (5, 7).
    c->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(p.X, p.Y));
  }
  // The log order follows the loop order above, one entry per control, each at 5,7.
  EXPECT_EQ(f->Log, (std::vector<std::string>{"Panel1 5,7", "Button1 5,7", "Label1 5,7", "Image1 5,7"}));
  // Written back, the bindings and the non-default value are kept.
  std::string out = WriteComponentToText(f);
  EXPECT_NE(out.find("ParentDoubleBuffered = False"), std::string::npos);
  size_t n = 0;
  // Each search restarts one character past the last match, so every occurrence of the binding is
  // counted once; four controls carry the binding, so four are expected.
  for (size_t at = out.find("OnContextPopup = AnyContextPopup"); at != std::string::npos;
       at = out.find("OnContextPopup = AnyContextPopup", at + 1))
    ++n;
  EXPECT_EQ(n, 4u);
  delete f;
}

}  // namespace
}  // namespace yx::test
