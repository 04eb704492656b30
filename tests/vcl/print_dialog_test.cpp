// The print dialogs: with no printer they say so and only cancel; with
// printers the choice of printer, copies, collate and page range (checked
// before OK), and the printer setup's paper and orientation.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "platform/vcl/application.h"
#include "platform/vcl/dialog_list.h"
#include "platform/vcl/dialogs_print.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/windowsystem.h"
#include "tests/vcl/dialog_input.h"

namespace kyt {
namespace {

using namespace testing_dialogs;

// Sets the field that mnemonic Alt+Letter focuses to Text.
void Field(TCustomForm* F, Word Letter, const TKytString& Text) {
  Key(F, Letter, {ssAlt});
  Key(F, 'A', {ssCtrl});
  Type(F, Text);
}
std::vector<TKytString> Texts(TWinControl* W) {
  std::vector<TKytString> out;
  for (Integer i = 0; i < W->ControlCount(); ++i) {
    out.push_back(W->Controls(i)->Caption());
    if (auto* w = dynamic_cast<TWinControl*>(W->Controls(i))) {
      std::vector<TKytString> inner = Texts(w);
      out.insert(out.end(), inner.begin(), inner.end());
    }
  }
  return out;
}
bool Shows(TWinControl* W, const TKytString& Text) {
  std::vector<TKytString> t = Texts(W);
  return std::find(t.begin(), t.end(), Text) != t.end();
}

class PrintDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->CreateForm(FMain);
    FMain->Show();
  }
  void TearDown() override { FreeApplication(); }
  void Then(std::function<void(TCustomForm*)> S) { FSteps.Then(std::move(S)); }
  TForm* FMain = nullptr;
  TModalSteps FSteps;
};

TEST_F(PrintDialogTest, WithoutPrintersTheDialogSaysSoAndOnlyCancels) {
  auto* dlg = TComponent::Create<TPrintDialog>(FMain);
  dlg->SetPrinters({});
  bool said = false, okEnabled = true;
  Then([&](TCustomForm* d) {
    EXPECT_EQ(d->Caption(), u"Print");
    said = Shows(d, u"No printers are installed.");
    for (Integer i = 0; i < d->ControlCount(); ++i)
      if (d->Controls(i)->Caption() == u"OK") okEnabled = d->Controls(i)->Enabled();
    EXPECT_EQ(d->ActiveControl()->Caption(), u"Cancel");
    Key(d, 'N', {ssAlt});  // to the (empty) printer list
    Key(d, VK_RETURN);     // Enter: the default OK, which cannot be pressed
  });
  Then([&](TCustomForm* d) { Key(d, VK_ESCAPE); });
  EXPECT_FALSE(dlg->Execute());
  EXPECT_TRUE(said);
  EXPECT_FALSE(okEnabled);
  EXPECT_TRUE(FSteps.Done());
}

TEST_F(PrintDialogTest, PrinterCopiesCollateAndPageRange) {
  auto* dlg = TComponent::Create<TPrintDialog>(FMain);
  dlg->SetPrinters({{u"Office", u"Second floor", true}, {u"Lab", u"", false}});
  dlg->SetOptions({poPageNums});
  dlg->SetMinPage(1);
  dlg->SetMaxPage(10);
  std::vector<TKytString> messages;
  auto answer = [&](TCustomForm* box) {
    for (const TKytString& t : MessageTexts(box)) messages.push_back(t);
    Key(box, VK_RETURN);
  };
  Then([&](TCustomForm* d) {
    EXPECT_TRUE(Shows(d, u"Second floor"));
    Key(d, VK_DOWN);  // the list has the focus: the second printer
    Field(d, 'C', u"0");
    Key(d, VK_RETURN);
  });
  Then(answer);  // copies must be 1 or more
  Then([&](TCustomForm* d) {
    Field(d, 'C', u"3");
    Key(d, 'O', {ssAlt});  // collate
    Key(d, 'G', {ssAlt});  // pages
    Field(d, 'F', u"4");
    Field(d, 'T', u"12");
    Key(d, VK_RETURN);
  });
  Then(answer);  // beyond the last page
  Then([&](TCustomForm* d) {
    Field(d, 'T', u"6");
    Key(d, VK_RETURN);
  });
  ASSERT_TRUE(dlg->Execute());
  EXPECT_EQ(messages, (std::vector<TKytString>{u"The number of copies must be between 1 and 9999.",
                                               u"The page range must lie between 1 and 10."}));
  EXPECT_EQ(dlg->PrinterName(), u"Lab");
  EXPECT_EQ(dlg->Copies(), 3);
  EXPECT_TRUE(dlg->Collate());
  EXPECT_EQ(dlg->PrintRange(), prPageNums);
  EXPECT_EQ(dlg->FromPage(), 4);
  EXPECT_EQ(dlg->ToPage(), 6);
}

TEST_F(PrintDialogTest, SetupChoosesPaperAndOrientation) {
  auto* dlg = TComponent::Create<TPrinterSetupDialog>(FMain);
  dlg->SetPrinters({{u"Office", u"", true}});
  Then([&](TCustomForm* d) {
    EXPECT_EQ(d->Caption(), u"Print Setup");
    Key(d, 'Z', {ssAlt});  // the paper sizes
    Key(d, VK_DOWN);
    Key(d, VK_DOWN);       // A4, A5, Letter
    Key(d, 'A', {ssAlt});  // landscape
    Key(d, VK_RETURN);
  });
  ASSERT_TRUE(dlg->Execute());
  EXPECT_EQ(dlg->PaperName(), u"Letter");
  EXPECT_EQ(dlg->Orientation(), poLandscape);
  EXPECT_EQ(dlg->PrinterName(), u"Office");
  // The system's printers: whatever the print service knows, never a crash.
  for (const TPrinterInfo& p : SystemPrinters()) EXPECT_FALSE(p.Name.empty());
}

}  // namespace
}  // namespace kyt
