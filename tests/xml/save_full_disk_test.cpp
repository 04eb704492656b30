// Saving a document over an existing file on a disk that fills up on the
// way: the old file stays as it was and no temporary file is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "tests/rtl/small_tmpfs.h"
#include "xml/xmldom.h"

namespace kyt {
namespace {

std::string ReadAll(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  // Reads raw bytes, white space included. A file that cannot be opened gives an empty string,
  // which is why the first save is checked for content below.
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(XmlSave, AFullDiskKeepsTheFileItReplaces) {
  struct Case {
    const char* Name;
    // Takes the document and the path, so text and binary saving run through the same steps.
    std::function<void(const IKytXmlDocumentPtr&, const TKytString&)> Save;
  } cases[] = {
      {"text", [](const IKytXmlDocumentPtr& d, const TKytString& f) { d->Save(f); }},
      {"binary", [](const IKytXmlDocumentPtr& d, const TKytString& f) { d->SaveBinary(f, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TSmallTmpfs disk(64 * 1024);
    // Skipping leaves the whole test, so the binary case is not tried either.
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const std::string file = disk.Path("mine.xml");
    IKytXmlDocumentPtr small = KytCreateXmlDocument(u"Theme", u"1.0", {}, nullptr, false);
    small->DocumentElement()->AppendElement(u"ColorScheme")->SetAttr(u"Name", u"Blue");
    c.Save(small, Utf8ToKyt(file));
    const std::string before = ReadAll(file);
    ASSERT_FALSE(before.empty());

    // The disk is filled only after the small file is in place, so there is something to lose.
    disk.Fill();
    IKytXmlDocumentPtr big = KytCreateXmlDocument(u"Theme", u"1.0", {}, nullptr, false);
    // 20,000 elements need far more than the 65,536 bytes the whole disk has.
    for (int i = 0; i < 20000; ++i)
      big->DocumentElement()->AppendElement(u"ColorScheme")->SetAttr(u"Name", u"Scheme" + IntToStr(i));
    EXPECT_THROW(c.Save(big, Utf8ToKyt(file)), EStreamError);
    EXPECT_EQ(ReadAll(file), before);
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(disk.Dir())) names.insert(e.path().filename().string());
    // Comparing the complete listing catches a leftover file whatever its name.
    EXPECT_EQ(names, (std::set<std::string>{".filler", "mine.xml"}));
  }
}

}  // namespace
}  // namespace kyt
