/*
 * Checks the conversions between UTF-16, UTF-8 and ANSI text, the byte order marks, upper-casing
 * with its case table, a few character and string tests, and the file stream. Several tests walk a
 * table whose rows hold an input with its full expected outcome, so a new case is a new row.
 * Targets and lengths are filled with other values before a call, which shows whether the call
 * really sets them. The tests share no state; the file stream works on a file of its own in the
 * temporary folder, removed after the test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "xml/filestream.h"
#include "xml/unicode.h"

namespace kyt {
namespace {

// Takes ints because values such as 0xC3 would be a narrowing error in a braced list of plain
// char. Zero bytes are kept.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s.push_back(static_cast<char>(x));
  return s;
}

// On an illegal unit the target keeps what was converted before it: "a", 0xDE00, "b" gives "a".
// Lenient conversion writes the lone surrogate as three bytes instead, 0xDE00 as ED B8 80. The bom
// flag puts one mark in front, also when the source already starts with U+FEFF.
TEST(KytConvertUTF16toUTF8, ConvertsAndReportsIllegalSurrogates) {
  struct Case {
    TKytString source;
    ConversionFlags flags;
    bool bom;
    ConversionResult result;
    std::string target;
  } cases[] = {
      {u"\u00E9", strictConversion, false, conversionOK, Bytes({0xC3, 0xA9})},
      {u"A\u20AC", strictConversion, false, conversionOK, Bytes({0x41, 0xE2, 0x82, 0xAC})},
      {TKytString{0xD83D, 0xDE00}, strictConversion, false, conversionOK, Bytes({0xF0, 0x9F, 0x98, 0x80})},
      {TKytString{0xDE00}, strictConversion, false, sourceIllegal, ""},
      {TKytString{u'a', 0xDE00, u'b'}, strictConversion, false, sourceIllegal, "a"},
      {TKytString{0xDE00}, lenientConversion, false, conversionOK, Bytes({0xED, 0xB8, 0x80})},
      {TKytString{0xD83D, u'x'}, strictConversion, false, sourceIllegal, ""},
      {TKytString{0xD83D, u'x'}, lenientConversion, false, conversionOK, Bytes({0xED, 0xA0, 0xBD, 'x'})},
      // A high surrogate as the last unit is written on its own, also when strict.
      {TKytString{u'x', 0xD83D}, strictConversion, false, conversionOK, Bytes({'x', 0xED, 0xA0, 0xBD})},
      {u"ab", strictConversion, true, conversionOK, Bytes({0xEF, 0xBB, 0xBF, 'a', 'b'})},
      {TKytString{0xFEFF, u'a'}, strictConversion, true, conversionOK, Bytes({0xEF, 0xBB, 0xBF, 'a'})},
      {u"", strictConversion, true, conversionOK, Bytes({0xEF, 0xBB, 0xBF})},
  };
  for (const auto& c : cases) {
    // The old content has to go even when the conversion fails on the first unit, where an empty
    // target is expected.
    AnsiString target = "garbage";
    EXPECT_EQ(KytConvertUTF16toUTF8(c.source, target, c.flags, c.bom), c.result) << KytToUtf8(c.source);
    EXPECT_EQ(target, c.target) << KytToUtf8(c.source);
  }
}

// A sequence cut off by the end of the source is reported as exhausted, a wrong byte inside one as
// illegal; both keep the text before it. Lenient mode lets surrogates through, ED A0 80 as 0xD800,
// but still refuses the overlong C1 BF and five-byte forms. E0 9F 80 is overlong because its
// value, U+07C0, fits in two bytes.
TEST(KytConvertUTF8toUTF16, ConvertsAndRefusesIllegalSequences) {
  struct Case {
    std::string source;
    ConversionFlags flags;
    bool bom;
    ConversionResult result;
    TKytString target;
  } cases[] = {
      {Bytes({0xC3, 0xA9}), strictConversion, false, conversionOK, u"\u00E9"},
      {Bytes({0xF0, 0x9F, 0x98, 0x80}), strictConversion, false, conversionOK, TKytString{0xD83D, 0xDE00}},
      {Bytes({'a', 0xC3}), strictConversion, false, sourceExhausted, u"a"},
      {Bytes({0xC0, 0x80}), strictConversion, false, sourceIllegal, u""},
      {Bytes({0xC1, 0xBF}), lenientConversion, false, sourceIllegal, u""},
      {Bytes({0xE0, 0x9F, 0x80}), strictConversion, false, sourceIllegal, u""},  // overlong
      {Bytes({0xF0, 0x8F, 0x80, 0x80}), strictConversion, false, sourceIllegal, u""},
      {Bytes({0xF4, 0x90, 0x80, 0x80}), strictConversion, false, sourceIllegal, u""},  // above U+10FFFF
      {Bytes({0xF5, 0x80, 0x80, 0x80}), strictConversion, false, sourceIllegal, u""},
      {Bytes({0x80}), strictConversion, false, sourceIllegal, u""},
      {Bytes({'x', 0xC3, 'y'}), strictConversion, false, sourceIllegal, u"x"},
      {Bytes({0xED, 0xA0, 0x80}), strictConversion, false, sourceIllegal, u""},
      {Bytes({0xED, 0xA0, 0x80}), lenientConversion, false, conversionOK, TKytString{0xD800}},
      {Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), lenientConversion, false, sourceIllegal, u""},
      {"ab", strictConversion, true, conversionOK, u"\uFEFFab"},
      {Bytes({0xEF, 0xBB, 0xBF, 'a'}), strictConversion, true, conversionOK, u"\uFEFFa"},
  };
  for (const auto& c : cases) {
    TKytString target = u"garbage";
    EXPECT_EQ(KytConvertUTF8toUTF16(c.source, target, c.flags, c.bom), c.result);
    EXPECT_EQ(target, c.target);
  }
}

TEST(KytConvertUTF8String, DecodesUtf8OnlyBehindTheMark) {
  EXPECT_EQ(KytConvertUTF8String(Bytes({0xC3, 0xA9})), u"\u00C3\u00A9");  // ANSI without the mark
  EXPECT_EQ(KytConvertUTF8String(Bytes({0xEF, 0xBB, 0xBF, 0xC3, 0xA9})), u"\u00E9");
  EXPECT_EQ(KytConvertUTF8String(Bytes({0xEF, 0xBB, 0xBF})), u"\uFEFF");  // a lone mark is kept
  // Behind the mark but not UTF-8: ANSI decoding of every byte.
  EXPECT_EQ(KytConvertUTF8String(Bytes({0xEF, 0xBB, 0xBF, 0x80})), u"\u00EF\u00BB\u00BF\u20AC");
  // The answer depends on the first byte alone, and most values here are the last of their range.
  // A continuation byte such as 0xBF gives 0 like plain ASCII, so 0 does not mean that the byte is
  // a whole character.
  EXPECT_EQ(KytGetTrailingBytesUTF8(0x7F), 0);
  EXPECT_EQ(KytGetTrailingBytesUTF8(0xBF), 0);
  EXPECT_EQ(KytGetTrailingBytesUTF8(0xC0), 1);
  EXPECT_EQ(KytGetTrailingBytesUTF8(0xEF), 2);
  EXPECT_EQ(KytGetTrailingBytesUTF8(0xF7), 3);
  EXPECT_EQ(KytGetTrailingBytesUTF8(0xFB), 4);
  EXPECT_EQ(KytGetTrailingBytesUTF8(0xFF), 5);
}

// FF FE 00 00 also begins with the UTF-16 mark, so the four-byte marks have to be tried before the
// two-byte ones. The UTF-7 mark is reported with its length, but the stream stays in front of it.
// Two of the three UTF-8 bytes count as no mark, and the position goes back.
TEST(KytReadBOM, DetectsMarksAndPositionsTheStream) {
  struct Case {
    std::string bytes;
    // When set, the stream returns to where it stood even though a mark was found.
    bool restore;
    TKytBOM bom;
    Integer len;
    Int64 position;  // afterwards, the stream started at 1 (one byte in front)
  } cases[] = {
      {Bytes({0xFF, 0xFE, 0x00, 0x00, 'x'}), false, bomUTF32LE, 4, 5},
      {Bytes({0x00, 0x00, 0xFE, 0xFF}), false, bomUTF32BE, 4, 5},
      {Bytes({0xFF, 0xFE, 0x41, 0x00}), false, bomUTF16LE, 2, 3},
      {Bytes({0xFE, 0xFF, 0x00, 0x41}), false, bomUTF16BE, 2, 3},
      {Bytes({0xEF, 0xBB, 0xBF, '<'}), false, bomUTF8, 3, 4},
      {Bytes({0xEF, 0xBB, 0xBF, '<'}), true, bomUTF8, 3, 1},
      {Bytes({0x2B, 0x2F, 0x76, 0x38}), false, bomUTF7, 3, 1},
      {"<a/>", false, bomNone, 0, 1},
      {Bytes({0xFF, 0xFE}), false, bomUTF16LE, 2, 3},  // shorter than 4 bytes
      {Bytes({0xEF, 0xBB}), false, bomNone, 0, 1},
      {"", false, bomNone, 0, 1},
  };
  for (const auto& c : cases) {
    TMemoryStream m;
    // The byte in front shows that positions are taken from where the stream stood, not from 0.
    m.WriteBuffer("?", 1);
    if (!c.bytes.empty()) m.WriteBuffer(c.bytes.data(), static_cast<Int64>(c.bytes.size()));
    m.SetPosition(1);
    // A length of 0 has to be written by the call, as -1 would otherwise remain.
    Integer len = -1;
    EXPECT_EQ(KytReadBOMEx(&m, len, c.restore), c.bom);
    EXPECT_EQ(len, c.len);
    EXPECT_EQ(m.Position(), c.position);
  }
  Integer len = 7;
  // A null stream is allowed and counts as one without a mark; the length is still set.
  EXPECT_EQ(KytReadBOMEx(nullptr, len, false), bomNone);
  EXPECT_EQ(len, 0);
}

// bomNone and bomUTF7 write nothing, so the stream stays empty for them.
TEST(KytWriteBOM, WritesTheMarkBytesOfEachKind) {
  struct Case {
    TKytBOM bom;
    std::string bytes;
  } cases[] = {
      {bomNone, ""},
      {bomUTF32BE, Bytes({0, 0, 0xFE, 0xFF})},
      {bomUTF32LE, Bytes({0xFF, 0xFE, 0, 0})},
      {bomUTF16BE, Bytes({0xFE, 0xFF})},
      {bomUTF16LE, Bytes({0xFF, 0xFE})},
      {bomUTF8, Bytes({0xEF, 0xBB, 0xBF})},
      {bomUTF7, ""},
  };
  for (const auto& c : cases) {
    TMemoryStream m;
    KytWriteBOM(m, c.bom);
    EXPECT_EQ(std::string(m.Bytes().begin(), m.Bytes().end()), c.bytes) << int(c.bom);
  }
}

// One unit maps to one unit. The micro sign U+00B5 and the Greek U+03BC share the capital U+039C,
// so upper-casing cannot be undone; the dotless U+0131 and the sharp s stay as they are.
TEST(KytUnicodeUpper, FollowsTheCaseTable) {
  struct Case {
    char16_t in, out;
  } cases[] = {
      {u'a', u'A'},          {u'z', u'Z'},       {u'A', u'A'},       {0x00E9, 0x00C9}, {u'i', u'I'},
      {0x0131, 0x0131},      {0x00B5, 0x039C},   {0x03BC, 0x039C},   {0x00DF, 0x00DF}, {0x1F80, 0x1F88},
      {0xFF5A, 0xFF3A},      {0x0451, 0x0401},   {u'1', u'1'},       {0x13A0, 0x13A0},
  };
  for (const auto& c : cases) EXPECT_EQ(KytUnicodeUpperChar(c.in), c.out) << std::hex << int(c.in);
  EXPECT_EQ(KytUnicodeUpper(u"xml"), u"XML");
  EXPECT_EQ(KytUnicodeUpper(u"#text"), u"#TEXT");
  EXPECT_EQ(KytWideUpperCase(u"stra\u00DFe"), u"STRA\u00DFE");  // length never changes
  EXPECT_EQ(KytUpperCase(u"\u00E9t\u00E9"), u"\u00C9T\u00C9");
}

TEST(KytCaseTable, HoldsTheFoldingRowsInTheirOrder) {
  Integer n;
  const TKytCaseEntry* t = KytCaseTable(n);
  // Stops here when the table is short, before its first and last rows are read below.
  ASSERT_GT(n, 800);
  // Looks for a row that matches in status, character and folding together. A row with another
  // folding does not end the search, so a character may have several rows.
  auto has = [&](Byte status, char16_t ch, std::u16string_view folded) {
    for (Integer i = 0; i < n; ++i) {
      if (t[i].Status != status || t[i].Char != ch) continue;
      std::u16string f;
      // Zero units are unused places of the array and are left out, so "ss" and a single letter
      // can be compared as plain texts.
      for (char16_t c : t[i].Folded)
        if (c) f.push_back(c);
      if (f == folded) return true;
    }
    return false;
  };
  EXPECT_TRUE(has(1, u'A', u"a"));
  EXPECT_TRUE(has(1, 0x00C0, u"\u00E0"));
  EXPECT_TRUE(has(1, 0x039C, u"\u00B5"));
  EXPECT_TRUE(has(4, 0x00DF, u"ss"));
  EXPECT_TRUE(has(8, 0x0130, u"i"));
  EXPECT_TRUE(has(8, 0x0131, u"\u0131"));
  EXPECT_TRUE(has(2, 0x1F88, u"\u1F80"));
  EXPECT_TRUE(has(4, 0xFB01, u"fi"));
  // The last and the first row pin the order of the table at both ends.
  EXPECT_EQ(t[n - 1].Char, 0xFF3A);
  EXPECT_EQ(t[0].Char, u'A');
}

TEST(KytCharClasses, LettersAndDigits) {
  EXPECT_TRUE(KytIsLetter(u'a'));
  EXPECT_TRUE(KytIsLetter(0x00E9));
  EXPECT_TRUE(KytIsLetter(0x4E2D));
  EXPECT_FALSE(KytIsLetter(u'_'));
  EXPECT_FALSE(KytIsLetter(u'1'));
  EXPECT_FALSE(KytIsLetter(u' '));
  EXPECT_TRUE(KytIsDigit(u'7'));
  EXPECT_TRUE(KytIsDigit(0x0663));  // Arabic-Indic three
  EXPECT_FALSE(KytIsDigit(u'a'));
}

// Only spaces count as empty; the tab makes the third text a non-empty one. KytSlashAdd turns a
// text of spaces into a lone backslash, just as it does an empty one.
TEST(KytStringTests, EmptyAndSlashAdd) {
  EXPECT_TRUE(KytEmpty(u""));
  EXPECT_TRUE(KytEmpty(u"   "));
  EXPECT_FALSE(KytEmpty(u" \t "));
  EXPECT_FALSE(KytEmpty(u" a"));
  EXPECT_EQ(KytSlashAdd(u"C:\\Temp"), u"C:\\Temp\\");
  EXPECT_EQ(KytSlashAdd(u"C:\\Temp\\"), u"C:\\Temp\\");
  EXPECT_EQ(KytSlashAdd(u""), u"\\");
  EXPECT_EQ(KytSlashAdd(u"  "), u"\\");
}

class KytFileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs that go on at the same time from using one file.
    FName = GetTempPath() + u"kyt_filestream_" + IntToStr(::getpid()) + u".bin";
  }
  void TearDown() override { DeleteFile(FName); }
  TKytString FName;
};

// The blocks build on one another through the file: it is created with "hello", read, extended to
// six bytes, then emptied. Each stream ends with its block, so the file is closed before the next
// one opens it.
TEST_F(KytFileStreamTest, CreatesOpensAndRefusesBadModes) {
  {
    TKytFileStream f(FName, KytFileCreateMode);
    f.WriteBuffer("hello", 5);
    EXPECT_EQ(f.Size(), 5);
  }
  {
    TKytFileStream f(FName, 0);
    // Eight zeroed places for five bytes leave a terminator behind the text. Asking for more than
    // the file holds is no error and gives the count read.
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 8), 5);
    EXPECT_STREQ(buf, "hello");
    // Write reports the failure as 0 bytes and does not throw.
    EXPECT_EQ(f.Write("x", 1), 0);  // opened for reading only
  }
  {
    TKytFileStream f(FName, 2 | 0x40);  // read and write, others may read and write
    f.SetPosition(5);
    f.WriteBuffer("!", 1);
  }
  {
    TKytFileStream f(FName, KytFileCreateMode, 0);  // created anew
    EXPECT_EQ(f.Size(), 0);
  }
  // The file exists by now, so -1 can only come from the mode: access 3 and the sharing value 0x50
  // are refused, while 1 | 0x20 below opens.
  EXPECT_EQ(KytFileOpen(FName, 3), -1);
  EXPECT_EQ(KytFileOpen(FName, 0x50), -1);
  int fd = KytFileOpen(FName, 1 | 0x20);
  EXPECT_GE(fd, 0);
  // The caller owns the descriptor. A failed EXPECT_GE does not stop the test, hence the check.
  if (fd >= 0) ::close(fd);

  try {
    TKytFileStream f(FName + u".missing", 0);
    // FAIL returns from the test and does not throw, so it cannot be mistaken for the expected
    // exception.
    FAIL() << "opened a missing file";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), u"Cannot open file " + FName + u".missing");
  }
  try {
    TKytFileStream f(FName, 3);
    FAIL() << "accepted access mode 3";
  } catch (const EFOpenError&) {
  }
  // Creating fails with another exception class than opening, and its message carries the full
  // path.
  const TKytString bad = GetTempPath() + u"no_such_folder_kyt/x.bin";
  try {
    TKytFileStream f(bad, KytFileCreateMode);
    FAIL() << "created a file in a missing folder";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), u"Cannot create file " + bad);
  }
}

}  // namespace
}  // namespace kyt
