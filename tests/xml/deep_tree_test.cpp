// Trees far deeper than any text would nest, built through the interfaces:
// every walk over them (cloning, text, writing in each form, searching,
// freeing) must hold, and every saved form must read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "xml/filestream.h"
#include "xmltest_util.h"

namespace kyt {
namespace {

constexpr int kDepth = 200000;

TKytString Repeat(std::u16string_view s, int n) {
  TKytString r;
  r.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// A chain of kDepth elements "e", the innermost holding the text "x".
IKytXmlDocumentPtr DeepDocument() {
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  IKytXmlElementPtr e = d->AppendElement(u"e");
  for (int i = 1; i < kDepth; ++i) e = e->AppendElement(u"e");
  e->AppendText(u"x");
  return d;
}

// A file name of this process in the temporary folder.
std::string ScratchName(const char* anExtension) {
  return (std::filesystem::path(::testing::TempDir()) /
          ("kyt_deep_tree_" + std::to_string(::getpid()) + "." + anExtension))
      .string();
}

// Restores the indentation unit when the test ends.
struct TIndentUnit {
  explicit TIndentUnit(TKytString aUnit) : Saved(DefaultIndentText) { DefaultIndentText = std::move(aUnit); }
  ~TIndentUnit() { DefaultIndentText = Saved; }
  TKytString Saved;
};

TEST(XmlDeepTree, WalksCloneTextSearchAndFree) {
  IKytXmlDocumentPtr d = DeepDocument();
  IKytXmlElementPtr root = d->DocumentElement();
  EXPECT_EQ(root->Text(), u"x");
  EXPECT_EQ(d->Text(), u"x");
  EXPECT_EQ(root->GetElementsByTagName(u"e")->Count(), kDepth - 1);
  IKytXmlNodePtr copy = root->CloneNode(true);
  EXPECT_EQ(copy->Text(), u"x");
  EXPECT_EQ(copy->GetElementsByTagName(u"e")->Count(), kDepth - 1);
  IKytXmlNodePtr docCopy = d->CloneNode(true);
  EXPECT_EQ(docCopy->Text(), u"x");
  copy = nullptr;
  docCopy = nullptr;
  root = nullptr;
  d = nullptr;  // freeing the whole chain
}

TEST(XmlDeepTree, CompactTextRoundTrip) {
  IKytXmlDocumentPtr d = DeepDocument();
  d->set_PreserveWhiteSpace(true);
  const TKytString expected = Repeat(u"<e>", kDepth) + u"x" + Repeat(u"</e>", kDepth);
  EXPECT_EQ(d->XML(), expected);
  EXPECT_EQ(d->DocumentElement()->XML(), expected);
  IKytXmlDocumentPtr back = xmltest::NewDoc();
  back->set_PreserveWhiteSpace(true);
  back->LoadXML(expected);
  EXPECT_EQ(back->XML(), expected);
}

TEST(XmlDeepTree, LaidOutSavesInEveryEncodingReadBack) {
  // Indentation grows with the square of the depth; without an indentation
  // unit the layout still puts every tag on a line of its own.
  TIndentUnit unit(u"");
  IKytXmlDocumentPtr d = DeepDocument();
  const TKytString expected = Repeat(u"\r\n<e>", kDepth) + u"x</e>" + Repeat(u"\r\n</e>", kDepth - 1);
  EXPECT_EQ(d->XML(), expected);
  for (TKytBOM bom : {bomNone, bomUTF16LE, bomUTF8}) {
    SCOPED_TRACE(static_cast<int>(bom));
    auto* obj = static_cast<TKytXmlDocument*>(KytXmlNodeOf(d));
    obj->FBOM = bom;
    TMemoryStream m;
    d->Save(m);
    m.SetPosition(0);
    IKytXmlDocumentPtr back = xmltest::NewDoc();
    back->Load(m);
    EXPECT_EQ(back->XML(), expected);
  }
  const TKytString file = Utf8ToKyt(ScratchName("xml"));
  d->Save(file);
  IKytXmlDocumentPtr back = xmltest::NewDoc();
  back->Load(file);
  EXPECT_EQ(back->XML(), expected);
  std::filesystem::remove(KytToUtf8(file));
}

TEST(XmlDeepTree, BinaryFormsReadBack) {
  IKytXmlDocumentPtr d = DeepDocument();
  d->set_PreserveWhiteSpace(true);
  const TKytString expected = d->XML();
  IKytXmlDocumentPtr back = xmltest::NewDoc();
  back->set_PreserveWhiteSpace(true);
  back->LoadXML(d->BinaryXML());
  EXPECT_EQ(back->XML(), expected);
  for (Cardinal options : {0u, 1u}) {
    TMemoryStream m;
    d->SaveBinary(m, options);
    m.SetPosition(0);
    back->Load(m);
    EXPECT_EQ(back->XML(), expected);
  }
  const TKytString file = Utf8ToKyt(ScratchName("bin"));
  d->SaveBinary(file, 1);
  back->Load(file);
  EXPECT_EQ(back->XML(), expected);
  std::filesystem::remove(KytToUtf8(file));
}

}  // namespace
}  // namespace kyt
