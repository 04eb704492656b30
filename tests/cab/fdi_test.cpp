/*
 * Runs the FDI decompression functions on cabinets made by gcab and on files that are not
 * cabinets. The fixture creates a context from the callbacks below, and Copy hands a Client to
 * FDICopy as the user pointer. Notify gets that Client back in AppValue, records what it is told
 * and answers from the Client's settings; the tests then compare the records, the written file and
 * erf. The last two tests need no context: they check the module's exports and the DOS date
 * conversion.
 */
#include "platform/cab/fdi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cab/fileio.h"
#include "platform/cab/modules.h"
#include "tests/cab/gcab_fixture.h"

namespace kyt {
namespace {

using test::CabEntry;
using test::ScratchDir;

// These callbacks go to FDICreate in SetUp. The file ones forward to the Legacy functions, so a
// handle that Notify opens with LegacyOpen also works in Write and Close.
void* Alloc(Cardinal cb) { return std::calloc(1, cb); }
void Free(void* p) { std::free(p); }
NativeInt Open(char* name, int flags, int mode) { return LegacyOpen(name, flags, mode); }
Cardinal Read(NativeInt hf, void* pv, Cardinal cb) { return LegacyRead(hf, pv, cb); }
Cardinal Write(NativeInt hf, void* pv, Cardinal cb) { return LegacyWrite(hf, pv, cb); }
int Close(NativeInt hf) { return LegacyClose(hf); }
Longint Seek(NativeInt hf, Longint dist, int origin) { return LegacySeek(hf, dist, origin); }

// Name copies the text, so a record does not depend on the notification's own string after the
// callback returns.
struct Seen {
  std::string Name;
  Longint Size;
  Word Date, Time, Attribs, Folder;
};

// What the notification callback records and decides.
struct Client {
  std::vector<TFDINotificationType> Kinds;
  std::vector<Seen> Files;
  std::vector<Seen> Closed;
  std::string Extract;      // name to extract, "" for none
  std::string Target;       // file it is written to
  bool TargetReadOnly = false;
  bool AbortOnCopy = false;
};

// The result steers the copy: for fdintCopyFile, 0 skips the file, -1 stops everything, and
// another value is the handle to write to.
NativeInt Notify(TFDINotificationType kind, TFDINotification* n) {
  auto* c = static_cast<Client*>(n->AppValue);
  c->Kinds.push_back(kind);
  switch (kind) {
    case fdintCopyFile:
      c->Files.push_back({n->FileName, n->FileSize, n->Date, n->Time, n->Attribs, n->iFolder});
      if (c->AbortOnCopy) return -1;
      // The comparison is exact and uses the name as reported, with backslashes. An empty Extract
      // matches no named file, so the run merely lists.
      if (c->Extract != n->FileName) return 0;
      if (c->TargetReadOnly) {
        // Opening for reading does not create the file, so it has to exist first. The open then
        // succeeds and the failure comes later, at the first write.
        test::WriteFile(c->Target, "");
        return LegacyOpen(c->Target.c_str(), ofBinary | ofReadOnly, 0);
      }
      return LegacyOpen(c->Target.c_str(), ofBinary | ofWriteOnly | ofCreate | ofTruncate, pmRead | pmWrite);
    case fdintCloseFileInfo:
      c->Closed.push_back({n->FileName, 0, n->Date, n->Time, n->Attribs, 0});
      // The handle opened under fdintCopyFile is closed here, which also completes the file before
      // a test reads it.
      LegacyClose(n->fd);
      return 1;
    default:
      return 0;
  }
}

class Fdi : public ::testing::Test {
 protected:
  void SetUp() override {
    // The context keeps the address of erf and later calls report into it, so erf must live as
    // long as hfdi.
    hfdi = FDICreate(Alloc, Free, Open, Read, Write, Close, Seek, 0, &erf);
    ASSERT_NE(hfdi, nullptr);
  }
  void TearDown() override { FDIDestroy(hfdi); }

  Integer Copy(const std::string& dir, const std::string& name, Client& c) {
    // FDICopy takes non-const char pointers, hence the local copies; it also wants the name before
    // the directory.
    std::string d = dir, n = name;
    return FDICopy(hfdi, n.data(), d.data(), 0, Notify, nullptr, &c);
  }

  TFDIErrorRecord erf{};
  HFDI hfdi = nullptr;
  ScratchDir work;
};

// Years count from 1980 above bit 9, the month starts at bit 5: 2019-03-04 gives 39 * 512 + 3 * 32
// + 4 = 20068.
Word ExpectedDosDate(int y, int m, int d) { return static_cast<Word>(((y - 1980) << 9) | (m << 5) | d); }
// Seconds are stored halved, so 5:06:08 gives 5 * 2048 + 6 * 32 + 4 = 10436. An odd second would
// be rounded down, so the tests use even ones.
Word ExpectedDosTime(int h, int m, int s) { return static_cast<Word>((h << 11) | (m << 5) | (s / 2)); }

TEST_F(Fdi, ListsFilesInCabinetOrderWithSizesAndDates) {
  KYT_REQUIRE_GCAB();
  for (bool zip : {false, true}) {
    SCOPED_TRACE(zip ? "MSZIP" : "stored");
    const std::string cab = work / (zip ? "z.cab" : "s.cab");
    ASSERT_TRUE(test::MakeCab(work, cab,
                              {{"theme/blue.xml", "<Scheme/>", test::LocalTime(2019, 3, 4, 5, 6, 8)},
                               {"readme.txt", std::string(5000, 'r'), test::LocalTime(2020, 5, 17, 10, 20, 30)}},
                              zip));
    Client c;
    ASSERT_TRUE(Copy(work.Path(), zip ? "z.cab" : "s.cab", c));
    ASSERT_FALSE(c.Kinds.empty());
    EXPECT_EQ(c.Kinds.front(), fdintCabinetInfo);
    ASSERT_EQ(c.Files.size(), 2u);
    // The file was added with a forward slash; the cabinet reports a backslash.
    EXPECT_EQ(c.Files[0].Name, "theme\\blue.xml");
    EXPECT_EQ(c.Files[0].Size, 9);
    EXPECT_EQ(c.Files[0].Date, ExpectedDosDate(2019, 3, 4));
    EXPECT_EQ(c.Files[0].Time, ExpectedDosTime(5, 6, 8));
    EXPECT_EQ(c.Files[1].Name, "readme.txt");
    EXPECT_EQ(c.Files[1].Size, 5000);
    EXPECT_EQ(c.Files[1].Date, ExpectedDosDate(2020, 5, 17));
    EXPECT_EQ(c.Files[1].Time, ExpectedDosTime(10, 20, 30));
    EXPECT_TRUE(c.Closed.empty());  // nothing was extracted

    NativeInt hf = LegacyOpen(cab.c_str(), ofBinary | ofReadOnly, 0);
    ASSERT_NE(hf, -1);
    TFDICabinetInfo info{};
    EXPECT_TRUE(FDIIsCabinet(hfdi, hf, &info));
    LegacyClose(hf);
    EXPECT_EQ(info.cFiles, 2);
    EXPECT_EQ(info.cFolders, 1);
    EXPECT_EQ(info.iCabinet, 0);
    EXPECT_FALSE(info.hasprev);
    EXPECT_FALSE(info.hasnext);
    EXPECT_EQ(info.cbCabinet, test::ReadFile(cab).size());
  }
}

TEST_F(Fdi, ExtractsOnlyTheChosenFileThroughTheCallbackHandle) {
  KYT_REQUIRE_GCAB();
  std::string big;
  // The 100000 bytes span four blocks of at most 32768. The pattern repeats every 338 bytes, which
  // does not divide 32768, so swapped blocks would show in the comparison.
  for (int i = 0; i < 100000; ++i) big += static_cast<char>('a' + (i * 7 + i / 13) % 26);
  for (bool zip : {false, true}) {
    SCOPED_TRACE(zip ? "MSZIP" : "stored");
    ASSERT_TRUE(test::MakeCab(work, work / "t.cab", {{"one.txt", "first"}, {"sub/two.bin", big}, {"three", "3"}}, zip));
    Client c;
    c.Extract = "sub\\two.bin";
    c.Target = work / "out.bin";
    ASSERT_TRUE(Copy(work.Path(), "t.cab", c));
    EXPECT_EQ(test::ReadFile(c.Target), big);
    ASSERT_EQ(c.Closed.size(), 1u);
    EXPECT_EQ(c.Closed[0].Name, "sub\\two.bin");
    EXPECT_EQ(c.Closed[0].Date, c.Files[1].Date);
    // Skipped files are still announced, including the one after the extracted file.
    EXPECT_EQ(c.Files.size(), 3u);
  }
}

TEST_F(Fdi, FailuresReportTheirCodes) {
  KYT_REQUIRE_GCAB();
  ASSERT_TRUE(test::MakeCab(work, work / "ok.cab", {{"a.txt", std::string(3000, 'x')}}, true));
  test::WriteFile(work / "text.txt", "just some text, no cabinet here\n");
  std::string ok = test::ReadFile(work / "ok.cab");
  // The cut falls in the compressed data at the end, leaving the header and file list whole.
  test::WriteFile(work / "cut.cab", ok.substr(0, ok.size() - 10));

  struct Case {
    const char* Name;
    const char* File;
    std::string Extract;
    bool ReadOnlyTarget, Abort;
    Integer Code;
  } cases[] = {
      {"missing", "nothing.cab", "", false, false, fdieCabinetNotFound},
      {"not a cabinet", "text.txt", "", false, false, fdieNotACabinet},
      {"truncated data", "cut.cab", "a.txt", false, false, fdieCorruptCab},
      {"unwritable target", "ok.cab", "a.txt", true, false, fdieTargetFile},
      {"callback stops", "ok.cab", "", false, true, fdieUserAbort},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    Client c;
    c.Extract = k.Extract;
    c.Target = work / "target.out";
    c.TargetReadOnly = k.ReadOnlyTarget;
    c.AbortOnCopy = k.Abort;
    // All cases share one context, so the record is cleared to keep an earlier code from passing
    // for this one.
    erf = {};
    EXPECT_FALSE(Copy(work.Path(), k.File, c));
    EXPECT_EQ(erf.ErrCode, k.Code);
    EXPECT_TRUE(erf.ErrorPresent);
  }
}

TEST_F(Fdi, IsCabinetRejectsOtherFiles) {
  // The right signature is followed by text where the header fields belong, so checking the first
  // four bytes alone would not pass.
  test::WriteFile(work / "text.txt", "MSCF is not enough to make a cabinet");
  test::WriteFile(work / "empty", "");
  for (const char* name : {"text.txt", "empty"}) {
    SCOPED_TRACE(name);
    NativeInt hf = LegacyOpen((work / name).c_str(), ofBinary | ofReadOnly, 0);
    ASSERT_NE(hf, -1);
    TFDICabinetInfo info{};
    EXPECT_FALSE(FDIIsCabinet(hfdi, hf, &info));
    LegacyClose(hf);
  }
}

TEST(CabinetModule, ExportsTheDecompressionEntryPointsOnly) {
  HMODULE h = SafeLoadLibrary(u"Cabinet.dll", SEM_NOOPENFILEERRORBOX);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(GetProcAddress(h, "FDICreate"), reinterpret_cast<FARPROC>(&FDICreate));
  EXPECT_EQ(GetProcAddress(h, "FDICopy"), reinterpret_cast<FARPROC>(&FDICopy));
  EXPECT_EQ(GetProcAddress(h, "FDIDestroy"), reinterpret_cast<FARPROC>(&FDIDestroy));
  EXPECT_EQ(GetProcAddress(h, "FDIIsCabinet"), reinterpret_cast<FARPROC>(&FDIIsCabinet));
  EXPECT_EQ(GetProcAddress(h, "FCICreate"), nullptr);
  // Lookup is case-sensitive.
  EXPECT_EQ(GetProcAddress(h, "fdicreate"), nullptr);
  EXPECT_TRUE(FreeLibrary(h));
  // The first call gave up the single load, so the handle is dead and lookups through it return
  // null.
  EXPECT_FALSE(FreeLibrary(h));
  EXPECT_EQ(GetProcAddress(h, "FDICreate"), nullptr);
  EXPECT_EQ(SafeLoadLibrary(u"Other.dll"), 0u);
}

TEST(DosDateTime, ConvertsValidFieldsAndRefusesOthers) {
  TFileTime ft = 0;
  // 1980-01-01 00:00:00 is 11644473600 + 315532800 seconds after 1601.
  ASSERT_TRUE(DosDateTimeToFileTime(ExpectedDosDate(1980, 1, 1), 0, ft));
  // File times count 100 ns steps, hence the factor of 10000000.
  EXPECT_EQ(ft, (11644473600LL + 315532800LL) * 10000000LL);
  ASSERT_TRUE(DosDateTimeToFileTime(ExpectedDosDate(2020, 2, 29), ExpectedDosTime(23, 59, 58), ft));
  EXPECT_EQ(ft, (11644473600LL + 1583020798LL) * 10000000LL);
  // Month 13, day 0 and hour 24 all fit their bit fields, so the conversion has to check the
  // ranges itself.
  EXPECT_FALSE(DosDateTimeToFileTime(ExpectedDosDate(2020, 13, 1), 0, ft));
  EXPECT_FALSE(DosDateTimeToFileTime(ExpectedDosDate(2020, 1, 0), 0, ft));
  EXPECT_FALSE(DosDateTimeToFileTime(ExpectedDosDate(2020, 1, 1), ExpectedDosTime(24, 0, 0), ft));

  TFileTime utc = 0;
  ASSERT_TRUE(DosDateTimeToFileTime(ExpectedDosDate(2021, 7, 9), ExpectedDosTime(12, 30, 10), ft));
  ASSERT_TRUE(LocalFileTimeToFileTime(ft, utc));
  // Both sides read the fields as local time, so the result holds in whatever time zone the test
  // runs.
  EXPECT_EQ(utc / 10000000LL - 11644473600LL, test::LocalTime(2021, 7, 9, 12, 30, 10));
}

}  // namespace
}  // namespace kyt
