// The open and save dialogs on a temporary folder tree: navigation, the
// filter, a name typed, names that are not UTF-8, a folder that cannot be
// read, the overwrite prompt, and a large folder read in parts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/rtl/strings.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/combobox.h"
#include "platform/vcl/dialog_list.h"
#include "platform/vcl/dialogs_file.h"
#include "platform/vcl/stdactns.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/windowsystem.h"
#include "tests/vcl/dialog_input.h"

namespace kyt {
namespace {

namespace fs = std::filesystem;

using namespace testing_dialogs;

// Creates or empties the file P and fills it with Bytes letters x. The stream is a temporary, so
// the file is flushed and closed before Touch returns and a dialog can list it at once.
void Touch(const fs::path& P, size_t Bytes = 0) { std::ofstream(P) << std::string(Bytes, 'x'); }

// Builds a small folder tree and drives the dialogs through queued steps. A test queues its steps
// first and then calls Execute, whose modal loop runs them, so a step may capture locals of the
// test by reference. Steps mostly store what they see, and the test compares it after Execute
// returns.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time apart. Remains of
    // an earlier process with the same id are removed before the tree is built.
    FRoot = fs::temp_directory_path() / ("kyt_files_" + std::to_string(::getpid()));
    fs::remove_all(FRoot);
    fs::create_directories(FRoot / "docs");
    Touch(FRoot / "docs" / "a.txt");
    Touch(FRoot / "docs" / "b.log");
    Touch(FRoot / "notes.txt", 2000);
    Touch(FRoot / "image.png");
    Touch(FRoot / ".hidden.txt");
    Touch(FRoot / "Grüße.txt");
    // The byte 0xFF occurs in no valid UTF-8 text, so this name cannot be converted like the
    // others. The dot ends the hex escape.
    Touch(FRoot / "bad\xff.txt");
    Application->CreateForm(FMain);
    FMain->Show();
  }
  void TearDown() override {
    // The forms and dialogs go before the folder they may be showing.
    FreeApplication();
    fs::permissions(FRoot, fs::perms::owner_all);
    std::error_code ec;
    // With ec passed, a file that cannot be removed does not throw out of TearDown.
    fs::remove_all(FRoot, ec);
  }
  // The names the file list shows now.
  static std::vector<TKytString> Names(TCustomForm* D) {
    // Takes the first list found depth first, so the dialog must hold one. The names are the texts
    // of column 0, with folders in brackets.
    TDialogList* l = All<TDialogList>(D)[0];
    std::vector<TKytString> out;
    for (Integer i = 0; i < l->Count(); ++i) out.push_back(l->OnText(i, 0));
    return out;
  }
  // Both edits are found by their place in the dialog: the path comes first, the name second. An
  // edit added before them would shift these indexes.
  static TEdit* NameEdit(TCustomForm* D) { return All<TEdit>(D)[1]; }
  static TEdit* PathEdit(TCustomForm* D) { return All<TEdit>(D)[0]; }
  // Selecting everything first makes the typed name replace the old one. If Enter opens a message
  // box, its modal loop runs inside this call and takes the next queued step, so this returns
  // after the box has been answered.
  static void Enter(TCustomForm* D, const TKytString& Name) {
    NameEdit(D)->SetFocus();
    NameEdit(D)->SelectAll();
    Type(D, Name);
    Key(D, VK_RETURN);
  }
  TKytString Root() const { return Utf8ToKyt(FRoot.string()); }
  void Then(std::function<void(TCustomForm*)> S) { FSteps.Then(std::move(S)); }
  // Message boxes seen (their text), each answered with Key.
  void Answer(Word K) {
    // K is captured by value because the step runs long after Answer has returned. The texts are
    // read before the key, which closes the box.
    Then([this, K](TCustomForm* box) {
      for (const TKytString& t : MessageTexts(box)) FMessages.push_back(t);
      Key(box, K);
    });
  }

  fs::path FRoot;
  TForm* FMain = nullptr;
  // Its constructor installs the modal driver, so the driver is in place before SetUp runs. Steps
  // run in the order queued, whichever loop is innermost, so an Answer must stand right after the
  // step that opens its box.
  TModalSteps FSteps;
  std::vector<TKytString> FMessages;
};

TEST_F(FileDialogTest, NavigationFilterAndATypedName) {
  auto* dlg = TComponent::Create<TOpenDialog>(FMain);
  dlg->SetInitialDir(Root());
  // Pairs of a caption and a mask, separated by bars. The first pair is in force when the dialog
  // opens.
  dlg->SetFilter(u"Text files (*.txt)|*.txt|All files|*");
  std::vector<TKytString> atStart, allFiles, inDocs, backUp;
  TKytString path;
  Then([&](TCustomForm* d) {
    EXPECT_EQ(d->Caption(), u"Open");
    atStart = Names(d);
    path = PathEdit(d)->Text();
    All<TComboBox>(d)[0]->SetFocus();  // files of type: All files
    Key(d, VK_DOWN);
    allFiles = Names(d);
    // Goes back to the text filter, which the next step relies on when it looks into docs.
    Key(d, VK_UP);
  });
  Then([&](TCustomForm* d) {
    Enter(d, u"docs");  // a folder's name enters it
    inDocs = Names(d);
    All<TButton>(d)[0]->SetFocus();  // Up
    Key(d, VK_SPACE);
    backUp = Names(d);
  });
  // A file's name closes the dialog, unlike the folder's name in the step before, so Execute
  // returns true.
  Then([&](TCustomForm* d) { Enter(d, u"notes.txt"); });
  ASSERT_TRUE(dlg->Execute());
  EXPECT_EQ(path, Root());
  const std::vector<TKytString> txt{u"[docs]", u"bad\\xFF.txt", u"Grüße.txt", u"notes.txt"};
  EXPECT_EQ(atStart, txt);  // folders first, then by name without case; no hidden file
  EXPECT_EQ(allFiles, (std::vector<TKytString>{u"[docs]", u"bad\\xFF.txt", u"Grüße.txt", u"image.png", u"notes.txt"}));
  // The filter still applies inside the folder: b.log is left out.
  EXPECT_EQ(inDocs, std::vector<TKytString>{u"a.txt"});
  EXPECT_EQ(backUp, txt);
  EXPECT_EQ(dlg->FileName(), Root() + u"/notes.txt");
  // The index counts from 1: Down made it 2 and Up brought it back.
  EXPECT_EQ(dlg->FilterIndex(), 1);
}

// Such a name has two forms: the one shown, where a bad byte is written as \xFF, and the raw one
// with the bytes of the file system, which is what opens the file.
TEST_F(FileDialogTest, NamesThatAreNotUtf8OpenWithTheirBytes) {
  auto* dlg = TComponent::Create<TOpenDialog>(FMain);
  dlg->SetInitialDir(Root());
  Then([&](TCustomForm* d) {
    TDialogList* files = All<TDialogList>(d)[0];
    files->SetFocus();
    Key(d, VK_DOWN);  // the folder
    Key(d, VK_DOWN);  // the first file
    EXPECT_EQ(NameEdit(d)->Text(), u"bad\\xFF.txt");
    Key(d, VK_RETURN);
  });
  ASSERT_TRUE(dlg->Execute());
  EXPECT_EQ(dlg->RawFileName(), (FRoot / "bad\xff.txt").string());
  EXPECT_EQ(dlg->FileName(), Root() + u"/bad\\xFF.txt");
  // C3 A9 is a complete é and stays. E2 82 begins a sequence of three bytes whose last is absent,
  // so both bytes are written out.
  EXPECT_EQ(DisplayFileName("ok-\xc3\xa9-\xe2\x82"), u"ok-é-\\xE2\\x82");
  // C0 AF would spell a slash in two bytes, where UTF-8 allows just the one-byte form.
  EXPECT_EQ(DisplayFileName("\xc0\xaf"), u"\\xC0\\xAF");  // an overlong form is not valid
}

TEST_F(FileDialogTest, AFolderThatCannotBeReadIsReportedAndTheListStays) {
  const bool root = ::geteuid() == 0;  // permissions do not stop the superuser
  // Made for the superuser too, although the path typed is then another one, so the row count
  // checked at the end is the same in both cases.
  fs::create_directories(FRoot / "locked");
  fs::permissions(FRoot / "locked", fs::perms::none);
  const TKytString target = root ? Root() + u"/missing" : Root() + u"/locked";
  auto* dlg = TComponent::Create<TOpenDialog>(FMain);
  dlg->SetInitialDir(Root());
  std::vector<TKytString> after;
  TKytString pathAfter;
  Then([&](TCustomForm* d) {
    PathEdit(d)->SetFocus();
    PathEdit(d)->SelectAll();
    Type(d, target);
    // The box's loop runs the Answer queued below while this step is still waiting in Key.
    Key(d, VK_RETURN);  // the message box opens
  });
  Answer(VK_RETURN);
  Then([&](TCustomForm* d) {
    after = Names(d);
    pathAfter = PathEdit(d)->Text();
    Key(d, VK_ESCAPE);
  });
  EXPECT_FALSE(dlg->Execute());
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_TRUE(FMessages[0].starts_with(target + u" is not accessible.")) << KytToUtf8(FMessages[0]);
  EXPECT_EQ(pathAfter, Root());
  // The six rows are [docs], [locked], the bad name, Grüße.txt, image.png and notes.txt.
  EXPECT_EQ(after.size(), 6u);  // the folder shown before, with [locked]
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndAddsTheDefaultExtension) {
  // The dialog is reached through its action, so the test also covers OnAccept, which counts the
  // accepted runs.
  auto* action = TComponent::Create<TFileSaveAs>(FMain);
  TSaveDialog* dlg = action->Dialog();
  dlg->SetInitialDir(Root());
  dlg->SetDefaultExt(u"txt");
  Integer accepted = 0;
  action->SetOnAccept([&](TObject*) { ++accepted; });
  Then([&](TCustomForm* d) {
    EXPECT_EQ(d->Caption(), u"Save As");
    Enter(d, u"notes.txt");
  });
  Answer(VK_ESCAPE);  // No: the dialog stays open
  Then([&](TCustomForm* d) {
    EXPECT_TRUE(d->Visible());
    // The name edit still holds notes.txt, so Enter alone asks the same question a second time.
    Key(d, VK_RETURN);
  });
  Answer(VK_RETURN);  // Yes
  EXPECT_TRUE(action->Execute());
  EXPECT_EQ(accepted, 1);
  ASSERT_EQ(FMessages.size(), 2u);
  EXPECT_EQ(FMessages[0], Root() + u"/notes.txt already exists.\nDo you want to replace it?");
  EXPECT_EQ(dlg->FileName(), Root() + u"/notes.txt");
  // No answer is queued for this run: a prompt would find the queue empty and be cancelled, and
  // Execute would not return true.
  Then([&](TCustomForm* d) { Enter(d, u"fresh"); });
  EXPECT_TRUE(action->Execute());
  EXPECT_EQ(dlg->FileName(), Root() + u"/fresh.txt");  // no prompt: it did not exist
  EXPECT_EQ(FMessages.size(), 2u);
}

TEST_F(FileDialogTest, ALargeFolderIsReadInPartsAndOnlyVisibleRowsAreDrawn) {
  const fs::path big = FRoot / "big";
  fs::create_directories(big);
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    // Counting from 100000 gives every number six digits, so the order by name is also the order
    // of creation, and f100000 must come first.
    int fd = ::open((big / ("f" + std::to_string(100000 + i))).c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  auto* dlg = TComponent::Create<TOpenDialog>(FMain);
  dlg->SetInitialDir(Utf8ToKyt(big.string()));
  // Every round of the modal loop updates the actions: an action of the
  // main form sees how much of the folder the list holds between parts.
  std::vector<Integer> seen;
  auto* list = TComponent::Create<TActionList>(FMain);
  auto* probe = TComponent::Create<TAction>(FMain);
  probe->SetActionList(list);
  probe->SetOnUpdate([&](TObject*) {
    // The form may not exist yet or may be hidden when the action is updated. A count is stored
    // when it differs from the last one, so seen holds the steps in which the list grew.
    if (TForm* f = dlg->Form(); f && f->Visible())
      if (seen.empty() || seen.back() != All<TDialogList>(f)[0]->Count()) seen.push_back(All<TDialogList>(f)[0]->Count());
  });
  Integer painted = 0, visible = 0, count = 0;
  TKytString top;
  Then([&](TCustomForm* d) {
    TDialogList* files = All<TDialogList>(d)[0];
    // Expects the whole folder, so the reading must be finished by the time the loop hands out its
    // first step.
    count = files->Count();
    d->Repaint();
    painted = files->LastPaintedRows();
    visible = files->VisibleRows();
    top = files->OnText(0, 0);
    Key(d, VK_ESCAPE);
  });
  EXPECT_FALSE(dlg->Execute());
  ASSERT_GE(seen.size(), 3u);  // the list grew in several parts
  EXPECT_LT(seen.front(), n);
  EXPECT_EQ(count, n);
  EXPECT_EQ(top, u"f100000");  // sorted across the parts
  EXPECT_GT(painted, 0);
  // One row more than VisibleRows is allowed; painting anything near 20000 rows would fail.
  EXPECT_LE(painted, visible + 1);
}

// Clicks row Row of a file list (with the modifiers Shift).
void ClickRow(TCustomForm* D, TDialogList* L, Integer Row, TShiftState Shift = {}) {
  const Integer rh = L->RowHeight();
  const Integer header = L->Columns().empty() ? 0 : rh + 4;
  // Aims at the middle of the row, below 2 pixels of edge and the header, if there are columns.
  // With a row height of 18 and a header, row 3 gives 2 + 22 + 54 + 9 = 87. No scroll offset is
  // added, so the list must stand at its top. The input functions take points of the form, hence
  // the way over the screen.
  TPoint p = D->ScreenToClient(L->ClientToScreen(Point(20, 2 + header + Row * rh + rh / 2)));
  InputMouseMove(D, p, Shift);
  InputMouseButton(D, mbLeft, true, p, Shift);
  InputMouseButton(D, mbLeft, false, p, Shift);
  Application->ProcessMessages();
}

std::vector<Integer> SelectedRows(const TDialogList* L) {
  std::vector<Integer> out;
  for (Integer i = 0; i < L->Count(); ++i)
    if (L->Selected(i)) out.push_back(i);
  return out;
}

TEST_F(FileDialogTest, MultiSelectClicksAndKeysInTheList) {
  const TShiftState ctrl{ssCtrl}, shift{ssShift}, both{ssCtrl, ssShift};
  struct Step {
    Integer Row;  // -1: a key
    TShiftState Shift;
    Word Key = 0;
  };
  struct Case {
    const char* What;
    bool Multi;
    std::vector<Step> Steps;
    std::vector<Integer> Selected;
    Integer Cursor;
  };
  // Rows 0 to 4 are [docs], bad\xFF.txt, Grüße.txt, image.png and notes.txt. A range starts at the
  // last row clicked without Shift: after 1, Shift+4 and Shift+2 the range is 1 to 2, not 2 to 4.
  // The cursor follows the last row clicked even when Ctrl has just deselected it.
  const Case cases[] = {
      {"a click selects one row", true, {{3, {}}, {1, {}}}, {1}, 1},
      {"Shift+click selects from the row clicked alone", true, {{1, {}}, {4, shift}, {2, shift}}, {1, 2}, 2},
      {"Ctrl+click adds and removes rows", true, {{0, {}}, {2, ctrl}, {4, ctrl}, {0, ctrl}}, {2, 4}, 0},
      {"Ctrl+Shift+click adds a range", true, {{0, {}}, {3, ctrl}, {4, both}}, {0, 3, 4}, 4},
      {"Shift+Down extends, a plain Down selects one", true,
       {{1, {}}, {-1, shift, VK_DOWN}, {-1, shift, VK_DOWN}}, {1, 2, 3}, 3},
      {"Ctrl+Space toggles the cursor's row", true, {{1, {}}, {-1, shift, VK_DOWN}, {-1, ctrl, VK_SPACE}}, {1}, 2},
      {"without multi-select the modifiers select one row", false, {{1, {}}, {3, shift}, {4, ctrl}}, {4}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    auto* dlg = TComponent::Create<TOpenDialog>(FMain);
    dlg->SetInitialDir(Root());
    dlg->SetFilter(u"All files|*");
    dlg->SetOptions(c.Multi ? TOpenOptions{ofAllowMultiSelect} : TOpenOptions{});
    std::vector<Integer> selected;
    // No case expects -2, so a step that never ran cannot pass for a result.
    Integer cursor = -2;
    Then([&](TCustomForm* d) {
      TDialogList* files = All<TDialogList>(d)[0];
      for (const Step& s : c.Steps) {
        if (s.Row >= 0) ClickRow(d, files, s.Row, s.Shift);
        else Key(d, s.Key, s.Shift);
      }
      selected = SelectedRows(files);
      cursor = files->ItemIndex();
      // The selection is read before this, while the list still exists in the open dialog.
      Key(d, VK_ESCAPE);
    });
    EXPECT_FALSE(dlg->Execute());
    EXPECT_EQ(selected, c.Selected);
    EXPECT_EQ(cursor, c.Cursor);
    // Each case gets a new dialog, so no selection or option carries over.
    dlg->Free();
  }
}

TEST_F(FileDialogTest, MultiSelectChoosesTheFilesPickedOrTypedInQuotes) {
  auto* dlg = TComponent::Create<TOpenDialog>(FMain);
  dlg->SetInitialDir(Root());
  dlg->SetFilter(u"All files|*|Text files|*.txt");
  dlg->SetOptions({ofAllowMultiSelect, ofFileMustExist});
  TKytString shownNames;
  std::vector<Integer> afterFilter;
  // Rows: [docs], bad\xFF.txt, Grüße.txt, image.png, notes.txt.
  Then([&](TCustomForm* d) {
    TDialogList* files = All<TDialogList>(d)[0];
    ClickRow(d, files, 0);
    ClickRow(d, files, 1, {ssCtrl});
    ClickRow(d, files, 3, {ssCtrl});
    ClickRow(d, files, 4, {ssCtrl});
    shownNames = NameEdit(d)->Text();  // the folder is left out
    // The text filter drops image.png; the other rows stay selected by name.
    All<TComboBox>(d)[0]->SetFocus();
    Key(d, VK_DOWN);
    afterFilter = SelectedRows(files);
    Key(d, VK_UP);
    files->SetFocus();
    // A plain click drops the earlier selection, so just this row and the next one clicked are
    // opened.
    ClickRow(d, files, 1);
    ClickRow(d, files, 4, {ssCtrl});
    Key(d, VK_RETURN);  // Open
  });
  ASSERT_TRUE(dlg->Execute());
  EXPECT_EQ(shownNames, u"\"bad\\xFF.txt\" \"image.png\" \"notes.txt\"");
  // Without image.png, notes.txt moves up from row 4 to row 3 and is still selected.
  EXPECT_EQ(afterFilter, (std::vector<Integer>{0, 1, 3}));  // [docs], bad, notes
  ASSERT_EQ(dlg->Files()->Count(), 2);
  EXPECT_EQ(dlg->Files()->Get(0), Root() + u"/bad\\xFF.txt");
  EXPECT_EQ(dlg->Files()->Get(1), Root() + u"/notes.txt");
  EXPECT_EQ(dlg->RawFiles().at(0), (FRoot / "bad\xff.txt").string());
  // With several files chosen, FileName is the first of them.
  EXPECT_EQ(dlg->FileName(), dlg->Files()->Get(0));

  // Names typed in quotes; one that does not exist is refused with the
  // usual message and the dialog stays open.
  Then([&](TCustomForm* d) { Enter(d, u"\"Grüße.txt\" \"missing.txt\""); });
  Answer(VK_RETURN);
  // A quoted name may contain a folder, which is taken from the folder shown. Nothing of the
  // refused attempt remains in Files.
  Then([&](TCustomForm* d) { Enter(d, u"\"Grüße.txt\" \"docs/a.txt\""); });
  ASSERT_TRUE(dlg->Execute());
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_TRUE(FMessages[0].starts_with(Root() + u"/missing.txt\nFile not found.")) << KytToUtf8(FMessages[0]);
  ASSERT_EQ(dlg->Files()->Count(), 2);
  EXPECT_EQ(dlg->Files()->Get(0), Root() + u"/Grüße.txt");
  EXPECT_EQ(dlg->Files()->Get(1), Root() + u"/docs/a.txt");
  // A single file: Files holds it alone.
  Then([&](TCustomForm* d) { Enter(d, u"notes.txt"); });
  ASSERT_TRUE(dlg->Execute());
  ASSERT_EQ(dlg->Files()->Count(), 1);
  EXPECT_EQ(dlg->Files()->Get(0), Root() + u"/notes.txt");
}

TEST(FileMasks, MasksMatchWithoutCase) {
  EXPECT_TRUE(MatchesFileMask(u"Notes.TXT", u"*.txt"));
  // A semicolon separates masks, the space after it does not count, and one match is enough.
  EXPECT_TRUE(MatchesFileMask(u"a.log", u"*.txt; *.log"));
  // Taken literally, this mask would need a dot; it matches names without one as well.
  EXPECT_TRUE(MatchesFileMask(u"noext", u"*.*"));
  // The question mark stands for one character, here the b.
  EXPECT_TRUE(MatchesFileMask(u"ab1.c", u"a?1.*"));
  // A mask must cover the whole name, not just a part of it.
  EXPECT_FALSE(MatchesFileMask(u"a.txt.bak", u"*.txt"));
  EXPECT_FALSE(MatchesFileMask(u"x", u""));
}

}  // namespace
}  // namespace kyt
