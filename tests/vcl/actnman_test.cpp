// The action manager read from a form description: four image lists, bars
// with nested items that follow their actions, linked action lists whose
// shortcuts work, the style by name, and references that go away.
#include <gtest/gtest.h>

#include "platform/vcl/actnman.h"
#include "platform/vcl/application.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/published.h"
#include "platform/vcl/stdactns.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/windowsystem.h"

namespace kyt {
namespace {

class TManagerForm : public TForm {
  KYT_PUBLISHED(TManagerForm, TForm)

 public:
  using TForm::TForm;
  // Stores the sender's name so that a test can tell that the action ran, and which one.
  void NumberExecute(TObject* Sender) { LastNumber = static_cast<TComponent*>(Sender)->Name(); }
  // These pointers stay null until the form reader fills them by name. The other three image lists
  // have no field here and are checked through the manager.
  TActionManager* ActionManager1 = nullptr;
  TActionList* alGallery = nullptr;
  TAction* PasteActn = nullptr;
  TAction* Number1 = nullptr;
  TLabel* Group1 = nullptr;
  TImageList* il16 = nullptr;
  TKytString LastNumber;
};

KYT_DEFINE_CLASS(TManagerForm)
void TManagerForm::DefinePublished(TClassBuilder<TManagerForm>& B) {
  using C = TManagerForm;
  // The strings must equal the object and handler names in the description, or the field stays
  // null and the handler cannot be found.
  B.Field(u"ActionManager1", &C::ActionManager1)
      .Field(u"alGallery", &C::alGallery)
      .Field(u"PasteActn", &C::PasteActn)
      .Field(u"Number1", &C::Number1)
      .Field(u"Group1", &C::Group1)
      .Field(u"il16", &C::il16)
      .Method(u"NumberExecute", &C::NumberExecute);
}

// Several names are used before their objects appear: the bars refer to PasteActn, and the manager
// to Number1 and alGallery further down. The reader can connect them only once those objects
// exist. The shortcuts are 16384 for Ctrl plus the key: 16470 adds 86 for 'V', 16433 adds 49 for
// '1'.
const char16_t* kDescription =
    u"object ManagerForm: TManagerForm\n"
    u"  object Group1: TLabel\n"
    u"  end\n"
    u"  object il16: TImageList\n"
    u"  end\n"
    u"  object il16d: TImageList\n"
    u"  end\n"
    u"  object il32: TImageList\n"
    u"    Height = 32\n"
    u"    Width = 32\n"
    u"  end\n"
    u"  object il32d: TImageList\n"
    u"    Height = 32\n"
    u"    Width = 32\n"
    u"  end\n"
    u"  object ActionManager1: TActionManager\n"
    u"    ActionBars = <\n"
    u"      item\n"
    u"        ActionBar = Group1\n"
    u"        Items = <\n"
    u"          item\n"
    u"            Action = PasteActn\n"
    u"            KeyTip = 'V'\n"
    u"            Items = <\n"
    u"              item\n"
    u"                Action = PasteActn\n"
    u"                Caption = 'Paste as &Special...'\n"
    u"                KeyTip = 'S'\n"
    u"              end\n"
    u"              item\n"
    u"                Caption = '-'\n"
    u"                CommandStyle = csSeparator\n"
    u"              end>\n"
    u"          end\n"
    u"          item\n"
    u"            Action = Number1\n"
    u"          end>\n"
    u"      end>\n"
    u"    LinkedActionLists = <\n"
    u"      item\n"
    u"        ActionList = alGallery\n"
    u"        Caption = 'Gallery'\n"
    u"      end>\n"
    u"    Images = il16\n"
    u"    DisabledImages = il16d\n"
    u"    LargeImages = il32\n"
    u"    LargeDisabledImages = il32d\n"
    u"    StyleName = 'Ribbon - Kyt'\n"
    u"    object PasteActn: TAction\n"
    u"      Caption = '&Paste'\n"
    u"      ImageIndex = 4\n"
    u"      ShortCut = 16470\n"
    u"    end\n"
    u"  end\n"
    u"  object alGallery: TActionList\n"
    u"    object Number1: TAction\n"
    u"      Caption = 'Number 1'\n"
    u"      ShortCut = 16433\n"
    u"      OnExecute = NumberExecute\n"
    u"    end\n"
    u"  end\n"
    u"end\n";

class ActionManager : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    // Registered before CreateForm, which needs the description to build the form.
    RegisterFormDescription(u"TManagerForm", kDescription, u"manager.kfm");
    Application->CreateForm(FForm);
    // A fatal failure in SetUp keeps the test body from running, so the tests may use FManager
    // without checking it.
    ASSERT_NE(FForm->ActionManager1, nullptr);
    FManager = FForm->ActionManager1;
  }
  void TearDown() override {
    // The registration is not tied to the form, so it has to be taken back here.
    UnregisterFormDescription(u"TManagerForm");
    FreeApplication();
  }
  TManagerForm* FForm = nullptr;
  TActionManager* FManager = nullptr;
};

TEST_F(ActionManager, ReadsBarsItemsListsImagesAndStyle) {
  EXPECT_EQ(FManager->StyleName(), u"Ribbon - Kyt");
  EXPECT_EQ(FManager->Images(), FForm->il16);
  ASSERT_NE(FManager->DisabledImages(), nullptr);
  EXPECT_EQ(FManager->DisabledImages()->Name(), u"il16d");
  ASSERT_NE(FManager->LargeImages(), nullptr);
  EXPECT_EQ(FManager->LargeImages()->Width(), 32);
  ASSERT_NE(FManager->LargeDisabledImages(), nullptr);
  EXPECT_EQ(FManager->LargeDisabledImages()->Name(), u"il32d");
  // Only PasteActn counts. Number1 belongs to the linked list, and linking does not move its
  // actions into the manager.
  EXPECT_EQ(FManager->ActionCount(), 1);
  EXPECT_EQ(FForm->PasteActn->ActionList(), FManager);

  ASSERT_EQ(FManager->ActionBars()->Count(), 1);
  TActionBarItem* bar = FManager->ActionBars()->Items(0);
  // The bar is attached to a plain label, so a bar's control need not be a toolbar.
  EXPECT_EQ(bar->ActionBar(), FForm->Group1);
  EXPECT_EQ(FManager->ActionBars()->FindActionBar(FForm->Group1), bar);
  ASSERT_EQ(bar->Items()->Count(), 2);
  TActionClientItem* paste = bar->Items()->Items(0);
  EXPECT_EQ(paste->Action(), FForm->PasteActn);
  // The description gives this item only an action and a key tip; caption and image index come
  // from the action.
  EXPECT_EQ(paste->Caption(), u"&Paste");
  EXPECT_EQ(paste->ImageIndex(), 4);
  EXPECT_EQ(paste->KeyTip(), u"V");
  ASSERT_EQ(paste->Items()->Count(), 2);
  TActionClientItem* special = paste->Items()->Items(0);
  EXPECT_EQ(special->Caption(), u"Paste as &Special...");
  EXPECT_EQ(special->ParentItem(), paste);
  // An item nested two levels deep still finds its manager, through the items above it.
  EXPECT_EQ(special->ActionManager(), FManager);
  EXPECT_EQ(paste->Items()->Items(1)->CommandStyle(), TCommandStyle::csSeparator);
  // The search goes by action, so it finds an item whose action lives in a linked list.
  EXPECT_EQ(FManager->FindItemByAction(FForm->Number1), bar->Items()->Items(1));

  ASSERT_EQ(FManager->LinkedActionLists()->Count(), 1);
  EXPECT_EQ(FManager->LinkedActionLists()->Items(0)->ActionList(), FForm->alGallery);
  EXPECT_EQ(FManager->LinkedActionLists()->Items(0)->Caption(), u"Gallery");
}

TEST_F(ActionManager, ItemsFollowTheirActionsUnlessTheyHaveTheirOwn) {
  TActionClientItem* paste = FManager->ActionBars()->Items(0)->Items()->Items(0);
  TActionClientItem* special = paste->Items()->Items(0);
  int changes = 0;
  // Attached after loading, so the counter covers only the changes made below.
  FManager->OnChange = [&](TObject*) { ++changes; };
  FForm->PasteActn->SetCaption(u"Insert");
  FForm->PasteActn->SetImageIndex(7);
  FForm->PasteActn->SetEnabled(false);
  EXPECT_EQ(paste->Caption(), u"Insert");
  EXPECT_EQ(paste->ImageIndex(), 7);
  EXPECT_FALSE(paste->Enabled());
  // Both items share PasteActn, but this one has a caption of its own from the description and
  // keeps it while its parent turns to "Insert".
  EXPECT_EQ(special->Caption(), u"Paste as &Special...");  // its own
  // Three setters were called, so at least three notices are due. The bound is a minimum because
  // one change may be announced more than once.
  EXPECT_GE(changes, 3);                                  // the bars hear of it
  FForm->PasteActn->SetVisible(false);
  EXPECT_FALSE(paste->Visible());
  // An item executes its action for its bar's control.
  TComponent* by = nullptr;
  // ActionComponent is sampled in OnUpdate, while the item is executing the action. It must name
  // the label that carries the bar, since the item itself is no control.
  FForm->Number1->SetOnUpdate([&](TObject*) { by = FForm->Number1->ActionComponent(); });
  EXPECT_TRUE(FManager->ActionBars()->Items(0)->Items()->Items(1)->Execute());
  EXPECT_EQ(FForm->LastNumber, u"Number1");
  EXPECT_EQ(by, FForm->Group1);
}

TEST_F(ActionManager, LinkedListsShortcutsStyleChangesAndReferencesThatGo) {
  FForm->Show();
  // Ctrl+1 belongs to an action in alGallery, not in the manager's own list, so the form must
  // reach lists other than the manager.
  InputKey(FForm, '1', true, {ssCtrl});
  EXPECT_EQ(FForm->LastNumber, u"Number1");
  TKytString style;
  // The name is read inside the handler, so the manager must store the new style before it
  // announces it.
  FManager->OnStyleChanged = [&](TObject*) { style = FManager->StyleName(); };
  FManager->SetStyleName(u"Ribbon - Luna");
  EXPECT_EQ(style, u"Ribbon - Luna");

  // The item is kept across the next line because it must survive its action: it loses the
  // reference, and executing it then returns false.
  TActionClientItem* number = FManager->ActionBars()->Items(0)->Items()->Items(1);
  FForm->Number1->Free();
  EXPECT_EQ(number->Action(), nullptr);
  EXPECT_FALSE(number->Execute());
  // Here the label, the linked list and the image list are freed in turn. Each time the entry that
  // named the object stays in place and only its reference becomes null.
  FForm->Group1->Free();
  EXPECT_EQ(FManager->ActionBars()->Items(0)->ActionBar(), nullptr);
  FForm->alGallery->Free();
  EXPECT_EQ(FManager->LinkedActionLists()->Items(0)->ActionList(), nullptr);
  FForm->il16->Free();
  EXPECT_EQ(FManager->Images(), nullptr);
  // The manager goes before its action's other clients.
  TButton* b = TComponent::Create<TButton>(FForm);
  b->SetParent(FForm);
  b->SetAction(FForm->PasteActn);
  // PasteActn was read inside the manager but is not freed with it: it loses its list and stays
  // linked to the button.
  FManager->Free();
  EXPECT_EQ(FForm->PasteActn->ActionList(), nullptr);
  EXPECT_EQ(b->Action(), FForm->PasteActn);
}

}  // namespace
}  // namespace kyt
