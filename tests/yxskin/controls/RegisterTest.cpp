// One call makes every skinned component readable from a form file.
#include <gtest/gtest.h>

#include "platform/vcl/Streaming.h"
#include "tests/yxskin/controls/ControlsTestSupport.h"
#include "yxskin/controls/uYxSkinButton.h"
#include "yxskin/controls/uYxSkinPanel.h"
#include "yxskin/forms/uYxSkinReg.h"
#include "yxskin/svg/uYxSkinSvgImage.h"

namespace yx::test {
namespace {

class SkinRegistration : public SkinControlTest {};

TEST_F(SkinRegistration, EveryComponentClassIsKnownByName) {
  RegisterYxSkinClasses();
  RegisterYxSkinClasses();  // a second call changes nothing
  for (const char* name :
       {"TYxSkinPanel", "TYxSkinBorderPanel", "TYxSkinLabel", "TYxSkinCalloutPanel", "TYxSkinButton",
        "TYxSkinToolButton", "TYxSkinImageButton", "TYxSkinAnimateButton", "TYxURLButton", "TYxSkinColorButton",
        "TYxSkinCornerButton", "TYxSkinLine", "TYxSkinShape", "TYxSkinCircleShape", "TYxSkinCircleMarker",
        "TYxSkinSvgImage", "TYxSkinSvgAnimate", "TYxSkinImageList", "TYxSkinSvgImageList"}) {
    EXPECT_NE(GetClass(name), nullptr) << name;
  }
}

TEST_F(SkinRegistration, AFormFileWithSkinnedControlsReads) {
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
  ReadComponentFromText(text, f);
  auto* button = dynamic_cast<TYxSkinButton*>(f->FindComponent(u"Button1"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Caption(), u"OK");
  EXPECT_EQ(button->Parent(), f->FindComponent(u"Panel1"));
  EXPECT_NE(dynamic_cast<TYxSkinSvgImage*>(f->FindComponent(u"Image1")), nullptr);
}

}  // namespace
}  // namespace yx::test
