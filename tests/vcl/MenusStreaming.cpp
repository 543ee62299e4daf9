// Main menus with nested items, popup menus and action lists in form files
// (text and binary forms).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Streaming.h"

namespace yx {
namespace {

// Form class the menu tests read into; its published fields and methods let the reader bind the
// component and handler names in the form text to C++ members.
class TMenuTestForm : public TComponent {
  YX_CLASS(TMenuTestForm, TComponent)
 public:
  explicit TMenuTestForm(TComponent* AOwner) : TComponent(AOwner) {}
  // Registers each field and method under the name the form text uses; Save1, N1, View1, actSave
  // and Copy1 have no field here and are reached through the menu and action trees instead.
  static void Publish(TPublisher<TMenuTestForm>& P) {
    P.Field("MainMenu1", &TMenuTestForm::MainMenu1);
    P.Field("File1", &TMenuTestForm::File1);
    P.Field("Open1", &TMenuTestForm::Open1);
    P.Field("Exit1", &TMenuTestForm::Exit1);
    P.Field("ActionList1", &TMenuTestForm::ActionList1);
    P.Field("actOpen", &TMenuTestForm::actOpen);
    P.Field("PopupMenu1", &TMenuTestForm::PopupMenu1);
    P.Method("OpenExecute", &TMenuTestForm::OpenExecute);
    P.Method("ExitClick", &TMenuTestForm::ExitClick);
    P.Method("PopupMenu1Popup", &TMenuTestForm::PopupMenu1Popup);
  }
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem* File1 = nullptr;
  TMenuItem* Open1 = nullptr;
  TMenuItem* Exit1 = nullptr;
  TActionList* ActionList1 = nullptr;
  TAction* actOpen = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  // Records each handler call in order, so a test can check which handlers ran and for which
  // sender.
  std::vector<std::string> Log;
  // Sender is cast to TComponent unchecked; when Open1 runs its action, the sender is the action,
  // so the entry reads "open by actOpen".
  void OpenExecute(TObject* Sender) {
    Log.push_back("open by " + Utf16ToUtf8(static_cast<TComponent*>(Sender)->Name()));
  }
  void ExitClick(TObject* Sender) {
    Log.push_back("exit by " + Utf16ToUtf8(static_cast<TComponent*>(Sender)->Name()));
  }
  void PopupMenu1Popup(TObject*) { Log.push_back("popup"); }
};

// Used both as input and as the exact expected output of the writer, so its property order,
// indentation and quoting must match what the writer emits, byte for byte.
const char* const kFormText =
    "object MenuForm: TMenuTestForm\n"
    "  object ActionList1: TActionList\n"
    "    object actOpen: TAction\n"
    "      Category = 'File'\n"
    "      Caption = '&Open...'\n"
    "      Hint = 'Opens a file'\n"
    "      ShortCut = 16463\n"
    "      OnExecute = OpenExecute\n"
    "    end\n"
    "    object actSave: TAction\n"
    "      Caption = '&Save'\n"
    "      Enabled = False\n"
    "    end\n"
    "  end\n"
    "  object MainMenu1: TMainMenu\n"
    "    AutoHotkeys = maManual\n"
    "    object File1: TMenuItem\n"
    "      Caption = '&File'\n"
    "      object Open1: TMenuItem\n"
    "        Action = actOpen\n"
    "      end\n"
    "      object Save1: TMenuItem\n"
    "        Action = actSave\n"
    "        Caption = 'Save &now'\n"
    "      end\n"
    "      object N1: TMenuItem\n"
    "        Caption = '-'\n"
    "      end\n"
    "      object View1: TMenuItem\n"
    "        Caption = '&View'\n"
    "        object Large1: TMenuItem\n"
    "          Caption = '&Large'\n"
    "          GroupIndex = 1\n"
    "          RadioItem = True\n"
    "        end\n"
    "        object Small1: TMenuItem\n"
    "          Caption = '&Small'\n"
    "          Checked = True\n"
    "          GroupIndex = 1\n"
    "          RadioItem = True\n"
    "        end\n"
    "      end\n"
    "      object Exit1: TMenuItem\n"
    "        Caption = 'E&xit'\n"
    "        ShortCut = 32856\n"
    "        OnClick = ExitClick\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "  object PopupMenu1: TPopupMenu\n"
    "    AutoPopup = False\n"
    "    OnPopup = PopupMenu1Popup\n"
    "    object Copy1: TMenuItem\n"
    "      Caption = '&Copy'\n"
    "      ImageIndex = 3\n"
    "    end\n"
    "  end\n"
    "end\n";

class MenusStreaming : public ::testing::Test {
 protected:
  // Classes are registered before any read, so the class names in the form text resolve.
  void SetUp() override {
    RegisterMenuClasses();
    RegisterActionClasses();
  }
};

// Checks every part of a form read from kFormText and then fires the bound handlers; the text,
// binary and built-in tests all rely on it to prove the same shape.
void ExpectFormShape(TMenuTestForm& F) {
  ASSERT_NE(F.MainMenu1, nullptr);
  ASSERT_NE(F.File1, nullptr);
  ASSERT_NE(F.ActionList1, nullptr);
  ASSERT_NE(F.actOpen, nullptr);
  ASSERT_NE(F.PopupMenu1, nullptr);
  TMenuItem* root = F.MainMenu1->Items();
  // The root item holds only File1, and File1 holds Open1, Save1, N1, View1 and Exit1 in stream
  // order, so indexes 1, 2 and 3 below are Save1, N1 and View1.
  ASSERT_EQ(root->Count(), 1);
  EXPECT_EQ(root->Items(0), F.File1);
  ASSERT_EQ(F.File1->Count(), 5);
  EXPECT_EQ(F.File1->Items(0), F.Open1);
  // N1's caption '-' makes it a separator line.
  EXPECT_TRUE(F.File1->Items(2)->IsLine());
  TMenuItem* view = F.File1->Items(3);
  ASSERT_EQ(view->Count(), 2);
  // Small1 is stored Checked and Large1 is not, so the radio group reads back with only the second
  // item checked.
  EXPECT_FALSE(view->Items(0)->Checked());
  EXPECT_TRUE(view->Items(1)->Checked());
  // A grandchild item must reach the main menu itself, not just its parent item.
  EXPECT_EQ(view->Items(1)->GetParentMenu(), F.MainMenu1);
  // Items are owned by the form, like every component of the file.
  EXPECT_EQ(view->Items(1)->Owner(), &F);
  EXPECT_EQ(F.MainMenu1->AutoHotkeys(), maManual);

  // Open1 follows its action.
  EXPECT_EQ(F.Open1->Action(), F.actOpen);
  EXPECT_EQ(F.Open1->Caption(), u"&Open...");
  EXPECT_EQ(F.Open1->Hint(), u"Opens a file");
  // actOpen's stored ShortCut must read back as Ctrl+O and pass through the action link to the
  // item.
  EXPECT_EQ(F.Open1->ShortCut(), TShortCut(scCtrl | 'O'));
  // Save1 kept the caption stored for it, and took the rest from its action.
  TMenuItem* save = F.File1->Items(1);
  EXPECT_EQ(save->Caption(), u"Save &now");
  // Save1 stores no Enabled of its own; the False comes from actSave.
  EXPECT_FALSE(save->Enabled());

  // Both actions belong to the list in stream order, although the form owns them.
  ASSERT_EQ(F.ActionList1->ActionCount(), 2);
  EXPECT_EQ(F.ActionList1->Actions(0), F.actOpen);
  EXPECT_EQ(F.actOpen->Category(), u"File");
  EXPECT_EQ(F.actOpen->ActionList(), F.ActionList1);

  ASSERT_EQ(F.PopupMenu1->Items()->Count(), 1);
  EXPECT_EQ(F.PopupMenu1->Items()->Items(0)->ImageIndex(), 3);
  EXPECT_FALSE(F.PopupMenu1->AutoPopup());
  // Creating a popup menu adds it to the global PopupList.
  EXPECT_GE(PopupList->IndexOf(F.PopupMenu1), 0);

  // The bound handlers work through the tree.
  F.Log.clear();
  // Each item has a command number; dispatching Open1's number runs actOpen's OnExecute with the
  // action as sender, and Exit1's number runs its own OnClick.
  EXPECT_TRUE(F.MainMenu1->DispatchCommand(F.Open1->Command()));
  EXPECT_TRUE(F.MainMenu1->DispatchCommand(F.Exit1->Command()));
  // Popup fires OnPopup even though AutoPopup is False.
  F.PopupMenu1->Popup(0, 0);
  EXPECT_EQ(F.Log, (std::vector<std::string>{"open by actOpen", "exit by Exit1", "popup"}));
}

// Reading and then writing must give kFormText unchanged, which also shows that values taken from
// actions are not written back.
TEST_F(MenusStreaming, TextFormReadsAndWritesBackExactly) {
  TMenuTestForm form(nullptr);
  ReadComponentFromText(kFormText, &form);
  ExpectFormShape(form);
  EXPECT_EQ(WriteComponentToText(&form), kFormText);
}

// Text to form, form to binary, binary to a second form; the copy must pass the same checks and
// write the same text.
TEST_F(MenusStreaming, BinaryFormRoundTrips) {
  TMenuTestForm form(nullptr);
  ReadComponentFromText(kFormText, &form);
  TMemoryStream bin;
  WriteComponent(bin, &form);
  // Writing leaves the position at the end, so the stream is rewound before reading and again
  // before converting.
  bin.SetPosition(0);
  TMenuTestForm copy(nullptr);
  ReadComponent(bin, &copy);
  ExpectFormShape(copy);
  EXPECT_EQ(WriteComponentToText(&copy), kFormText);

  // And the binary form converts to the same text.
  bin.SetPosition(0);
  TStringStream text;
  // Converting the binary stream directly, with no component made, must also reproduce kFormText.
  ObjectBinaryToText(bin, text);
  EXPECT_EQ(text.Utf8String(), kFormText);
}

// The calls below create the objects in the order kFormText lists them, and the written text must
// match that file exactly.
TEST_F(MenusStreaming, BuiltInCodeWritesWhatTheFileSays) {
  // The same tree made in code (with its event names) writes the same text.
  TMenuTestForm form(nullptr);
  form.SetName(u"MenuForm");
  auto* list = new TActionList(&form);
  list->SetName(u"ActionList1");
  auto* open = new TAction(&form);
  open->SetName(u"actOpen");
  // The written text nests actOpen under ActionList1 even though the form owns it, so
  // SetActionList is what places it there.
  open->SetActionList(list);
  open->SetCategory(u"File");
  open->SetCaption(u"&Open...");
  open->SetHint(u"Opens a file");
  open->SetShortCut(TShortCut(scCtrl | 'O'));
  open->SetOnExecute([&form](TObject* S) { form.OpenExecute(S); });
  // A lambda handler has no name the writer could use, so the name to write for OnExecute is set
  // on its own.
  open->SetEventName("OnExecute", u"OpenExecute");
  auto* saveAct = new TAction(&form);
  saveAct->SetName(u"actSave");
  saveAct->SetActionList(list);
  saveAct->SetCaption(u"&Save");
  saveAct->SetEnabled(false);

  auto* menu = new TMainMenu(&form);
  menu->SetName(u"MainMenu1");
  menu->SetAutoHotkeys(maManual);
  // Creates an item owned by the form and appends it to Parent, so parents and child order follow
  // the order of the calls.
  auto item = [&](const char16_t* Name, const char16_t* Caption, TMenuItem* Parent) {
    auto* i = new TMenuItem(&form);
    i->SetName(Name);
    i->SetCaption(Caption);
    Parent->Add(i);
    return i;
  };
  TMenuItem* file = item(u"File1", u"&File", menu->Items());
  // An empty caption leaves the caption to the action, so no Caption line is written for Open1.
  TMenuItem* open1 = item(u"Open1", u"", file);
  open1->SetAction(open);
  TMenuItem* save1 = item(u"Save1", u"", file);
  save1->SetAction(saveAct);
  // Set after SetAction, so this caption replaces the action's '&Save' and is written, while
  // Enabled still comes from actSave.
  save1->SetCaption(u"Save &now");  // its own caption from now on
  item(u"N1", u"-", file);
  TMenuItem* view = item(u"View1", u"&View", file);
  for (const char16_t* n : {u"Large1", u"Small1"}) {
    // n is compared as a std::u16string because comparing the raw pointers would not compare the
    // characters.
    TMenuItem* r = item(n, n == std::u16string(u"Large1") ? u"&Large" : u"&Small", view);
    r->SetGroupIndex(1);
    r->SetRadioItem(true);
    r->SetChecked(true);  // the second one turns the first off
  }
  TMenuItem* exit = item(u"Exit1", u"E&xit", file);
  // For the text to match, TextToShortCut(u"Alt+X") must give the number stored for Exit1.
  exit->SetShortCut(TextToShortCut(u"Alt+X"));
  exit->SetOnClick([&form](TObject* S) { form.ExitClick(S); });
  exit->SetEventName("OnClick", u"ExitClick");
  auto* popup = new TPopupMenu(&form);
  popup->SetName(u"PopupMenu1");
  popup->SetAutoPopup(false);
  // OnPopup is a plain field assigned directly; the name the writer uses for it is set on the next
  // line.
  popup->OnPopup = [&form](TObject* S) { form.PopupMenu1Popup(S); };
  popup->SetEventName("OnPopup", u"PopupMenu1Popup");
  TMenuItem* copy = item(u"Copy1", u"&Copy", popup->Items());
  copy->SetImageIndex(3);
  EXPECT_EQ(WriteComponentToText(&form), kFormText);
}

// Checks which properties of an action-linked item count as stored, and that a changed one is
// written.
TEST_F(MenusStreaming, AnItemThatLeavesItsActionValuesStoresThem) {
  TMenuTestForm form(nullptr);
  ReadComponentFromText(kFormText, &form);
  // A linked caption is not stored; once the item has its own, it is.
  EXPECT_FALSE(IsStoredProp(form.Open1, "Caption"));
  // OnClick is neither set in the text nor stored while the item follows actOpen.
  EXPECT_FALSE(IsStoredProp(form.Open1, "OnClick"));
  form.Open1->SetCaption(u"Open &it");
  EXPECT_TRUE(IsStoredProp(form.Open1, "Caption"));
  // Changing the caption makes only the caption the item's own; the shortcut still follows the
  // action.
  EXPECT_FALSE(IsStoredProp(form.Open1, "ShortCut"));
  std::string text = WriteComponentToText(&form);
  // In the written block, the Action line must come first, followed by the new caption.
  EXPECT_NE(text.find("      object Open1: TMenuItem\n"
                      "        Action = actOpen\n"
                      "        Caption = 'Open &it'\n"
                      "      end\n"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace yx

namespace yx {
namespace {

// Menus take their pictures from image lists: the menu's Images, or the
// SubMenuImages of the nearest parent item that has a list.
class MenusImages : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterMenuClasses();
    RegisterClass<TImageList>();
  }
};

TEST_F(MenusImages, ItemsFindTheListOfTheNearestParentThenTheMenu) {
  TComponent owner(nullptr);
  auto* big = new TImageList(&owner);
  auto* small = new TImageList(&owner);
  auto* menu = new TPopupMenu(&owner);
  auto* file = new TMenuItem(&owner);
  auto* recent = new TMenuItem(&owner);
  auto* doc = new TMenuItem(&owner);
  menu->Items()->Add(file);
  file->Add(recent);
  recent->Add(doc);
  // With no list set anywhere, every lookup gives nullptr.
  EXPECT_EQ(file->GetImageList(), nullptr);
  EXPECT_EQ(menu->Items()->GetImageList(), nullptr) << "the root item has no picture of its own";
  menu->SetImages(big);
  EXPECT_EQ(file->GetImageList(), big);
  EXPECT_EQ(doc->GetImageList(), big);
  // File1's SubMenuImages serves its children, not File1 itself, which still uses the menu's list.
  file->SetSubMenuImages(small);
  EXPECT_EQ(file->GetImageList(), big);
  EXPECT_EQ(recent->GetImageList(), small);
  EXPECT_EQ(doc->GetImageList(), small) << "the nearest parent with a list wins";
  // Freeing a list clears every reference to it.
  delete small;
  EXPECT_EQ(file->SubMenuImages(), nullptr);
  EXPECT_EQ(doc->GetImageList(), big);
  // With both lists gone, the lookup has nothing left and gives nullptr.
  delete big;
  EXPECT_EQ(menu->Images(), nullptr);
  EXPECT_EQ(doc->GetImageList(), nullptr);
}

// Counts OnChange calls: setting a list on the menu or on one of its items, and resizing a list in
// use, each report one change with Rebuild true.
TEST_F(MenusImages, AChangedListRebuildsTheMenu) {
  TComponent owner(nullptr);
  auto* list = new TImageList(&owner);
  auto* other = new TImageList(&owner);
  auto* menu = new TMainMenu(&owner);
  auto* item = new TMenuItem(&owner);
  menu->Items()->Add(item);
  std::vector<bool> rebuilds;
  menu->OnChange = [&](TObject*, TMenuItem*, bool Rebuild) { rebuilds.push_back(Rebuild); };
  // Setting Images is itself one change.
  menu->SetImages(list);
  ASSERT_EQ(rebuilds, std::vector<bool>{true});
  list->SetSize(24, 24);
  EXPECT_EQ(rebuilds.size(), 2u);
  other->SetSize(32, 32);
  EXPECT_EQ(rebuilds.size(), 2u) << "a list the menu does not use says nothing to it";
  // The item's own list now counts as in use: one change for setting it and one for resizing it.
  item->SetSubMenuImages(other);
  EXPECT_EQ(rebuilds.size(), 3u);
  other->SetSize(16, 16);
  EXPECT_EQ(rebuilds.size(), 4u);
  // Clearing Images is the fifth change; after it, resizing the old list reports nothing.
  menu->SetImages(nullptr);
  list->SetSize(16, 16);
  EXPECT_EQ(rebuilds.size(), 5u) << "only the SetImages(nullptr) itself";
}

// Images and SubMenuImages are written as component names and resolve to the owner's lists when
// read.
TEST_F(MenusImages, ListReferencesStreamByName) {
  const char* const text =
      "object Owner1: TComponent\n"
      "  object Images16: TImageList\n"
      "  end\n"
      "  object Images24: TImageList\n"
      "    Height = 24\n"
      "    Width = 24\n"
      "  end\n"
      "  object PopupMenu1: TPopupMenu\n"
      "    Images = Images16\n"
      "    object Tools1: TMenuItem\n"
      "      Caption = '&Tools'\n"
      "      SubMenuImages = Images24\n"
      "      object Run1: TMenuItem\n"
      "        Caption = '&Run'\n"
      "        ImageIndex = 2\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "end\n";
  TComponent owner(nullptr);
  ReadComponentFromText(text, &owner);
  auto* menu = static_cast<TPopupMenu*>(owner.FindComponent(u"PopupMenu1"));
  auto* run = static_cast<TMenuItem*>(owner.FindComponent(u"Run1"));
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(menu->Images(), owner.FindComponent(u"Images16"));
  // Run1 has no list of its own, so it takes Images24 from Tools1's SubMenuImages rather than the
  // menu's Images16.
  EXPECT_EQ(run->GetImageList(), owner.FindComponent(u"Images24"));
  // Writing back must reproduce the text, list names included.
  EXPECT_EQ(WriteComponentToText(&owner), text);
}

}  // namespace
}  // namespace yx
