// Attributes and children are kept in compact arrays whose storage changes
// shape as they grow and shrink (in place, exact blocks, larger blocks).
// Every step of a long run of edits must leave the same order and values
// as a plain list would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xmltest_util.h"

namespace kyt {
namespace {

// A document on a name table of its own: the shared table's spelling and
// case rule depend on the tests that ran before.
IKytXmlDocumentPtr OwnDoc() { return KytCreateXmlDocument({}, u"1.0", {}, KytCreateXmlNameTable(4096)); }

// A value inline in the variant for even i, in a block of its own for odd i.
TKytString ValueOf(int i) { return i % 2 ? u"a value long enough for a block " + IntToStr(i) : IntToStr(i); }

std::string AttrDump(const IKytXmlNodePtr& n) {
  std::string s;
  for (Integer i = 0; i < n->AttrCount(); ++i) s += KytToUtf8(n->AttrNames(i)) + "=" + KytToUtf8(n->AttrValues(i)) + ";";
  return s;
}

std::string ModelDump(const std::vector<std::pair<int, TKytString>>& aModel) {
  std::string s;
  for (const auto& [k, v] : aModel) s += "a" + std::to_string(k) + "=" + KytToUtf8(v) + ";";
  return s;
}

TEST(XmlCompactArrays, AttributesKeepOrderAndValuesThroughGrowthAndRemoval) {
  IKytXmlDocumentPtr d = OwnDoc();
  IKytXmlElementPtr e = d->NewDocument(u"1.0", {}, u"e");
  std::vector<std::pair<int, TKytString>> model;
  // Grow to 17 (through every block size up to 32 entries), replacing
  // values on the way, then remove from the front, the middle and the end
  // in turn until none is left.
  for (int i = 0; i < 17; ++i) {
    e->SetAttr(u"a" + IntToStr(i), ValueOf(i));
    model.push_back({i, ValueOf(i)});
    const int k = i / 2;
    e->SetAttr(u"a" + IntToStr(k), ValueOf(i + 100));
    model[static_cast<size_t>(k)].second = ValueOf(i + 100);
    ASSERT_EQ(AttrDump(e), ModelDump(model)) << "after adding a" << i;
  }
  EXPECT_EQ(AttrDump(e->CloneNode(false)), ModelDump(model));
  for (int step = 0; !model.empty(); ++step) {
    const size_t at = step % 3 == 0 ? 0 : step % 3 == 1 ? model.size() / 2 : model.size() - 1;
    e->RemoveAttr(u"a" + IntToStr(model[at].first));
    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    ASSERT_EQ(AttrDump(e), ModelDump(model)) << "after removal " << step;
  }
  EXPECT_EQ(e->AttrCount(), 0);
  e->SetIntAttr(u"again", 5);
  EXPECT_EQ(e->GetIntAttr(u"again", 0), 5);
}

TEST(XmlCompactArrays, ChildrenKeepOrderAcrossTheInlineSlots) {
  IKytXmlDocumentPtr d = OwnDoc();
  IKytXmlElementPtr root = d->NewDocument(u"1.0", {}, u"r");
  std::vector<IKytXmlNodePtr> model;
  auto check = [&](const std::string& aWhen) {
    IKytXmlNodeListPtr l = root->ChildNodes();
    ASSERT_EQ(l->Count(), static_cast<Integer>(model.size())) << aWhen;
    for (size_t i = 0; i < model.size(); ++i) {
      EXPECT_EQ(l->Item(static_cast<Integer>(i)).get(), model[i].get()) << aWhen << " item " << i;
      EXPECT_EQ(model[i]->ParentNode().get(), IKytXmlNodePtr(root).get()) << aWhen;
    }
  };
  // Insert at the front, the end and the middle in turn up to 12 children.
  for (int i = 0; i < 12; ++i) {
    IKytXmlNodePtr c = d->CreateElement(u"c" + IntToStr(i));
    const size_t at = i % 3 == 0 ? 0 : i % 3 == 1 ? model.size() : model.size() / 2;
    root->InsertBefore(c, at < model.size() ? model[at] : nullptr);
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), c);
    check("insert " + std::to_string(i));
  }
  root->ReplaceChild(d->CreateText(u"t"), model[5]);
  EXPECT_EQ(model[5]->ParentNode(), nullptr);
  model[5] = root->ChildNodes()->Item(5);
  check("replace");
  // Remove down to one child, then grow again past the inline slots.
  while (model.size() > 1) {
    const size_t at = model.size() % 2 ? 0 : model.size() - 1;
    root->RemoveChild(model[at]);
    EXPECT_EQ(model[at]->ParentNode(), nullptr);
    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    check("remove down to " + std::to_string(model.size()));
  }
  for (int i = 0; i < 4; ++i) model.push_back(IKytXmlNodePtr(root->AppendElement(u"n" + IntToStr(i))));
  check("append again");
  root->RemoveAllChilds();
  model.clear();
  check("cleared");
}

// Attributes are handed to a node in one go; an error in the middle of a
// list still leaves the node holding those read before it.
TEST(XmlCompactArrays, AnErrorInsideTheAttributesKeepsThoseReadBefore) {
  struct Case {
    const char16_t* Text;
    const char* Error;
    const char* Dump;
  } cases[] = {
      {u"<a x='1' y=2/>", "Waiting string constant", "(a{x=1}())"},
      {u"<a x='1' x='2' y='<'/>", "Symbol \"<\" cannot used in attribute values", "(a{x=2}())"},
      {u"<a p='1' q='2' r='3' s='4' t='5' u='6' v='7' w='8' x='9' y", "Waiting \"=\"",
       "(a{p=1,q=2,r=3,s=4,t=5,u=6,v=7,w=8,x=9}())"},
  };
  for (const Case& c : cases) {
    IKytXmlDocumentPtr d = OwnDoc();
    EXPECT_EQ(xmltest::ErrorOf([&] { d->LoadXML(c.Text); }), c.Error) << KytToUtf8(c.Text);
    EXPECT_EQ(xmltest::Dump(d), c.Dump) << KytToUtf8(c.Text);
  }
  // Binary XML cut inside the attributes of its one element: a count the
  // reader takes in one block, and one it grows as it reads.
  for (const int total : {12, 20}) {
    IKytXmlDocumentPtr d = KytCreateXmlDocument(u"root", u"1.0", u"", KytCreateXmlNameTable(4096));
    for (int i = 0; i < total; ++i) d->DocumentElement()->SetAttr(u"a" + IntToStr(i), IntToStr(i));
    const TKytString full = d->BinaryXML();
    size_t previous = static_cast<size_t>(total);
    bool partial = false;
    for (size_t cut = full.size() - 1; cut > full.size() - 48; --cut) {
      IKytXmlDocumentPtr back = OwnDoc();
      EXPECT_EQ(xmltest::ErrorOf([&] { back->LoadBinaryXML(full.substr(0, cut)); }), "Read data error") << cut;
      IKytXmlElementPtr root = back->DocumentElement();
      ASSERT_TRUE(root) << cut;
      const size_t count = static_cast<size_t>(root->AttrCount());
      for (size_t i = 0; i < count; ++i) {
        const TKytString n = IntToStr(static_cast<int>(i));
        EXPECT_EQ(root->AttrNames(static_cast<Integer>(i)), u"a" + n) << cut;
        EXPECT_EQ(root->AttrValues(static_cast<Integer>(i)), n) << cut;
      }
      EXPECT_LE(count, previous) << cut;
      previous = count;
      partial = partial || (count > 8 && count < static_cast<size_t>(total));
    }
    EXPECT_TRUE(partial) << total;
  }
}

}  // namespace
}  // namespace kyt
