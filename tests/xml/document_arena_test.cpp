// A loaded document keeps its nodes in an arena that goes with it: whatever
// part of the tree is still held when the document goes keeps working, and
// the arena is freed once nothing holds any of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/rtl/variants.h"
#include "xmltest_util.h"

namespace kyt {
namespace {

// Values longer than a variant holds inline, so that they live in blocks.
constexpr char16_t kDocument[] =
    u"<?xml version=\"1.0\"?><Theme Name=\"a long theme name\">"
    u"<Scheme Name=\"Blue scheme of the theme\"><Filler Class=\"TKytVerticalGradient\"><Color Value=\"1\"/>"
    u"</Filler>text of the scheme, long enough for a block</Scheme><!--a comment--><![CDATA[some data]]>"
    u"<Scheme Name=\"Black scheme of the theme\"/></Theme>";

IKytXmlDocumentPtr Loaded() {
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  d->LoadXML(kDocument);
  return d;
}

IKytXmlNodePtr FirstScheme(const IKytXmlDocumentPtr& d) { return d->DocumentElement()->ChildNodes()->Item(0); }

// What a holder keeps of the tree, and what it must still read.
struct THoldCase {
  const char* Name;
  // Takes a hold on part of the document (and may change the document).
  std::function<std::function<std::string()>(const IKytXmlDocumentPtr&)> Hold;
  std::string Expected;
};

TEST(XmlDocumentArena, PartsHeldAfterTheDocumentGoesKeepWorking) {
  const THoldCase cases[] = {
      {"an element deep in the tree",
       [](const IKytXmlDocumentPtr& d) -> std::function<std::string()> {
         IKytXmlNodePtr filler = FirstScheme(d)->ChildNodes()->Item(0);
         return [filler] { return KytToUtf8(filler->GetAttr(u"Class")) + xmltest::Dump(filler); };
       },
       "TKytVerticalGradientFiller{Class=TKytVerticalGradient}(Color{Value=1}())"},
      {"a child list",
       [](const IKytXmlDocumentPtr& d) -> std::function<std::string()> {
         IKytXmlNodeListPtr list = d->DocumentElement()->ChildNodes();
         return [list] { return std::to_string(list->Count()) + KytToUtf8(list->Item(3)->GetAttr(u"Name")); };
       },
       "4Black scheme of the theme"},
      {"a copied value",
       [](const IKytXmlDocumentPtr& d) -> std::function<std::string()> {
         const Variant v = d->DocumentElement()->GetVarAttr(u"Name");
         return [v] { return KytToUtf8(VarToStr(v)); };
       },
       "a long theme name"},
      {"a value whose attribute was set anew",
       [](const IKytXmlDocumentPtr& d) -> std::function<std::string()> {
         const Variant v = d->DocumentElement()->GetVarAttr(u"Name");
         d->DocumentElement()->SetAttr(u"Name", u"x");
         return [v] { return KytToUtf8(VarToStr(v)); };
       },
       "a long theme name"},
      {"a node taken out of the tree",
       [](const IKytXmlDocumentPtr& d) -> std::function<std::string()> {
         IKytXmlNodePtr scheme = FirstScheme(d);
         d->DocumentElement()->RemoveChild(scheme);
         return [scheme] { return KytToUtf8(scheme->Text()) + "|" + KytToUtf8(scheme->GetAttr(u"Name")); };
       },
       "text of the scheme, long enough for a block|Blue scheme of the theme"},
      {"a node moved into another document",
       [](const IKytXmlDocumentPtr& d) -> std::function<std::string()> {
         IKytXmlDocumentPtr other = xmltest::NewDoc();
         other->AppendChild(FirstScheme(d));
         return [other] { return KytToUtf8(other->DocumentElement()->GetAttr(u"Name")); };
       },
       "Blue scheme of the theme"},
      {"a comment",
       [](const IKytXmlDocumentPtr& d) -> std::function<std::string()> {
         IKytXmlNodePtr c = d->DocumentElement()->ChildNodes()->Item(1);
         return [c] { return KytToUtf8(c->XML()); };
       },
       "<!--a comment-->"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const size_t arenas = KytSmallArenaCount();
    std::function<std::string()> read;
    {
      IKytXmlDocumentPtr d = Loaded();
      read = c.Hold(d);
    }
    EXPECT_EQ(read(), c.Expected);
    EXPECT_EQ(KytSmallArenaCount(), arenas + 1) << "the arena lives while a part is held";
    read = nullptr;
    EXPECT_EQ(KytSmallArenaCount(), arenas) << "and goes with the last hold";
  }
}

TEST(XmlDocumentArena, GoesWithTheDocumentAndWithEachNewLoad) {
  const size_t arenas = KytSmallArenaCount();
  {
    IKytXmlDocumentPtr d = Loaded();
    EXPECT_EQ(KytSmallArenaCount(), arenas + 1);
    IKytXmlNodePtr held = FirstScheme(d);
    // A new load replaces the tree; the part still held keeps the old arena.
    d->LoadXML(u"<a b=\"a value longer than ten\"/>");
    EXPECT_EQ(KytSmallArenaCount(), arenas + 2);
    EXPECT_EQ(KytToUtf8(held->GetAttr(u"Name")), "Blue scheme of the theme");
    held = nullptr;
    EXPECT_EQ(KytSmallArenaCount(), arenas + 1);
    // Nothing held: the tree goes with its arena at the next load.
    d->LoadXML(kDocument);
    EXPECT_EQ(KytSmallArenaCount(), arenas + 1);
    EXPECT_EQ(KytToUtf8(d->DocumentElement()->GetAttr(u"Name")), "a long theme name");
    // Nodes added through the interface after loading go with the rest.
    d->DocumentElement()->AppendElement(u"Added")->SetAttr(u"Value", u"added after the document was loaded");
    d->DocumentElement()->SetAttr(u"Name", u"a name set after the document was loaded");
  }
  EXPECT_EQ(KytSmallArenaCount(), arenas);
}

TEST(XmlDocumentArena, BinaryLoadsUseTheArenaToo) {
  // Saved from a table of its own: the shared table may spell "Class" as an
  // earlier test first registered it, which the case-sensitive table of a
  // binary load would then not match.
  IKytXmlDocumentPtr source = KytCreateXmlDocument({}, u"1.0", {}, KytCreateXmlNameTable(4096));
  source->LoadXML(kDocument);
  const TKytString binary = source->BinaryXML();
  const size_t arenas = KytSmallArenaCount();
  IKytXmlNodePtr held;
  {
    IKytXmlDocumentPtr d = xmltest::NewDoc();
    d->LoadBinaryXML(binary);
    held = FirstScheme(d);
  }
  EXPECT_EQ(KytSmallArenaCount(), arenas + 1);
  EXPECT_EQ(KytToUtf8(held->ChildNodes()->Item(0)->GetAttr(u"Class")), "TKytVerticalGradient");
  held = nullptr;
  EXPECT_EQ(KytSmallArenaCount(), arenas);
}

TEST(XmlDocumentArena, ValuesSharedOnceStillLetTheArenaGoWithTheDocument) {
  // A copy of a value makes the teardown check each value's block; once the
  // copies are let go, nothing holds the tree and it goes as a whole.
  const size_t arenas = KytSmallArenaCount();
  {
    IKytXmlDocumentPtr d = Loaded();
    {
      const Variant v = d->DocumentElement()->GetVarAttr(u"Name");
      EXPECT_EQ(KytToUtf8(VarToStr(v)), "a long theme name");
    }
    EXPECT_EQ(KytSmallArenaCount(), arenas + 1);
  }
  EXPECT_EQ(KytSmallArenaCount(), arenas);
  // Each held copy keeps the arena, until the last of them goes.
  Variant attr, text;
  {
    IKytXmlDocumentPtr d = Loaded();
    attr = FirstScheme(d)->GetVarAttr(u"Name");
    text = d->DocumentElement()->GetVarAttr(u"Name");
  }
  EXPECT_EQ(KytSmallArenaCount(), arenas + 1);
  EXPECT_EQ(KytToUtf8(VarToStr(attr)) + "|" + KytToUtf8(VarToStr(text)),
            "Blue scheme of the theme|a long theme name");
  attr = Variant();
  EXPECT_EQ(KytSmallArenaCount(), arenas + 1);
  text = Variant();
  EXPECT_EQ(KytSmallArenaCount(), arenas);
}

}  // namespace
}  // namespace kyt
