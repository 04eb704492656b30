/*
 * Checks the document tree through its interfaces: the name table, new documents, attributes,
 * child lists, text, cloning, ownership and the reading of one very large element. Nodes hold
 * their names as ids of a name table, and documents made without a table share the default one.
 * Whether a table ignores case changes how names are filed, so tests that depend on the rule use a
 * table of their own or run in a child process. Many checks compare exact XML text, ids or error
 * messages, so a change of wording or layout in the library shows up here.
 */
#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/units.h"
#include "xml/xmldom.h"

namespace kyt {
namespace {

// A document on a table of its own, so that case rules set here never reach
// the shared default table.
IKytXmlDocumentPtr OwnDoc(bool aCaseSensitive, const TKytString& aRoot = u"Theme") {
  IKytXmlNameTablePtr names = KytCreateXmlNameTable(4096);
  // The rule comes before the document is made: names are filed by a hash that depends on it, and
  // a later switch does not file them again.
  static_cast<TKytXmlNameTable*>(names->GetObject())->SetCaseSensitive(aCaseSensitive);
  return KytCreateXmlDocument(aRoot, u"1.0", u"", names);
}

// Turns an expected exception into its message. When nothing is thrown, the text returned matches
// no message, so the comparison fails; exceptions of other classes pass through and fail the test.
TKytString MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"<no error>";
}

TEST(XmlNameTable, PredefinedIdsAndCaseRules) {
  IKytXmlNameTablePtr t = KytCreateXmlNameTable(4096);
  auto* impl = static_cast<TKytXmlNameTable*>(t->GetObject());
  // Ids are given out in order of registration, and the five names a table starts with take 0 to
  // 4. The first new name therefore gets 5.
  EXPECT_EQ(impl->FXmlTextNameID, 0);
  EXPECT_EQ(impl->FXmlCDATASectionNameID, 1);
  EXPECT_EQ(impl->FXmlCommentNameID, 2);
  EXPECT_EQ(impl->FXmlDocumentNameID, 3);
  EXPECT_EQ(impl->FXmlID, 4);
  EXPECT_EQ(t->GetName(4), u"xml");
  // -1 stands for no name in both directions: it reads as an empty text, and an empty text gives
  // -1.
  EXPECT_EQ(t->GetName(-1), u"");
  EXPECT_EQ(t->GetID(u""), -1);
  // Case-sensitive: the predefined "xml" was filed under its upper-case
  // hash, so this lookup registers a second "xml".
  const Integer second = t->GetID(u"xml");
  EXPECT_EQ(second, 5);
  EXPECT_EQ(t->GetID(u"Color"), 6);
  EXPECT_EQ(t->GetID(u"color"), 7);
  EXPECT_EQ(t->GetID(u"Color"), 6);
  impl->SetCaseSensitive(false);
  EXPECT_EQ(t->GetID(u"XML"), 4);  // filed under the upper-case hash
  EXPECT_EQ(t->GetID(u"xMl"), 4);
  // "Color" was filed while the table was case-sensitive and is not
  // re-filed: an upper-case lookup misses it and registers the name again.
  EXPECT_EQ(t->GetID(u"COLOR"), 8);
  EXPECT_EQ(t->GetID(u"cOlOr"), 8);
  EXPECT_EQ(t->GetName(6), u"Color");
  EXPECT_EQ(t->GetName(8), u"COLOR");  // stored as first passed in
}

TEST(XmlNameTable, FactoryMakesTheSharedTableCaseInsensitiveForGood) {
  // Runs in a child process, so the change to the shared table does not reach the other tests. A
  // failed check in the child would not be reported here, so the result travels as the exit code.
  EXPECT_EXIT(
      {
        InitializeUnits();
        const Integer before = DefaultNameTable->GetID(u"SharedProbe");
        IKytXmlDocumentPtr d = KytCreateXmlDocument(u"Theme", u"1.0", u"", nullptr, false);
        bool ok = !DefaultNameTableImpl->CaseSensitive() && DefaultNameTable->GetID(u"SHAREDPROBE") != before;
        d = nullptr;
        IKytXmlDocumentPtr d2 = KytCreateXmlDocument(u"Other");
        ok = ok && !DefaultNameTableImpl->CaseSensitive() && d2->get_CaseSensitive();
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(XmlDocument, NewDocumentMakesDeclarationAndRoot) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"Theme");
  IKytXmlNodeListPtr kids = d->ChildNodes();
  ASSERT_EQ(kids->Count(), 2);
  IKytXmlProcessingInstructionPtr pi = kids->Item(0)->AsProcessingInstruction();
  // The declaration is an ordinary first child, a processing instruction named "xml" with its
  // attributes as one text.
  ASSERT_TRUE(pi);
  EXPECT_EQ(pi->NodeName(), u"xml");
  EXPECT_EQ(pi->Text(), u"version=\"1.0\" encoding=\"windows-1251\"");
  EXPECT_EQ(kids->Item(1)->NodeName(), u"Theme");
  EXPECT_TRUE(d->DocumentElement() == kids->Item(1));
  EXPECT_EQ(d->NodeType(), 9);
  EXPECT_EQ(d->NodeName(), u"#document");

  // The encoding selects the mark kind used for saving.
  auto* impl = static_cast<TKytXmlDocument*>(d->GetObject());
  EXPECT_EQ(impl->FBOM, bomNone);
  d->NewDocument(u"1.0", u"utf-8", u"Theme");
  EXPECT_EQ(impl->FBOM, bomUTF8);
  d->NewDocument(u"1.0", u"UTF-16", u"Theme");
  EXPECT_EQ(impl->FBOM, bomUTF16LE);
  d->NewDocument(u"1.0", u"ascii", u"Theme");
  // "ascii" selects no mark, so the one from the UTF-16 call before it stays.
  EXPECT_EQ(impl->FBOM, bomUTF16LE);
  // Each NewDocument replaces the children, so after four documents there are still two.
  EXPECT_EQ(d->ChildNodes()->Count(), 2);
}

// The search runs through the direct children in order and gives the first one whose name and
// attribute value both match. Values are compared with conversion, so 5 and "5" find the same
// element, while a value that cannot be converted rules out its element and not the search.
TEST(XmlNode, FindElementByNameAndAttributeValue) {
  IKytXmlDocumentPtr d = OwnDoc(false);
  IKytXmlElementPtr root = d->DocumentElement();
  root->AppendElement(u"Other")->SetAttr(u"Name", u"Blue");
  root->AppendElement(u"ColorScheme");  // without the attribute: passed over
  IKytXmlElementPtr black = root->AppendElement(u"ColorScheme");
  black->SetAttr(u"Name", u"Black");
  IKytXmlElementPtr number = root->AppendElement(u"ColorScheme");
  number->SetIntAttr(u"Name", 5);  // cannot be compared with "Blue": passed over
  IKytXmlElementPtr blue = root->AppendElement(u"ColorScheme");
  blue->SetAttr(u"Name", u"Blue");
  IKytXmlElementPtr nulled = root->AppendElement(u"ColorScheme");
  nulled->SetVarAttr(u"Name", Variant::Null());

  EXPECT_TRUE(root->FindElement(u"ColorScheme", u"Name", u"Blue") == blue);
  EXPECT_TRUE(root->FindElement(u"colorscheme", u"NAME", u"Blue") == blue);  // names ignore case here
  EXPECT_FALSE(root->FindElement(u"ColorScheme", u"Name", u"blue"));        // values never do
  EXPECT_TRUE(root->FindElement(u"ColorScheme", u"Name", Integer(5)) == number);
  EXPECT_TRUE(root->FindElement(u"ColorScheme", u"Name", u"5") == number);
  // Null matches a stored Null; an empty variant matches nothing here.
  EXPECT_TRUE(root->FindElement(u"ColorScheme", u"Name", Variant::Null()) == nulled);
  EXPECT_FALSE(root->FindElement(u"ColorScheme", u"Name", Variant()));
  // Without an attribute to compare, the first child of that name wins, even one that has no
  // attributes.
  EXPECT_TRUE(root->FindElement(u"ColorScheme") == root->ChildNodes()->Item(1));
  EXPECT_FALSE(root->FindElement(u"", u"Name", u"Blue"));
  EXPECT_FALSE(blue->FindElement(u"ColorScheme"));  // no child list: nothing

  IKytXmlDocumentPtr cs = OwnDoc(true);
  cs->DocumentElement()->AppendElement(u"ColorScheme")->SetAttr(u"Name", u"Blue");
  EXPECT_FALSE(cs->DocumentElement()->FindElement(u"colorscheme", u"Name", u"Blue"));
}

TEST(XmlNode, AttributeStoreKeepsOrderAndTypes) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"r");
  IKytXmlElementPtr e = d->DocumentElement();
  e->SetAttr(u"a", u"1");
  e->SetAttr(u"b", u"2");
  e->SetAttr(u"c", u"3");
  e->SetAttr(u"a", u"one");  // replaced in place
  ASSERT_EQ(e->AttrCount(), 3);
  EXPECT_EQ(e->AttrNames(0), u"a");
  EXPECT_EQ(e->AttrValues(0), u"one");
  // The attributes behind the removed one move down by one and keep their order, so indexes held
  // from before are no longer right.
  e->RemoveAttr(u"a");
  ASSERT_EQ(e->AttrCount(), 2);
  EXPECT_EQ(e->AttrNames(0), u"b");
  EXPECT_EQ(e->AttrNames(1), u"c");
  e->RemoveAttr(u"zz");  // absent: nothing
  EXPECT_EQ(e->AttrCount(), 2);

  // A missing attribute reports varOleStr, while a text that was set reports varUString.
  EXPECT_EQ(e->GetAttrType(u"missing"), varOleStr);
  e->SetIntAttr(u"i", 12);
  EXPECT_EQ(e->GetAttrType(u"i"), varInteger);
  EXPECT_EQ(e->GetAttrType(u"b"), varUString);
  e->set_AttrValues(0, u"bee");
  EXPECT_EQ(e->GetAttr(u"b"), u"bee");
  EXPECT_TRUE(e->AttrExists(u"c"));
  e->RemoveAllAttrs();
  EXPECT_EQ(e->AttrCount(), 0);
  EXPECT_FALSE(e->AttrExists(u"c"));
}

// A getter returns the given default only when the attribute is absent. A value that is there but
// cannot be converted throws, as "x" does for a number and for a truth value.
TEST(XmlNode, TypedAttributeReadsAndDefaults) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"r");
  IKytXmlElementPtr e = d->DocumentElement();
  EXPECT_EQ(e->GetAttr(u"Name", u"Unknown"), u"Unknown");
  EXPECT_EQ(e->GetIntAttr(u"n", 7), 7);
  EXPECT_TRUE(e->GetBoolAttr(u"b", true));
  EXPECT_DOUBLE_EQ(e->GetFloatAttr(u"f", 1.25), 1.25);
  EXPECT_EQ(e->GetHexAttr(u"h", 9), 9);
  EXPECT_EQ(e->GetEnumAttr(u"m", {u"x"}, 3), 3);
  EXPECT_TRUE(e->GetVarAttr(u"v", Variant::Null()).IsNull());
  // The "@" addresses an attribute; an absent one reads as empty text.
  EXPECT_EQ(e->get_Values(u"@v").WideText(), u"");

  e->SetAttr(u"n", u"12");
  EXPECT_EQ(e->GetIntAttr(u"n", 0), 12);
  e->SetAttr(u"x", u"x");
  EXPECT_THROW(e->GetIntAttr(u"x", 0), EVariantTypeCastError);
  EXPECT_THROW(e->GetBoolAttr(u"x", false), EVariantTypeCastError);

  e->SetBoolAttr(u"b", true);
  EXPECT_EQ(e->GetAttrType(u"b"), varBoolean);
  // The truth value keeps its type in memory and is written as 1. An element's text starts with a
  // line break.
  EXPECT_EQ(e->XML(), u"\r\n<r n=\"12\" x=\"x\" b=\"1\"/>");
  e->SetAttr(u"b", u"0");
  EXPECT_FALSE(e->GetBoolAttr(u"b", true));

  // The last argument is the least number of digits: 255 with 4 is padded to "00FF", while -1 with
  // 2 still takes all eight digits.
  e->SetHexAttr(u"c", 255, 4);
  EXPECT_EQ(e->GetAttr(u"c"), u"00FF");
  EXPECT_EQ(e->GetHexAttr(u"c", 0), 255);
  e->SetHexAttr(u"c", -1, 2);
  EXPECT_EQ(e->GetAttr(u"c"), u"FFFFFFFF");

  e->SetFloatAttr(u"f", 2.5);
  EXPECT_EQ(e->GetAttrType(u"f"), varDouble);
  // A comma is accepted as the decimal sign although the current separator is a point.
  e->SetAttr(u"g", u"2,5");
  EXPECT_DOUBLE_EQ(e->GetFloatAttr(u"g", 0), 2.5);

  const TDateTime when = EncodeDateTime(2011, 3, 1, 10, 20, 30, 0);
  e->RemoveAllAttrs();
  e->SetDateTimeAttr(u"d", when);
  // The date and time are written with hyphens between hours, minutes and seconds, and a text of
  // that form reads back to the same moment. With colons, as below, only the date is taken.
  EXPECT_EQ(e->XML(), u"\r\n<r d=\"2011-03-01T10-20-30\"/>");
  e->SetAttr(u"t", u"2011-03-01T10-20-30");
  EXPECT_DOUBLE_EQ(e->GetDateTimeAttr(u"t", 0), when);
  EXPECT_DOUBLE_EQ(e->GetDateTimeAttr(u"d", 0), when);
  e->SetAttr(u"t", u"2011-03-01T10:20:30");
  EXPECT_DOUBLE_EQ(e->GetDateTimeAttr(u"t", 0), EncodeDate(2011, 3, 1));
}

TEST(XmlNode, EnumAttributes) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"Elem");
  IKytXmlElementPtr e = d->DocumentElement();
  e->SetAttr(u"Mode", u"RIGHT");
  // The result is the place in the list, counted from 0, and case is ignored: "RIGHT" matches the
  // second entry.
  EXPECT_EQ(e->GetEnumAttr(u"Mode", {u"left", u"right"}, 0), 1);
  EXPECT_EQ(e->NeedEnumAttr(u"Mode", {u"left", u"right"}), 1);
  e->SetAttr(u"Mode", u"centre");
  EXPECT_EQ(MessageOf([&] { e->GetEnumAttr(u"Mode", {u"left", u"right"}, 0); }),
            u"Invalid attribute vaalue \"Mode\" of element \"Elem\".\r\nValid values:\r\nleft\r\nright");
  // With an empty list no value can match, so an attribute that is present throws even though a
  // default is given.
  EXPECT_EQ(MessageOf([&] { e->GetEnumAttr(u"Mode", {}, 0); }),
            u"Invalid attribute vaalue \"Mode\" of element \"Elem\".\r\nValid values:\r\n");
  // The two functions word a missing attribute differently, "not found" here and "not set" for
  // NeedAttr.
  EXPECT_EQ(MessageOf([&] { e->NeedEnumAttr(u"Other", {u"a"}); }), u"Attribute \"Other\" not found");
  EXPECT_EQ(MessageOf([&] { e->NeedAttr(u"Other"); }), u"Attribute \"Other\" not set");
}

TEST(XmlNode, ChildListsAndTheirErrors) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"r");
  IKytXmlElementPtr r = d->DocumentElement();
  r->RemoveAllChilds();  // never had children: nothing
  // An element without children gives an empty list, not a null one, so callers can count without
  // a check.
  IKytXmlNodeListPtr none = r->ChildNodes();
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Count(), 0);
  EXPECT_EQ(MessageOf([&] { none->Item(0); }), u"Getting element error: Index is out of range");

  IKytXmlElementPtr a = r->AppendElement(u"a");
  IKytXmlElementPtr b = r->AppendElement(u"b");
  // The list is live: fetched once, it shows every insertion, replacement and removal made below.
  IKytXmlNodeListPtr kids = r->ChildNodes();
  EXPECT_EQ(MessageOf([&] { kids->Item(-1); }), u"Getting element error: Index is out of range");
  EXPECT_EQ(MessageOf([&] { kids->Item(kids->Count()); }), u"Getting element error: Index is out of range");

  IKytXmlElementPtr stranger = d->CreateElement(u"s");
  IKytXmlElementPtr c = d->CreateElement(u"c");
  // The order is now c, a, b, and the next call puts "end" behind them.
  r->InsertBefore(c, a);
  r->InsertBefore(d->CreateElement(u"end"), stranger);  // not a child: appended
  ASSERT_EQ(kids->Count(), 4);
  EXPECT_EQ(kids->Item(0)->NodeName(), u"c");
  EXPECT_EQ(kids->Item(3)->NodeName(), u"end");
  EXPECT_TRUE(c->ParentNode() == r);

  // The new node takes the old one's place at index 2, and the count stays the same.
  r->ReplaceChild(stranger, b);
  EXPECT_EQ(kids->Item(2)->NodeName(), u"s");
  EXPECT_FALSE(b->ParentNode());  // detached
  r->ReplaceChild(b, d->CreateElement(u"x"));  // old child not listed: nothing
  EXPECT_EQ(kids->Count(), 4);
  r->RemoveChild(a);
  EXPECT_EQ(kids->Count(), 3);
  EXPECT_FALSE(a->ParentNode());

  EXPECT_EQ(r->NeedChild(u"s")->NodeName(), u"s");
  EXPECT_EQ(MessageOf([&] { r->NeedChild(u"zz"); }), u"Error: child element \"zz\" not found.");
  // Creates the child on the first call and returns that same node on the next one. SetChildText
  // below likewise creates "made" and reuses "new".
  IKytXmlNodePtr ensured = r->EnsureChild(u"new");
  EXPECT_EQ(kids->Count(), 4);
  EXPECT_TRUE(r->EnsureChild(u"new") == ensured);
  r->SetChildText(u"new", u"v");
  r->SetChildText(u"made", u"w");
  EXPECT_EQ(r->GetChildText(u"new"), u"v");
  EXPECT_EQ(r->GetChildText(u"made"), u"w");
  EXPECT_EQ(r->GetChildText(u"absent", u"def"), u"def");
  EXPECT_EQ(r->SelectNodes(u"new")->Count(), 1);
  EXPECT_TRUE(r->SelectSingleNode(u"made"));
  // A plain element name is accepted as a query. A path, a name that starts with a digit or one
  // with a space inside raises this error, so it is not taken for an empty result.
  EXPECT_EQ(MessageOf([&] { r->SelectSingleNode(u"a/b"); }), u"This feature isn't implemented yet in KytXML");
  EXPECT_EQ(MessageOf([&] { r->SelectNodes(u"1a"); }), u"This feature isn't implemented yet in KytXML");
  EXPECT_EQ(MessageOf([&] { r->get_Values(u"a b"); }), u"This feature isn't implemented yet in KytXML");
}

// The parts are joined with one space. Comments, processing instructions and the empty element add
// nothing, not even a space. Without PreserveWhiteSpace each part is trimmed, so the section gives
// "w"; with it the joining space and the two of its own make three.
TEST(XmlNode, TextJoinsElementsTextAndCData) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"r");
  IKytXmlElementPtr r = d->DocumentElement();
  r->AppendElement(u"a")->AppendText(u"x");
  r->AppendElement(u"b")->set_Text(u"y");
  r->AppendComment(u"c");
  r->AppendElement(u"empty");
  r->AppendProcessingInstruction(u"pi", u"data");
  r->AppendText(u"z");
  r->AppendCDATA(u"  w  ");
  EXPECT_EQ(r->Text(), u"x y z w");
  d->set_PreserveWhiteSpace(true);
  EXPECT_EQ(r->Text(), u"x y z   w  ");
  EXPECT_EQ(d->Text(), u"x y z   w  ");
  // Setting the text of the document removes the declaration and the root and leaves one text
  // node.
  d->set_Text(u"only");
  EXPECT_EQ(d->ChildNodes()->Count(), 1);
  EXPECT_EQ(d->ChildNodes()->Item(0)->NodeType(), 3);
}

TEST(XmlElement, DirectValueMovesIntoATextNodeWhenChildrenArrive) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"r");
  IKytXmlElementPtr r = d->DocumentElement();
  // A text set this way is kept in the element itself with its type; no text node exists yet.
  r->set_Text(u"abc");
  EXPECT_EQ(r->DataType(), varUString);
  r->set_TypedValue(Integer(42));
  EXPECT_EQ(r->DataType(), varInteger);
  EXPECT_EQ(r->Text(), u"42");
  r->set_Text(u"abc");
  // A child cannot stand beside a direct value, so the value first becomes a text node, which puts
  // it in front of the new child.
  r->AppendElement(u"child");
  IKytXmlNodeListPtr kids = r->ChildNodes();
  ASSERT_EQ(kids->Count(), 2);
  EXPECT_EQ(kids->Item(0)->NodeType(), 3);
  EXPECT_EQ(kids->Item(0)->Text(), u"abc");
  // The element no longer has a value of its own and now reports the general text type; the
  // earlier varUString is gone.
  EXPECT_EQ(r->DataType(), varOleStr);
  EXPECT_EQ(r->TypedValue().WideText(), u"abc");
  // The text follows the start tag directly, while the child element gets a line and a tab of its
  // own.
  EXPECT_EQ(r->XML(), u"\r\n<r>abc\r\n\t<child/>\r\n</r>");

  // An empty query names the element itself, so the two children give way to the new value.
  r->set_Values(u"", Variant(1.5));
  EXPECT_EQ(r->ChildNodes()->Count(), 1);  // the value became a text node again
  r->set_Values(u"@at", Integer(3));
  EXPECT_EQ(r->GetAttrType(u"at"), varInteger);
  // A plain name addresses a child element, which is created when it is set. Reading a missing one
  // gives empty text and creates nothing that shows here.
  r->set_Values(u"kid", u"k");
  EXPECT_EQ(r->get_Values(u"kid").WideText(), u"k");
  EXPECT_EQ(r->get_Values(u"nobody").WideText(), u"");
}

TEST(XmlElement, ReplaceTextByCDataAndBinaryData) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"r");
  IKytXmlElementPtr r = d->DocumentElement();
  r->AppendText(u"old");
  r->AppendElement(u"keep");
  // The old text goes, the element stays, and the new sections are appended behind it. The text is
  // split inside the closing mark, into "a]" and "]>b", so that neither section contains it.
  r->ReplaceTextByCDATASection(u"a]]>b");
  IKytXmlNodeListPtr kids = r->ChildNodes();
  ASSERT_EQ(kids->Count(), 3);
  EXPECT_EQ(kids->Item(0)->NodeName(), u"keep");
  EXPECT_EQ(kids->Item(1)->Text(), u"a]");
  EXPECT_EQ(kids->Item(2)->Text(), u"]>b");
  // An empty text still leaves one section, which replaces the two from before.
  r->ReplaceTextByCDATASection(u"");
  EXPECT_EQ(kids->Count(), 2);
  EXPECT_EQ(kids->Item(1)->NodeType(), 4);

  // Zero, line break and high bytes could not pass through as plain characters, so they show that
  // the data is encoded in the text.
  const Byte data[] = {0, 1, 2, 3, 254, 255, 10, 13};
  r->ReplaceTextByBynaryData(data, 8, 4);
  EXPECT_EQ(kids->Count(), 2);
  // The length is given because the first byte is zero; without it the expected string would be
  // empty.
  EXPECT_EQ(r->GetTextAsBynaryData(), std::string(reinterpret_cast<const char*>(data), 8));
}

TEST(XmlNode, CloneCopiesAttributesAndChildren) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"r");
  IKytXmlElementPtr r = d->DocumentElement();
  r->SetAttr(u"a", u"1");
  r->AppendElement(u"k")->AppendText(u"t");
  r->AppendComment(u"c");
  // A shallow clone takes the attributes along but no children, and stands outside the tree.
  IKytXmlNodePtr shallow = r->CloneNode(false);
  EXPECT_FALSE(shallow->ParentNode());
  EXPECT_EQ(shallow->GetAttr(u"a"), u"1");
  EXPECT_EQ(shallow->ChildNodes()->Count(), 0);
  IKytXmlNodePtr deep = r->CloneNode(true);
  EXPECT_EQ(deep->XML(), r->XML());
  // The clone uses the same table, so the name ids copied into it keep their meaning.
  EXPECT_TRUE(deep->NameTable() == r->NameTable());

  IKytXmlElementPtr v = d->CreateElement(u"v");
  v->set_Text(u"direct");
  EXPECT_EQ(v->CloneNode(true)->Text(), u"");  // the direct value is not copied

  IKytXmlNodePtr doc2 = d->CloneNode(true);
  EXPECT_EQ(doc2->NodeType(), 9);
  EXPECT_EQ(doc2->XML(), d->XML());
}

TEST(XmlNode, GetElementsByTagNameWalksMatchingElements) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"r");
  IKytXmlElementPtr r = d->DocumentElement();
  EXPECT_EQ(r->GetElementsByTagName(u"x")->Count(), 0);
  IKytXmlElementPtr x1 = r->AppendElement(u"x");
  x1->AppendElement(u"x");
  r->AppendElement(u"y")->AppendElement(u"x");  // under a non-matching element: not visited
  r->AppendElement(u"x");
  // The three are the first x, the x inside it and the last one: the walk goes down only through
  // elements that match.
  EXPECT_EQ(r->GetElementsByTagName(u"x")->Count(), 3);
}

// An id means something only in its own table, so moving a node to another document has to look up
// its names again. That goes for attribute names and for everything below the node as well.
TEST(XmlNode, AppendingAcrossNameTablesRemapsNames) {
  IKytXmlDocumentPtr a = OwnDoc(true, u"A");
  IKytXmlDocumentPtr b = OwnDoc(true, u"B");
  IKytXmlElementPtr moved = a->CreateElement(u"Moved");
  moved->SetAttr(u"Colour", u"Red");
  moved->AppendElement(u"Inner")->SetAttr(u"Deep", u"1");
  // Kept to show at the end that the old table still knows the name under its old id.
  const Integer before = moved->NodeNameID();
  b->DocumentElement()->AppendChild(moved);
  EXPECT_TRUE(moved->NameTable() == b->NameTable());
  EXPECT_EQ(moved->NodeName(), u"Moved");
  EXPECT_EQ(moved->AttrNames(0), u"Colour");
  IKytXmlNodePtr inner = moved->ChildNodes()->Item(0);
  EXPECT_EQ(inner->NodeName(), u"Inner");
  EXPECT_EQ(inner->AttrNames(0), u"Deep");
  EXPECT_TRUE(inner->NameTable() == b->NameTable());
  EXPECT_EQ(b->NameTable()->GetName(moved->NodeNameID()), u"Moved");
  EXPECT_EQ(a->NameTable()->GetName(before), u"Moved");
}

// Appending does not take a node out of its former parent, so both lists hold it. The parent link
// names the latest one, and removing the node clears the link only when it is removed from that
// parent.
TEST(XmlNode, NodeInTwoParentsAndParentLinks) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"r");
  IKytXmlElementPtr p1 = d->DocumentElement()->AppendElement(u"p1");
  IKytXmlElementPtr p2 = d->DocumentElement()->AppendElement(u"p2");
  IKytXmlElementPtr n = p1->AppendElement(u"n");
  p2->AppendChild(n);
  EXPECT_EQ(p1->ChildNodes()->Count(), 1);
  EXPECT_EQ(p2->ChildNodes()->Count(), 1);
  EXPECT_TRUE(n->ParentNode() == p2);
  EXPECT_TRUE(n->OwnerDocument() == d);
  p1->RemoveChild(n);  // the link names p2, which still holds it
  EXPECT_TRUE(n->ParentNode() == p2);
  p2->RemoveAllChilds();
  EXPECT_FALSE(n->ParentNode());
  // The owner is reached through the parents, so a node without one has no document either.
  EXPECT_FALSE(n->OwnerDocument());
}

TEST(XmlOwnership, TreeGoesWithTheLastReference) {
  IKytXmlElementPtr kept;
  IKytXmlNodeListPtr list;
  {
    IKytXmlDocumentPtr d = KytCreateXmlDocument(u"r");
    kept = d->DocumentElement()->AppendElement(u"kept");
    kept->AppendElement(u"grandchild");
    // The list is held on its own and keeps its nodes alive after the element it came from is
    // gone.
    list = d->DocumentElement()->ChildNodes();
    EXPECT_TRUE(kept->ParentNode());
  }
  // The document and its root are gone; what is still referenced lives on
  // without a parent.
  EXPECT_FALSE(kept->ParentNode());
  EXPECT_FALSE(kept->OwnerDocument());
  EXPECT_EQ(kept->ChildNodes()->Count(), 1);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_TRUE(list->Item(0) == kept);
}

TEST(XmlOwnership, RefusesCyclesAndFreesDeepTrees) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"r");
  IKytXmlElementPtr a = d->DocumentElement()->AppendElement(u"a");
  IKytXmlElementPtr b = a->AppendElement(u"b");
  const TKytString cycle = u"A node cannot be inserted into itself or into one of its descendants";
  // The check comes before any change, so b is still without children after three refused
  // insertions. The third try reaches the root, two levels above b.
  EXPECT_EQ(MessageOf([&] { b->AppendChild(a); }), cycle);
  EXPECT_EQ(MessageOf([&] { a->AppendChild(a); }), cycle);
  EXPECT_EQ(MessageOf([&] { b->InsertBefore(d->DocumentElement(), nullptr); }), cycle);
  EXPECT_EQ(b->ChildNodes()->Count(), 0);

  // A chain far deeper than any stack could unwind recursively.
  IKytXmlElementPtr top = d->CreateElement(u"deep");
  IKytXmlElementPtr cur = top;
  for (int i = 0; i < 200000; ++i) cur = cur->AppendElement(u"deep");
  // This reference holds the deepest element. It has to go first, so that releasing the top takes
  // down the complete chain at once.
  cur = nullptr;
  top = nullptr;  // frees all 200,001 elements
  SUCCEED();
}

}  // namespace
}  // namespace kyt

namespace kyt {
namespace {

TEST(XmlNameTable, CrowdedBucketsAnswerLikeAScan) {
  // Two-character names c1 c2 with 33 * c1 + c2 constant share one bucket.
  IKytXmlNameTablePtr t = KytCreateXmlNameTable(4096);
  auto* impl = static_cast<TKytXmlNameTable*>(t->GetObject());
  std::vector<TKytString> names;
  // The second character makes up for the first: 65 goes with 1855 and 104 with 568. Each name
  // thus hashes to 4000, and all 40 are different.
  for (char16_t c1 = u'A'; c1 < u'A' + 40; ++c1) names.push_back(TKytString{c1, char16_t(4000 - 33 * c1)});
  std::vector<Integer> ids;
  for (const auto& n : names) ids.push_back(t->GetID(n));
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(t->GetID(names[i]), ids[i]);
  // Five names from the start and 40 new ones: the second round of lookups added none.
  EXPECT_EQ(impl->NameCount(), 5 + 40);
  // Switching the rule re-files nothing: the upper-case forms hash elsewhere
  // or find the first entry with that upper-case spelling.
  impl->SetCaseSensitive(false);
  for (size_t i = 0; i < names.size(); ++i) {
    // The first lookup after the switch may register the name again, so ids can differ from those
    // before; a repeated lookup must then give the same one.
    const Integer id = t->GetID(names[i]);
    EXPECT_EQ(t->GetName(id).size(), 2u);
    EXPECT_EQ(t->GetID(names[i]), id);
  }
}

// The lookup as a plain scan of the buckets, upper-casing at each compare.
class TScanTable {
 public:
  explicit TScanTable(size_t aBuckets) : FBuckets(aBuckets) {
    // The flag is still false here, so these names are filed under their upper-case hash as in the
    // real table. Setting it true before this line would put them in other buckets, and ids would
    // drift apart.
    for (const char16_t* n : {u"#text", u"#cdata-section", u"#comment", u"#document", u"xml"}) GetID(n);
    FCaseSensitive = true;
  }
  // The hash is taken from the key under the current rule, so an entry filed under the other rule
  // is found only if its bucket happens to be the same. In a bucket the oldest match wins.
  // Otherwise the name is stored as passed in, and its index becomes the id.
  Integer GetID(const TKytString& aName) {
    if (aName.empty()) return -1;
    const TKytString key = FCaseSensitive ? aName : KytUnicodeUpper(aName);
    Cardinal h = 0;
    // Unsigned arithmetic wraps on overflow, which long names rely on.
    for (char16_t c : key) h = h * 33 + c;
    auto& bucket = FBuckets[h % FBuckets.size()];
    for (Integer id : bucket)
      if ((FCaseSensitive ? FNames[size_t(id)] : KytUnicodeUpper(FNames[size_t(id)])) == key) return id;
    FNames.push_back(aName);
    bucket.push_back(Integer(FNames.size() - 1));
    return bucket.back();
  }
  bool FCaseSensitive = false;

 private:
  std::vector<TKytString> FNames;
  std::vector<std::vector<Integer>> FBuckets;
};

TEST(XmlNameTable, AnswersLikeAScanAcrossCaseRuleChanges) {
  // Four buckets fill far beyond a short scan; names mix cases, and the
  // rule changes while entries filed under the other rule stay where they are.
  IKytXmlNameTablePtr t = KytCreateXmlNameTable(4);
  auto* impl = static_cast<TKytXmlNameTable*>(t->GetObject());
  TScanTable reference(4);
  const char16_t letters[] = {u'a', u'A', u'b', u'B', u'\u00E9', u'\u00C9', u'x', u'M'};
  Cardinal seed = 12345;
  // Uses the upper bits, because the low bits of such a generator repeat after a few steps.
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int step = 0; step < 4000; ++step) {
    // The rule flips at steps 699, 1399, 2099, 2799 and 3499, and the reference takes its flag
    // from the real table so the two cannot differ.
    if (step % 700 == 699) {
      impl->SetCaseSensitive(!impl->CaseSensitive());
      reference.FCaseSensitive = impl->CaseSensitive();
    }
    TKytString name;
    for (Cardinal k = 1 + next() % 4; k > 0; --k) name += letters[next() % 8];
    // Stops at the first difference: one extra registration would shift the ids that follow and
    // bury the cause.
    ASSERT_EQ(t->GetID(name), reference.GetID(name)) << "step " << step;
  }
}

TEST(XmlParser, ManyAttributesOnOneElement) {
  TKytString s = u"<a";
  // Comparing each new name with all earlier ones would take about 450 million compares, so this
  // size shows whether repeated names are found in a quicker way.
  for (int i = 0; i < 30000; ++i) s += u" n" + IntToStr(i) + u"='" + IntToStr(i) + u"'";
  // The repeated name replaces the value of n7 at its old place, so the count stays at 30,000.
  s += u" n7='again'/>";
  // A table of its own keeps these 30,000 names out of the shared one.
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"", u"1.0", u"", KytCreateXmlNameTable(4096));
  d->LoadXML(s);
  IKytXmlElementPtr a = d->DocumentElement();
  ASSERT_EQ(a->AttrCount(), 30000);
  EXPECT_EQ(a->AttrValues(7), u"again");
  EXPECT_EQ(a->AttrNames(7), u"n7");
  EXPECT_EQ(a->GetAttr(u"n29999"), u"29999");
}

}  // namespace
}  // namespace kyt
