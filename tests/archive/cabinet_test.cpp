/*
 * Checks how cabinets are listed and unpacked, through the free functions and through the
 * TKytCabDeCompress component, by comparing the answers with what ends up on disk. Two fixtures
 * initialise the units and hold a scratch folder; the cabinets come from MakeCab behind
 * KYT_REQUIRE_GCAB, from BuildCab as plain bytes, or from the test data. Component tests set the
 * file name first, which fills the item list, then the destination, options and handlers, and then
 * extract. The loaded cabinet library is state of the whole process, so the test that unloads it
 * has to load it again before it ends.
 */
#include "archive/cabinet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/strings.h"
#include "platform/rtl/units.h"
#include "platform/vcl/formreader.h"
#include "platform/vcl/forms.h"
#include "tests/cab/cab_builder.h"
#include "tests/cab/gcab_fixture.h"

namespace kyt {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

// Test data: KYT_TEST_DATA, or tests/data seen from the folder the tests
// run in (tests/archive).
std::string DataFile(const std::string& name) {
  // An empty variable counts as unset. The fallback is a relative path, so it works only when the
  // tests run in the folder named above.
  const char* root = std::getenv("KYT_TEST_DATA");
  return std::string(root && *root ? root : "../data") + "/archive/" + name;
}

// Keeps the list's order, so comparing the result also checks the order of the entries. The
// conversion to UTF-8 lets the expected names be written as plain byte strings.
std::vector<std::string> Names(const TStringList& list) {
  std::vector<std::string> v;
  for (Integer i = 0; i < list.Count(); ++i) v.push_back(KytToUtf8(list[i]));
  return v;
}

// Every file below dir, relative to it.
std::vector<std::string> FilesBelow(const std::string& dir) {
  std::vector<std::string> v;
  // Throws when dir does not exist, so a test that expects no files must create the folder first.
  // Folders themselves are left out, which means an empty folder left behind does not show up
  // here.
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) v.push_back(fs::relative(e.path(), dir).string());
  // The iterator gives entries in no specified order; sorting makes the comparison with a fixed
  // list possible.
  std::sort(v.begin(), v.end());
  return v;
}

// The cabinet interface is loaded by its unit, as a program's start-up does.
class Cabinet : public ::testing::Test {
 protected:
  // Runs again for each test, because gtest builds a new fixture object every time, so
  // InitializeUnits has to bear repeated calls in one process.
  Cabinet() { InitializeUnits(); }
  // A cabinet holding theme\blue.xml and readme.txt, in that order.
  std::string ThemeCab(bool zip) {
    // The two variants get different names, so a stored and a compressed cabinet can stand side by
    // side in one scratch folder.
    const std::string cab = work / (zip ? "theme-z.cab" : "theme.cab");
    // EXPECT and not ASSERT: the ASSERT macros return without a value and do not compile in a
    // function that returns a string. The times have even seconds because a cabinet stores DOS
    // times, which count in steps of two seconds.
    EXPECT_TRUE(test::MakeCab(work, cab,
                              {{"theme/blue.xml", "<ColorScheme Name=\"Blue\"/>", test::LocalTime(2019, 3, 4, 5, 6, 8)},
                               {"readme.txt", "read me\n", test::LocalTime(2020, 5, 17, 10, 20, 30)}},
                              zip));
    // The path comes back even when making the cabinet failed; the test then carries on with the
    // failure already recorded.
    return cab;
  }

  ScratchDir work;
};

// The answer tells whether the file could be read, not whether it is a cabinet. Callers that need
// to know the latter have to look at the number of entries or ask KytCABIsValidFile.
TEST_F(Cabinet, ListsPathsInCabinetOrder) {
  KYT_REQUIRE_GCAB();
  for (bool zip : {false, true}) {
    SCOPED_TRACE(zip ? "MSZIP" : "stored");
    TStringList list;
    // An entry from before the call shows that a successful listing replaces the list's content
    // and does not append to it.
    list.Add(u"stale");
    EXPECT_TRUE(KytCabGetFileList(ThemeCab(zip), &list));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"theme\\blue.xml", "readme.txt"}));
  }

  // A missing file leaves the list alone; a file that is no cabinet gives
  // an empty list.
  TStringList list;
  list.Add(u"kept");
  EXPECT_FALSE(KytCabGetFileList(work / "missing.cab", &list));
  EXPECT_EQ(Names(list), std::vector<std::string>{"kept"});
  test::WriteFile(work / "notes.txt", "plain text, not a cabinet\n");
  // The list still holds "kept" from the failed call, so a count of 0 proves that it was cleared
  // here.
  EXPECT_TRUE(KytCabGetFileList(work / "notes.txt", &list));
  EXPECT_EQ(list.Count(), 0);
  // A null list is answered with false, even though the cabinet itself is good.
  EXPECT_FALSE(KytCabGetFileList(ThemeCab(false), nullptr));
}

TEST_F(Cabinet, ItemsCarrySizesDatesAndFolders) {
  KYT_REQUIRE_GCAB();
  TComponentPtr<TKytCabDeCompress> cab = MakeComponent<TKytCabDeCompress>();
  // Setting the name is enough to read the directory; the items can be used at once, with no
  // separate call to open the cabinet.
  cab->SetFileName(Utf8ToKyt(ThemeCab(true)));
  ASSERT_EQ(cab->FileCount(), 2);
  const TKytCabinetItem* blue = cab->ItemByName("theme\\blue.xml");
  ASSERT_NE(blue, nullptr);
  // 26 is the length of the text <ColorScheme Name="Blue"/>, that is the unpacked size, although
  // this cabinet is compressed.
  EXPECT_EQ(blue->FileSize(), 26);
  // The folder part keeps the cabinet's backslash and its trailing separator. An entry without a
  // folder gives an empty string, as Item(1) shows below.
  EXPECT_EQ(blue->DestinationPath(), "theme\\");
  EXPECT_DOUBLE_EQ(blue->FileDate(), EncodeDateTime(2019, 3, 4, 5, 6, 8, 0));
  EXPECT_EQ(cab->Item(1)->DestinationPath(), "");
  // The 8 is "read me" with its line feed.
  EXPECT_EQ(cab->GetTotalFileSize(), 26 + 8);
  // Lookup compares the name exactly. A caller that wants to ignore case must do so itself.
  EXPECT_EQ(cab->ItemByName("THEME\\BLUE.XML"), nullptr);
}

// Both compression variants and both spellings of the destination have to give the same tree, the
// same content and the same file time.
TEST_F(Cabinet, ExtractsOneFileWithItsFolderAndDate) {
  KYT_REQUIRE_GCAB();
  for (bool zip : {false, true}) {
    SCOPED_TRACE(zip ? "MSZIP" : "stored");
    const std::string cab = ThemeCab(zip);
    for (std::string dest : {work / "out-a/", work / "out-b"}) {  // with and without the separator
      SCOPED_TRACE(dest);
      ASSERT_TRUE(KytCABExtractFile(cab, dest, "theme\\blue.xml"));
      // The expected path is built apart from dest, so a doubled or a missing separator in the
      // extraction would show as a file in the wrong place.
      const std::string file = work / (dest.back() == '/' ? "out-a" : "out-b") + "/theme/blue.xml";
      EXPECT_EQ(test::ReadFile(file), "<ColorScheme Name=\"Blue\"/>");
      // The file gets the time stored in the cabinet, not the time of extraction.
      EXPECT_EQ(test::MTimeOf(file), test::LocalTime(2019, 3, 4, 5, 6, 8));
      EXPECT_EQ(FilesBelow(work / (dest.back() == '/' ? "out-a" : "out-b")),
                std::vector<std::string>{"theme/blue.xml"});
      // Both folders go after each pass; otherwise files from the stored cabinet could make the
      // MSZIP pass succeed.
      fs::remove_all(work / "out-a");
      fs::remove_all(work / "out-b");
    }
    // The name must match with case, and must exist at all.
    EXPECT_FALSE(KytCABExtractFile(cab, work / "out", "Theme\\Blue.xml"));
    EXPECT_FALSE(KytCABExtractFile(cab, work / "out", "none.txt"));
    EXPECT_FALSE(KytCABExtractFile(work / "missing.cab", work / "out", "readme.txt"));
    // A failed extraction must not even create the destination folder, so the name has to be
    // looked up before any folder is made.
    EXPECT_FALSE(fs::exists(work / "out"));
  }
}

// The options choose the initial value of the cancel flag and the handler has the last word. A
// file skipped this way still counts as success, so Extract returning true does not prove that the
// file was written.
TEST_F(Cabinet, OptionsAndEventsDecideAboutExistingFilesAndMissingFolders) {
  KYT_REQUIRE_GCAB();
  const std::string cab = ThemeCab(false);
  const std::string out = work / "out";
  test::WriteFile(out + "/readme.txt", "old");

  // Default options replace the file.
  ASSERT_TRUE(KytCABExtractFile(cab, out, "readme.txt"));
  EXPECT_EQ(test::ReadFile(out + "/readme.txt"), "read me\n");

  TComponentPtr<TKytCabDeCompress> c = MakeComponent<TKytCabDeCompress>();
  c->SetFileName(Utf8ToKyt(cab));
  c->SetDestinationPath(out);
  std::vector<std::string> asked;
  // The handler records the full target path it is given and leaves cancel as it came in, so the
  // file is skipped.
  c->SetOnFileExists([&](TObject*, const AnsiString& name, bool& cancel) {
    asked.push_back(name);
    EXPECT_TRUE(cancel);  // without dcoOverwriteFiles
  });
  // Options are replaced as a whole. Naming just dcoForceDirectories therefore switches
  // overwriting off, which the default had on.
  c->SetOptions({dcoForceDirectories});
  test::WriteFile(out + "/readme.txt", "old");
  EXPECT_TRUE(c->Extract("readme.txt"));  // skipped, not a failure
  EXPECT_EQ(test::ReadFile(out + "/readme.txt"), "old");
  EXPECT_EQ(asked, std::vector<std::string>{out + "/readme.txt"});
  // Clearing the flag overrides the missing dcoOverwriteFiles for this file, so the same call that
  // skipped it now replaces it.
  c->SetOnFileExists([](TObject*, const AnsiString&, bool& cancel) { cancel = false; });
  EXPECT_TRUE(c->Extract("readme.txt"));
  EXPECT_EQ(test::ReadFile(out + "/readme.txt"), "read me\n");

  // Without dcoForceDirectories the missing folder skips the file unless the
  // event allows it.
  c->SetOptions({});
  std::vector<std::string> folders;
  // The folder arrives as the full path with forward slashes and a trailing one, not in the
  // backslash form used inside the cabinet.
  c->SetOnFolderRequired([&](TObject*, const AnsiString& folder, bool& cancel) {
    folders.push_back(folder);
    EXPECT_TRUE(cancel);
  });
  EXPECT_TRUE(c->Extract("theme\\blue.xml"));
  EXPECT_FALSE(fs::exists(out + "/theme"));
  EXPECT_EQ(folders, std::vector<std::string>{out + "/theme/"});
  c->SetOnFolderRequired([](TObject*, const AnsiString&, bool& cancel) { cancel = false; });
  // Once the handler clears the flag, the missing folder is created and the file is written into
  // it.
  EXPECT_TRUE(c->Extract("theme\\blue.xml"));
  EXPECT_TRUE(fs::exists(out + "/theme/blue.xml"));
}

// Events must come in the order start, one progress call per extracted file, finish. Sizes are
// unpacked sizes: 4 + 3000 + 2 = 3006.
TEST_F(Cabinet, ExtractsEverythingOrTheSelectionWithProgress) {
  KYT_REQUIRE_GCAB();
  const std::string cabFile = work / "many.cab";
  ASSERT_TRUE(test::MakeCab(work, cabFile,
                            {{"a.txt", "aaaa"}, {"sub/b.txt", std::string(3000, 'b')}, {"sub/deep/c.txt", "cc"}},
                            true));
  TComponentPtr<TKytCabDeCompress> c = MakeComponent<TKytCabDeCompress>();
  c->SetFileName(Utf8ToKyt(cabFile));
  ASSERT_EQ(c->FileCount(), 3);
  std::vector<std::string> log;
  // SourceFileSize is read inside the handler, so the total of the whole run has to be worked out
  // before OnStart is raised.
  c->SetOnStart([&](TObject*) { log.push_back("start " + std::to_string(c->SourceFileSize())); });
  c->SetOnFinish([&](TObject*) { log.push_back("finish"); });
  // size is that of the current file and total is the running sum including it: 4, then 4 + 3000 =
  // 3004, then 3004 + 2 = 3006. The name keeps the cabinet's backslashes.
  c->SetOnProgress([&](TObject*, const AnsiString& name, Integer index, Int64 size, Int64 total) {
    log.push_back(name + " " + std::to_string(index) + " " + std::to_string(size) + " " + std::to_string(total));
  });

  c->SetDestinationPath(work / "all");
  EXPECT_TRUE(c->DoDeCompress(TKytCabDeCompress::kCabExtractAll));
  EXPECT_EQ(c->ExtractFileCount(), 3);
  EXPECT_EQ(log, (std::vector<std::string>{"start 3006", "a.txt 0 4 4", "sub\\b.txt 1 3000 3004",
                                            "sub\\deep\\c.txt 2 2 3006", "finish"}));
  EXPECT_EQ(FilesBelow(work / "all"), (std::vector<std::string>{"a.txt", "sub/b.txt", "sub/deep/c.txt"}));
  EXPECT_EQ(test::ReadFile(work / "all/sub/b.txt"), std::string(3000, 'b'));

  // The handlers stay attached for the second run, so the log must be emptied before it starts.
  log.clear();
  c->Item(0)->SetSelected(true);
  c->Item(2)->SetSelected(true);
  EXPECT_EQ(c->SelCount(), 2);
  c->SetDestinationPath(work / "sel");
  EXPECT_TRUE(c->DoDeCompress(TKytCabDeCompress::kCabExtractSelected));
  // The count starts afresh with each run: 2 here, not 3 + 2.
  EXPECT_EQ(c->ExtractFileCount(), 2);
  // The start total covers the selected files alone: 4 bytes of a.txt and 2 of c.txt.
  EXPECT_EQ(log.front(), "start 6");
  EXPECT_EQ(FilesBelow(work / "sel"), (std::vector<std::string>{"a.txt", "sub/deep/c.txt"}));
}

TEST_F(Cabinet, RefusesPathsLeavingTheDestination) {
  // A ".." part is refused wherever it stands, even in "a/../b", which would stay inside. Rooted
  // paths, drive letters with or without a separator after them, and the empty name are refused as
  // well.
  for (const char* bad : {"..\\evil.txt", "\\abs.txt", "/abs.txt", "C:\\d.txt", "c:d.txt", "sub\\..\\..\\up.txt",
                          "..", "a/../b", ""})
    EXPECT_FALSE(KytCabIsSafePath(bad)) << bad;
  // Parts are compared as a whole: a single "." passes, and so do names that merely begin or end
  // with two dots.
  for (const char* good : {"good.txt", "theme\\blue.xml", "a\\.\\b", "..name", "name..", "a\\..b\\c"})
    EXPECT_TRUE(KytCabIsSafePath(good)) << good;

  const std::string cab = DataFile("unsafe_paths.cab");
  TStringList list;
  ASSERT_TRUE(KytCabGetFileList(cab, &list));
  // Listing shows the names as they are stored, the refused ones too. The check belongs to
  // extraction, so a caller must not build paths from this list without it.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"good.txt", "..\\evil.txt", "\\abs.txt", "C:\\d.txt",
                                                    "sub\\..\\..\\up.txt"}));
  // The destination lies two levels deep, so a name that climbs out by one would land in "box",
  // still in the scratch folder, where the last check of this test would find it.
  const std::string dest = work / "box/inner";
  for (const char* name : {"..\\evil.txt", "\\abs.txt", "C:\\d.txt", "sub\\..\\..\\up.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(KytCABExtractFile(cab, dest, name));
  }
  EXPECT_TRUE(KytCABExtractFile(cab, dest, "good.txt"));

  // Extracting everything writes the safe file only and reports the refusal.
  TComponentPtr<TKytCabDeCompress> c = MakeComponent<TKytCabDeCompress>();
  c->SetFileName(Utf8ToKyt(cab));
  c->SetDestinationPath(work / "all/inner");
  std::vector<Word> errors;
  c->SetOnError([&](TObject*, Word code) { errors.push_back(code); });
  // One refused name makes the whole run answer false, though good.txt is still written.
  EXPECT_FALSE(c->DoDeCompress(TKytCabDeCompress::kCabExtractAll));
  EXPECT_EQ(c->LastError(), FDITargetFile);
  // Four names are refused but OnError is raised once, so a handler cannot count the refused files
  // by its calls.
  EXPECT_EQ(errors, std::vector<Word>{FDITargetFile});
  // Looks at the whole scratch folder and not just the destinations, so that a file written next
  // to them is noticed.
  EXPECT_EQ(FilesBelow(work.Path()), (std::vector<std::string>{"all/inner/good.txt", "box/inner/good.txt"}));
}

TEST_F(Cabinet, BrokenCabinetsFailWithoutHarm) {
  for (const char* name : {"truncated.cab", "truncated_header.cab"}) {
    SCOPED_TRACE(name);
    const std::string cab = DataFile(name);
    TStringList list;
    // Damage does not make listing fail: the answer is true for both files, and the entry count
    // tells them apart.
    EXPECT_TRUE(KytCabGetFileList(cab, &list));
    EXPECT_FALSE(KytCABExtractFile(cab, work / "out", "big.txt"));

    TComponentPtr<TKytCabDeCompress> c = MakeComponent<TKytCabDeCompress>();
    c->SetFileName(Utf8ToKyt(cab));
    c->SetDestinationPath(work / "out");
    // With this set, a failing run throws EKytCabError in place of answering false; LastError is
    // still set and can be read in the catch block.
    c->SetRaiseExceptions(true);
    try {
      c->DoDeCompress(TKytCabDeCompress::kCabExtractAll);
      // With a cut header there are no entries and thus nothing to fail on, so a quiet return is
      // accepted. With entries listed, a return without an exception is a failure.
      if (c->FileCount() > 0) ADD_FAILURE() << "no error";
    } catch (const EKytCabError& e) {
      EXPECT_NE(c->LastError(), FDINone);
      EXPECT_EQ(e.Message(), KytCabFDIErrorToString(c->LastError()));
    }
  }
  // The header is cut: nothing is listed. The data are cut: the file is
  // listed but cannot be decompressed.
  TStringList list;
  KytCabGetFileList(DataFile("truncated_header.cab"), &list);
  EXPECT_EQ(list.Count(), 0);
  KytCabGetFileList(DataFile("truncated.cab"), &list);
  EXPECT_EQ(Names(list), std::vector<std::string>{"big.txt"});
  TComponentPtr<TKytCabDeCompress> c = MakeComponent<TKytCabDeCompress>();
  c->SetFileName(Utf8ToKyt(DataFile("truncated.cab")));
  c->SetDestinationPath(work / "out");
  EXPECT_FALSE(c->Extract("big.txt"));
  // Two codes are accepted, since the cut may be noticed as a damaged cabinet or as a failure of
  // the decompressor.
  EXPECT_TRUE(c->LastError() == FDICorruptCAB || c->LastError() == FDIMDIFail) << c->LastError();
}

TEST_F(Cabinet, CabinetsOfASetAreRefused) {
  KYT_REQUIRE_GCAB();
  // Number 1 of a set: the header's cabinet index (offset 34) is not 0.
  std::string bytes = test::ReadFile(ThemeCab(false));
  // This is the low byte of a 16-bit little-endian field, so the index becomes 1 while the rest of
  // the cabinet stays as it was.
  bytes[34] = 1;
  const std::string part = work / "part.cab";
  test::WriteFile(part, bytes);
  // A part of a set counts as a valid cabinet, so KytCABIsValidFile alone does not tell whether
  // the file can be listed or extracted.
  EXPECT_TRUE(KytCABIsValidFile(part));
  EXPECT_TRUE(KytCABIsMultiPart(part));
  EXPECT_FALSE(KytCABIsMultiPart(ThemeCab(false)));
  TStringList list;
  // Runs the listing and then the extraction. Both have to throw here, whereas a missing file just
  // gives false.
  for (int call = 0; call < 2; ++call) {
    try {
      if (call == 0) KytCabGetFileList(part, &list);
      else KytCABExtractFile(part, work / "out", "readme.txt");
      ADD_FAILURE() << "no error";
    } catch (const EKytCabError& e) {
      EXPECT_EQ(e.Message(), u"MultiPart Cab Files not supported");
    }
  }
}

// With the library gone the calls must fail quietly: no cabinet is recognised, listing gives an
// empty list, extraction gives false. Loading it again must bring all of it back.
TEST_F(Cabinet, WithoutTheLibraryNothingIsACabinet) {
  KYT_REQUIRE_GCAB();
  const std::string cab = ThemeCab(true);
  // Clears both the library handle and the entry points taken from it, so the code can test either
  // for null before a call.
  UnLoadCabDll();
  EXPECT_EQ(hCabinetDll, 0u);
  EXPECT_EQ(cabinet::FDICreate, nullptr);
  EXPECT_FALSE(KytCABIsValidFile(cab));
  TStringList list;
  EXPECT_TRUE(KytCabGetFileList(cab, &list));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(KytCABExtractFile(cab, work / "out", "readme.txt"));
  // The handle belongs to the process and not to the fixture. Without this call, tests that run
  // later could find no library.
  LoadCabDll();
  EXPECT_NE(hCabinetDll, 0u);
  EXPECT_TRUE(KytCABIsValidFile(cab));
  EXPECT_TRUE(KytCABExtractFile(cab, work / "out", "readme.txt"));
}

TEST_F(Cabinet, TheDecompressionComponentIsStoredWithTheForm) {
  TComponentPtr<TForm> form = MakeComponent<TForm>();
  form->SetName(u"StoredForm");
  // The child object is created from the class name in the text, so TKytCabDeCompress has to be
  // known to the form reader by then.
  ReadComponentFromText(form.get(), u"object StoredForm: TForm\n"
                                    u"  object Cab1: TKytCabDeCompress\n"
                                    u"    About = 'cabinets'\n"
                                    u"    DestinationPath = 'out/themes'\n"
                                    u"    Options = [dcoOverwriteFiles]\n"
                                    u"    RaiseExceptions = True\n"
                                    u"  end\nend\n",
                        u"stored.kfm");
  // The cast gives null both when no component has that name and when it is of another class; the
  // ASSERT stops the test before it is used.
  auto* cab = dynamic_cast<TKytCabDeCompress*>(form->FindComponent(u"Cab1"));
  ASSERT_NE(cab, nullptr);
  EXPECT_EQ(cab->About(), u"cabinets");
  EXPECT_EQ(cab->DestinationPath(), "out/themes");
  // The stored set replaces the default one. dcoForceDirectories, which other tests rely on as a
  // default, is off after this read.
  EXPECT_EQ(cab->Options(), TKytCabDeCompressOptions{dcoOverwriteFiles});
  EXPECT_TRUE(cab->RaiseExceptions());
}

// Codes outside the table, above it or negative, give the fallback text and must not index past
// its end. The last FDI code with a text of its own is 11, so 12 is the first one beyond.
TEST(CabinetTexts, ErrorCodesMapToTheirTexts) {
  EXPECT_EQ(KytCabFDIErrorToString(2), u"File not in CAB format");
  EXPECT_EQ(KytCabFDIErrorToString(11), u"Operation aborted by user");
  EXPECT_EQ(KytCabFDIErrorToString(12), u"Unknown error code");
  EXPECT_EQ(KytCabFDIErrorToString(-1), u"Unknown error code");
  EXPECT_EQ(KytCabFCIErrorToString(6), u"Cabinet file could bot be created");
  EXPECT_EQ(KytCabFCIErrorToString(9), u"Unknown error code");
}

TEST_F(Cabinet, ListsWhenLoadingCompletes) {
  KYT_REQUIRE_GCAB();
  const std::string cab = ThemeCab(false);
  TComponentPtr<TKytCabDeCompress> c = MakeComponent<TKytCabDeCompress>();
  // While loading, the file name is just kept. The cabinet is read in Loaded, when the other
  // properties have been set, so the count stays 0 until then.
  c->SetLoading(true);
  c->SetFileName(Utf8ToKyt(cab));
  EXPECT_EQ(c->FileCount(), 0);
  c->Loaded();
  EXPECT_EQ(c->FileCount(), 2);
  // Reset drops the file name together with the items, so a new name must be set before the
  // component can be used again.
  c->Reset();
  EXPECT_EQ(c->FileCount(), 0);
  EXPECT_TRUE(c->FileName().empty());
}

// [SECTION] Extraction that never harms what is already there

class CabinetExtraction : public ::testing::Test {
 protected:
  // The tests of this fixture need no KYT_REQUIRE_GCAB, because their cabinets are put together
  // from bytes or taken from the test data.
  CabinetExtraction() { InitializeUnits(); }
  // Writes a byte-built cabinet and answers its path.
  std::string Cab(const std::string& name, const std::vector<test::RawCabFile>& files) {
    const std::string path = work / name;
    test::WriteFile(path, test::BuildCab(files));
    return path;
  }
  // Extracts everything into dest; answers the component's error text.
  std::string ExtractAll(const std::string& cab, const std::string& dest, bool* ok = nullptr) {
    // A new component for each call, so the error text returned cannot stem from an earlier run.
    TComponentPtr<TKytCabDeCompress> c = MakeComponent<TKytCabDeCompress>();
    c->SetFileName(Utf8ToKyt(cab));
    c->SetDestinationPath(dest);
    const bool result = c->DoDeCompress(TKytCabDeCompress::kCabExtractAll);
    if (ok) *ok = result;
    return KytToUtf8(c->LastErrorMessage());
  }

  ScratchDir work;
};

TEST_F(CabinetExtraction, AFailedExtractionKeepsTheEarlierFile) {
  const std::string out = work / "out";
  test::WriteFile(out + "/big.txt", "the good copy");
  // The cut in the data shows up only while unpacking. The earlier file survives only if the new
  // content is completed elsewhere before it takes the old one's place.
  EXPECT_FALSE(KytCABExtractFile(DataFile("truncated.cab"), out, "big.txt"));
  EXPECT_EQ(test::ReadFile(out + "/big.txt"), "the good copy");
  EXPECT_EQ(FilesBelow(out), std::vector<std::string>{"big.txt"});  // no temporary file is left

  // A complete file replaces the earlier one.
  const std::string cab = Cab("one.cab", {{"big.txt", "new content"}});
  EXPECT_TRUE(KytCABExtractFile(cab, out, "big.txt"));
  EXPECT_EQ(test::ReadFile(out + "/big.txt"), "new content");
  EXPECT_EQ(FilesBelow(out), std::vector<std::string>{"big.txt"});
}

TEST_F(CabinetExtraction, ARefusedNameSkipsOnlyThatFile) {
  // The order matters: "blocker" is written as a file first, so that "blocker\x.txt" then needs a
  // folder of the same name. The last entry shows that the run goes on after the refusals.
  const std::string cab = Cab("names.cab", {{"ok1.txt", "1"},
                                             {".", "dot"},
                                             {"dir\\", "dir"},
                                             {"sub/child.txt", "slash"},
                                             {"mixed\\deep/leaf.txt", "mixed"},
                                             {"blocker", "file"},
                                             {"blocker\\x.txt", "under a file"},
                                             {"bad\x01name.txt", "ctl"},
                                             {"del\x7F.txt", "del"},
                                             {"..\\up.txt", "up"},
                                             {"ok2.txt", "2"}});
  bool ok = true;
  const std::string message = ExtractAll(cab, work / "out", &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(FilesBelow(work / "out"),
            (std::vector<std::string>{"blocker", "mixed/deep/leaf.txt", "ok1.txt", "ok2.txt", "sub/child.txt"}));
  // A forward slash in a stored name separates folders just as a backslash does, so child.txt
  // lands in "sub".
  EXPECT_EQ(test::ReadFile(work / "out/sub/child.txt"), "slash");
  // Of the eleven names six are refused. Their messages stand in cabinet order, joined by line
  // breaks with none at the end, and quote the stored name with the reason in brackets.
  EXPECT_EQ(message,
            "Unsafe file name in cabinet: . (names a folder, not a file)\r\n"
            "Unsafe file name in cabinet: dir\\ (names a folder, not a file)\r\n"
            "Cannot create file from cabinet: blocker\\x.txt (a file stands where a folder is needed)\r\n"
            "Unsafe file name in cabinet: bad\x01name.txt (control character in the name)\r\n"
            "Unsafe file name in cabinet: del\x7F.txt (control character in the name)\r\n"
            "Unsafe file name in cabinet: ..\\up.txt (leaves the destination folder)");

  // The error is the target-file error, raised as such when asked for.
  TComponentPtr<TKytCabDeCompress> c = MakeComponent<TKytCabDeCompress>();
  c->SetFileName(Utf8ToKyt(cab));
  c->SetDestinationPath(work / "again");
  c->SetRaiseExceptions(true);
  try {
    c->DoDeCompress(TKytCabDeCompress::kCabExtractAll);
    ADD_FAILURE() << "no error";
  } catch (const EKytCabError& e) {
    EXPECT_EQ(c->LastError(), FDITargetFile);
    EXPECT_EQ(KytToUtf8(e.Message()), message);
  }
  // The exception comes after the whole cabinet has been worked through: ok2.txt is the last entry
  // and is there although earlier names were refused.
  EXPECT_TRUE(fs::exists(work / "again/ok2.txt"));
}

TEST_F(CabinetExtraction, NamesAreWrittenInUtf8AndCollisionsReported) {
  // The third value marks the name as UTF-8. Unmarked names are read as ANSI, so byte E9 becomes
  // the same letter as C3 A9 and the second "caf" name equals the first. "a\b.txt" and "a/b.txt"
  // differ as stored but lead to one path.
  const std::string cab = Cab("utf8.cab", {{"caf\xC3\xA9.txt", "utf8 e", true},
                                            {"\xE4\xB8\xAD.txt", "zhong", true},
                                            {"\xE6\x96\x87.txt", "wen", true},
                                            {"na\xEFve.txt", "ansi i", false},
                                            {"caf\xE9.txt", "second cafe", false},
                                            {"a\\b.txt", "first", false},
                                            {"a/b.txt", "second", false}});
  TStringList list;
  ASSERT_TRUE(KytCabGetFileList(cab, &list));
  // All seven entries are listed, colliding ones included, with ANSI names converted to UTF-8 and
  // separators left as stored.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"caf\xC3\xA9.txt", "\xE4\xB8\xAD.txt", "\xE6\x96\x87.txt",
                                                    "na\xC3\xAFve.txt", "caf\xC3\xA9.txt", "a\\b.txt", "a/b.txt"}));
  bool ok = true;
  const std::string message = ExtractAll(cab, work / "out", &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(FilesBelow(work / "out"), (std::vector<std::string>{"a/b.txt", "caf\xC3\xA9.txt", "na\xC3\xAFve.txt",
                                                                 "\xE4\xB8\xAD.txt", "\xE6\x96\x87.txt"}));
  EXPECT_EQ(test::ReadFile(work / "out/caf\xC3\xA9.txt"), "utf8 e");  // the first one stays
  EXPECT_EQ(test::ReadFile(work / "out/a/b.txt"), "first");
  EXPECT_EQ(message,
            "File name in cabinet collides with an earlier file: caf\xC3\xA9.txt\r\n"
            "File name in cabinet collides with an earlier file: a/b.txt");
  // A name marked UTF-8 that is not is refused.
  const std::string bad = Cab("bad-utf8.cab", {{"x\xFF.txt", "x", true}, {"ok.txt", "ok", true}});
  // The byte FF cannot occur in UTF-8. In the message it appears as the replacement character, EF
  // BF BD, so the text itself stays valid.
  EXPECT_EQ(ExtractAll(bad, work / "bad"), "Unsafe file name in cabinet: x\xEF\xBF\xBD.txt (the name is not valid UTF-8)");
  EXPECT_EQ(FilesBelow(work / "bad"), std::vector<std::string>{"ok.txt"});
}

TEST_F(CabinetExtraction, SizesOf2GiBAndMoreAreUnsigned) {
  const std::string cab = Cab("big.cab", {{"small.txt", "abc"},
                                           {"two.bin", "", false, 0x80000000u, true},
                                           {"four.bin", "", false, 0xFFFFFFFFu, true}});
  TComponentPtr<TKytCabDeCompress> c = MakeComponent<TKytCabDeCompress>();
  c->SetFileName(Utf8ToKyt(cab));
  ASSERT_EQ(c->FileCount(), 3);
  // Read as signed 32-bit numbers, the two sizes would come out as -2147483648 and -1, and the
  // total below would be wrong.
  EXPECT_EQ(c->Item(1)->FileSize(), 2147483648);
  EXPECT_EQ(c->Item(2)->FileSize(), 4294967295);
  EXPECT_EQ(c->GetTotalFileSize(), 3 + 2147483648 + 4294967295);
  std::vector<std::string> log;
  c->SetOnStart([&](TObject*) { log.push_back("start " + std::to_string(c->SourceFileSize())); });
  c->SetOnProgress([&](TObject*, const AnsiString& name, Integer, Int64 size, Int64 total) {
    log.push_back(name + " " + std::to_string(size) + " " + std::to_string(total));
  });
  c->SetDestinationPath(work / "out");
  EXPECT_FALSE(c->DoDeCompress(TKytCabDeCompress::kCabExtractAll));  // the data of the large files are not there
  // Guards the three accesses that follow. At least three is enough, as the test leaves open
  // whether four.bin is reached after two.bin fails.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "start 6442450946");
  EXPECT_EQ(log[1], "small.txt 3 3");
  // The running total is 3 + 2147483648. The entry shows that progress is reported for a file even
  // though its data then turn out to be missing.
  EXPECT_EQ(log[2], "two.bin 2147483648 2147483651");
  EXPECT_EQ(test::ReadFile(work / "out/small.txt"), "abc");
  EXPECT_EQ(FilesBelow(work / "out"), std::vector<std::string>{"small.txt"});
}

TEST_F(CabinetExtraction, LinksBelowTheDestinationAreNeverFollowed) {
  const std::string out = work / "out", outside = work / "outside";
  fs::create_directories(out);
  fs::create_directories(outside);
  test::WriteFile(outside + "/target.txt", "outside");
  // Two kinds of link are set up: one where a folder is needed on the way, and one standing in the
  // place of the file itself. They are treated differently below.
  fs::create_directory_symlink(outside, out + "/link");
  fs::create_symlink(outside + "/target.txt", out + "/evil.txt");
  const std::string cab = Cab("links.cab", {{"link\\x.txt", "through a folder link"},
                                             {"evil.txt", "over a file link"},
                                             {"fine.txt", "fine"}});
  bool ok = true;
  const std::string message = ExtractAll(cab, out, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(message, "Cannot create file from cabinet: link\\x.txt (a symbolic link stands in the way)");
  // Writing through the file link would have changed this content, and following the folder link
  // would have added x.txt beside it.
  EXPECT_EQ(test::ReadFile(outside + "/target.txt"), "outside");
  EXPECT_EQ(FilesBelow(outside), std::vector<std::string>{"target.txt"});
  // The link in the file's place is replaced by the file itself.
  EXPECT_FALSE(fs::is_symlink(out + "/evil.txt"));
  EXPECT_EQ(test::ReadFile(out + "/evil.txt"), "over a file link");
  EXPECT_EQ(test::ReadFile(out + "/fine.txt"), "fine");
}

TEST_F(CabinetExtraction, PrivateExtractFolders) {
  const TKytString a = KytCabCreateExtractFolder(), b = KytCabCreateExtractFolder();
  // The ASSERT is needed because back() on an empty string is undefined.
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(a.back(), u'/');
  const std::string path = KytToUtf8(a);
  // The mask keeps just the nine permission bits, so a sticky or set-group bit taken from the
  // parent does not matter. What remains must be 0700: no access for group or others.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_all);
  const std::string cab = Cab("one.cab", {{"theme\\blue.xml", "<ColorScheme/>"}});
  EXPECT_TRUE(KytCABExtractFile(cab, KytToAnsi(a), "theme\\blue.xml"));
  EXPECT_EQ(test::ReadFile(path + "theme/blue.xml"), "<ColorScheme/>");
  // Removing it removes links inside, not what they point to.
  test::WriteFile(work / "keep.txt", "kept");
  // The link points out of the folder, at a file that the removal must leave alone.
  fs::create_symlink(work / "keep.txt", path + "link");
  EXPECT_TRUE(KytCabRemoveExtractFolder(a));
  EXPECT_TRUE(KytCabRemoveExtractFolder(b));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(test::ReadFile(work / "keep.txt"), "kept");
}

}  // namespace
}  // namespace kyt

namespace kyt {
namespace {

// The limit is compared with the size declared in the cabinet. A file of just that size passes, as
// 5000 against 5000 does, and 0 switches the check off.
TEST_F(CabinetExtraction, FilesLargerThanTheLimitAreRefusedBeforeTheyAreWritten) {
  test::RawCabFile huge{"huge.xml", "<a/>"};
  huge.Size = 0x80000000u;  // declares 2 GiB
  huge.SizeOnly = true;
  // The contents are 100 and 5000 bytes, so a limit of 1000 lies between them and decides
  // differently for the two entries.
  const std::string cab = Cab("limits.cab", {{"small.txt", std::string(100, 's')}, {"big.txt", std::string(5000, 'b')}});
  const std::string liar = Cab("liar.cab", {huge});
  struct Case {
    std::string Cab, Entry;
    Int64 Limit;
    bool Extracts;
  } cases[] = {
      {cab, "small.txt", 1000, true},
      {cab, "big.txt", 1000, false},
      {cab, "big.txt", 5000, true},
      {cab, "big.txt", 0, true},  // no limit
      {liar, "huge.xml", Int64{64} << 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Entry + " limit " + std::to_string(c.Limit));
    // Entry and limit together differ in each case, so no case finds files from another one.
    const std::string out = work / ("out-" + c.Entry + std::to_string(c.Limit));
    // Made beforehand because a refused file may leave no folder behind, and FilesBelow throws
    // when the folder is missing.
    fs::create_directories(out);
    TComponentPtr<TKytCabDeCompress> d = MakeComponent<TKytCabDeCompress>();
    d->SetFileName(Utf8ToKyt(c.Cab));
    d->SetDestinationPath(out);
    d->SetMaxFileSize(c.Limit);
    EXPECT_EQ(d->Extract(c.Entry), c.Extracts);
    // The free function takes the limit as its fourth argument and must decide as the component
    // does. It writes to a subfolder, so the two results do not overwrite each other.
    EXPECT_EQ(KytCABExtractFile(c.Cab, out + "/again", c.Entry, c.Limit), c.Extracts);
    if (c.Extracts) {
      EXPECT_EQ(FilesBelow(out), (std::vector<std::string>{"again/" + c.Entry, c.Entry}));
    } else {
      // A file over the limit is reported with the same code as a refused name; the text is what
      // tells them apart.
      EXPECT_EQ(d->LastError(), FDITargetFile);
      EXPECT_NE(KytToUtf8(d->LastErrorMessage()).find("is larger than " + std::to_string(c.Limit) + " bytes: " + c.Entry),
                std::string::npos)
          << KytToUtf8(d->LastErrorMessage());
      EXPECT_TRUE(FilesBelow(out).empty());
    }
  }
}

}  // namespace
}  // namespace kyt
