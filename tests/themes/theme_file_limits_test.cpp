// Theme files whose counts or sizes would cost unbounded time or memory:
// counts beyond what an element holds fail the load with the usual reason,
// children are found in one walk whatever their order, and files or
// cabinet entries larger than the loader's limit are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../cab/cab_builder.h"
#include "../cab/gcab_fixture.h"
#include "fill/fillers.h"
#include "platform/rtl/debug.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/units.h"
#include "themes/gradient_renderer.h"
#include "xml/xmldom.h"

namespace kyt {
namespace {

class TFileRenderer : public TKytBaseGradientThemeRenderer {
 public:
  using TKytBaseGradientThemeRenderer::ReadFillerFromXML;
};

IKytXmlDocumentPtr ParseDoc(const std::string& aText) {
  IKytXmlDocumentPtr doc = KytCreateXmlDocument(u"Theme", u"1.0", {}, nullptr, false);
  doc->LoadXML(Utf8ToKyt(aText));
  return doc;
}

// A scheme "S" whose one gradient arrow filler is aFiller.
std::string SchemeWithArrow(const std::string& aFiller) {
  return "<Theme><ColorScheme Name='S'><Globals><GradientArrows State='btnsNormal'>"
         "<GradientArrow Direction='tdRight'>" +
         aFiller + "</GradientArrow></GradientArrows></Globals></ColorScheme></Theme>";
}

std::string Stops(int aCount) {
  std::string s;
  for (int i = 0; i < aCount; ++i) s += "<Color" + std::to_string(i) + " Value='" + std::to_string(100000 + i) + "'/>";
  return s;
}

std::string SolidItems(int aCount) {
  std::string s;
  for (int i = 0; i < aCount; ++i)
    s += "<Item Index='" + std::to_string(i) + "' Weight='1'><Filler Class='TKytSolidFiller'/></Item>";
  return s;
}

TEST(ThemeFileLimits, CountsBeyondWhatTheElementHoldsFailTheLoad) {
  struct Case {
    const char* Name;
    std::string Filler;
    bool Loads;
    const char* Reason;  // in the debug output when the load fails
  } cases[] = {
      {"a billion stops in a small file",
       "<Filler Class='TKytLineFiller'><Colors ColorCount='1000000000'>" + Stops(2) + "</Colors></Filler>", false,
       "'1000000000' is not a valid ColorCount value"},
      {"more stops than children", "<Filler Class='TKytLineFiller'><Colors ColorCount='5'>" + Stops(4) + "</Colors></Filler>",
       false, "'5' is not a valid ColorCount value"},
      {"more stops than a channel takes",
       "<Filler Class='TKytLineFiller'><Colors ColorCount='300'>" + Stops(300) + "</Colors></Filler>", false,
       "'300' is not a valid ColorCount value"},
      {"as many stops as a channel takes",
       "<Filler Class='TKytLineFiller'><Colors ColorCount='256'>" + Stops(256) + "</Colors></Filler>", true, nullptr},
      {"two stops, none given", "<Filler Class='TKytLineFiller'><Colors ColorCount='2'/></Filler>", true, nullptr},
      {"a billion items",
       "<Filler Class='TKytMixedFiller' ItemCount='1000000000'>" + SolidItems(1) + "</Filler>", false,
       "'1000000000' is not a valid ItemCount value"},
      {"more items than children", "<Filler Class='TKytMixedFiller' ItemCount='3'>" + SolidItems(2) + "</Filler>",
       false, "'3' is not a valid ItemCount value"},
      {"every item given", "<Filler Class='TKytMixedFiller' ItemCount='2'>" + SolidItems(2) + "</Filler>", true,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TKytBaseGradientThemeRenderer r;
    ClearDebugOutput();
    EXPECT_EQ(r.LoadColorSchemeFromXML(ParseDoc(SchemeWithArrow(c.Filler)), u"S", false), c.Loads);
    if (c.Loads) {
      EXPECT_NE(r.GradientArrowFiller(tdRight, btnsNormal), nullptr);
    } else {
      ASSERT_FALSE(DebugOutputLines().empty());
      EXPECT_NE(DebugOutputLines().back().find(Utf8ToKyt(c.Reason)), TKytString::npos)
          << KytToUtf8(DebugOutputLines().back());
    }
  }
}

TEST(ThemeFileLimits, ChildrenAreMatchedByIndexInOneWalk) {
  // Items and stops in reverse order, with the lookalikes a search by name
  // and value passes over: a second item of the same index, an index or a
  // stop name with a leading zero, names in another case (the document
  // ignores case).
  const int n = 20000;
  std::string items;
  for (int i = n - 1; i >= 0; --i)
    items += "<ITEM Index='" + std::to_string(i) + "' Weight='" + std::to_string(i % 251) +
             "'><Filler Class='TKytSolidFiller'><Color0 Value='" + std::to_string(100000 + i) + "'/></Filler></ITEM>";
  items += "<Item Index='7' Weight='99'><Filler Class='TKytSolidFiller'/></Item>";
  items += "<Item Index='08' Weight='99'><Filler Class='TKytSolidFiller'/></Item>";
  TFileRenderer r;
  IKytXmlDocumentPtr doc = ParseDoc("<Theme><Filler Class='TKytMixedFiller' ItemCount='" + std::to_string(n) + "'>" +
                                    items + "</Filler></Theme>");
  std::unique_ptr<TKytFiller> f(r.ReadFillerFromXML(doc->DocumentElement()->FindElement(u"Filler")));
  auto* mixed = dynamic_cast<TKytMixedFiller*>(f.get());
  ASSERT_NE(mixed, nullptr);
  ASSERT_EQ(mixed->Count(), n);
  for (int i : {0, 7, 8, 12345, n - 1}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mixed->Weight(i), i % 251);
    EXPECT_EQ(mixed->Item(i)->FixedColors(0), static_cast<TColor>(100000 + i));
  }

  std::string stops = "<color01 Value='$00000001'/><Color1 Value='$00000011'/><COLOR0 Value='$00000010'/>"
                      "<Color1 Value='$00000099'/>";
  IKytXmlDocumentPtr doc2 = ParseDoc("<Theme><Filler Class='TKytLineFiller'><Colors ColorCount='3'>" + stops +
                                     "</Colors></Filler></Theme>");
  std::unique_ptr<TKytFiller> line(r.ReadFillerFromXML(doc2->DocumentElement()->FindElement(u"Filler")));
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->ColorCount(), 3);
  EXPECT_EQ(line->FixedColors(0), 0x10u);
  EXPECT_EQ(line->FixedColors(1), 0x11u);
  EXPECT_EQ(line->FixedColors(2), 0xFFFFFFu);  // no "Color2": the new stop stays white
}

TEST(ThemeFileLimits, FilesAndCabinetEntriesBeyondTheLimitAreRefused) {
  InitializeUnits();  // the cabinet interface, as at a program's start
  test::ScratchDir dir;
  TKytBaseGradientThemeRenderer source;
  ASSERT_TRUE(source.ActivateColorScheme(u"Metallic", false));
  IKytXmlDocumentPtr doc = KytCreateXmlDocument(u"Theme", u"1.0", {}, nullptr, false);
  ASSERT_TRUE(source.SaveColorSchemeToXML(doc, u"Steel"));
  const std::string xml = KytToUtf8(doc->XML());
  test::WriteFile(dir / "theme.xml", xml);
  const std::string cab = dir / "theme.cab";
  test::WriteFile(cab, test::BuildCab({{"readme.txt", "not a theme"}, {"sub\\steel.xml", xml}}));
  // An entry that declares 2 GiB in a cabinet of a few bytes.
  const std::string huge = dir / "huge.cab";
  test::RawCabFile big{"big.xml", "<Theme/>"};
  big.Size = 0x80000000u;
  big.SizeOnly = true;
  test::WriteFile(huge, test::BuildCab({big}));

  // A temporary folder of the test's own, to see that nothing stays there.
  test::ScratchDir tmp;
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string savedTmp = oldTmp ? oldTmp : "";
  ::setenv("TMPDIR", tmp.Path().c_str(), 1);
  struct Case {
    std::string File;
    Int64 Limit;
    bool Loads;
    const char* Reason;
  } cases[] = {
      {dir / "theme.xml", TKytBaseGradientThemeRenderer::DefaultMaxThemeFileSize, true, nullptr},
      {dir / "theme.xml", static_cast<Int64>(xml.size()) - 1, false, "is larger than"},
      {cab, TKytBaseGradientThemeRenderer::DefaultMaxThemeFileSize, true, nullptr},
      {cab, static_cast<Int64>(xml.size()) - 1, false, "Invalid theme file name"},
      {huge, TKytBaseGradientThemeRenderer::DefaultMaxThemeFileSize, false, "Invalid theme file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File + " limit " + std::to_string(c.Limit));
    TKytBaseGradientThemeRenderer r;
    EXPECT_EQ(r.MaxThemeFileSize(), TKytBaseGradientThemeRenderer::DefaultMaxThemeFileSize);
    r.SetMaxThemeFileSize(c.Limit);
    ClearDebugOutput();
    EXPECT_EQ(r.LoadThemeFromFile(Utf8ToKyt(c.File), u"Steel", false), c.Loads);
    if (c.Reason) {
      ASSERT_FALSE(DebugOutputLines().empty());
      EXPECT_NE(DebugOutputLines().back().find(Utf8ToKyt(c.Reason)), TKytString::npos)
          << KytToUtf8(DebugOutputLines().back());
    }
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));  // the private folder is gone
  }
  if (oldTmp) {
    ::setenv("TMPDIR", savedTmp.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

}  // namespace
}  // namespace kyt
