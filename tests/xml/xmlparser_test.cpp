/*
 * Feeds XML to the parser as wide strings, byte streams, files and program resources, and compares
 * what comes out with an expected tree dump or the exact error message. ErrorOf turns a throw into
 * text, with "<no error>" for a clean run, so good and bad inputs can be table-driven. The stream
 * tests write bytes, rewind, load into a fresh document and then read its dump or its FBOM. Later
 * tests go below Load and drive the byte sources directly with tiny buffers. DefaultEncoding and
 * KytXmlResourceLookup are process-wide, so the tests that change them put them back before
 * ending.
 */
#include <gtest/gtest.h>

#include "platform/rtl/resources.h"
#include "xml/xmlparser.h"
#include "xmltest_util.h"

namespace kyt {
namespace {

using xmltest::Dump;
using xmltest::ErrorOf;

// The whitespace flag is set before LoadXML because it decides which text nodes are built during
// the read. A parse error is not caught here but passes through to the caller's ErrorOf.
std::string Parse(const std::string& utf8, bool preserve = false) {
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  d->set_PreserveWhiteSpace(preserve);
  d->LoadXML(KS(utf8));
  return Dump(d);
}

// The tree string writes an element as name{attributes}(children), text in double quotes, CDATA in
// square brackets, a comment between exclamation marks and an instruction as ?name:data. A
// childless element still shows its empty parentheses, so <a/> becomes a().
struct TContentCase {
  const char* xml;
  bool preserve;
  const char* tree;
};
// Without preserve, whitespace-only text vanishes and trailing blanks are cut while leading ones
// stay: "<a> x <b/> </a>" keeps " x". The cut comes after references are expanded, since
// "&#32;x&#32;" also ends as " x". With preserve, blank runs become text nodes that dump as "",
// and one even appears ahead of <a>. A repeated attribute keeps its first place but takes the last
// value, giving {v=3,w=2}. A DOCTYPE ends at the first ">", so the rest of an internal subset
// turns into text.
const TContentCase kContentCases[] = {
    {"", false, "()"},
    {"  \r\n\t ", false, "()"},
    {"  ", true, "(\"\")"},
    {"<a> x <b/> </a>", false, "(a(\" x\",b()))"},
    {"<a> x <b/> </a>", true, "(\"\",a(\" x\",b(),\"\"))"},
    {"<a>&amp;&lt;&gt;&quot;&apos;</a>", false, "(a(\"&<>\"'\"))"},
    {"<a>&#65;&#x42;</a>", false, "(a(\"AB\"))"},
    // Above U+FFFF: a surrogate pair, in text and in attribute values.
    {"<a v='&#x1F600;&#1114111;'>&#x1F600;&#x10000;</a>", false,
     "(a{v=\U0001F600\U0010FFFF}(\"\U0001F600\U00010000\"))"},
    {"<a>&#32;x&#32;</a>", false, "(a(\" x\"))"},
    {"<A>x</a >", false, "(A(\"x\"))"},
    {"<a>1</a></x>tail<b/>", false, "(a(\"1\"))"},  // a stray end tag at the top ends parsing
    {"<a/></a>ignored", false, "(a())"},
    {"<a v='x\ny\t\"'/>", false, "(a{v=x\ny\t\"}())"},
    {"<a v=\"1\" w = '2' v=\"3\"/>", false, "(a{v=3,w=2}())"},
    {"<a v=\"&lt;&#x41;\"/>", false, "(a{v=<A}())"},
    {"<!-- a -- b --><a/>", false, "(! a -- b !,a())"},
    {"<!---->", false, "(!!)"},
    {"<a><![CDATA[&lt;<b>]]]></a>", false, "(a([&lt;<b>]]))"},
    {"<![cdata[x]]>", false, "([x])"},
    {"<!DOCTYPE a [<!ENTITY x 'y'>]><a/>", false, "(\"]>\",a())"},
    {"<!doctype html><a/>", false, "(a())"},
    {"<?pi  some data ?><a/>", false, "(?pi:some data ,a())"},
    {"x<", false, "(\"x\")"},
    {"<", false, "()"},
    {"<!", false, "()"},
    {"<\u00E9l\u00E9ment \u0436=\"\u4E2D\"/>", false, "(\u00E9l\u00E9ment{\u0436=\u4E2D}())"},
    {"<_a.b-c:d1/>", false, "(_a.b-c:d1())"},
    {"<a\n\tb='1'\n/>", false, "(a{b=1}())"},
};

// The message is compared whole, so any change to the parser's wording, quotes included, has to be
// repeated here.
struct TErrorCase {
  const char* xml;
  const char* message;
};
// An end tag is matched character by character against the open element, and the message names the
// first character that fails: both </abd> and </ab> after <abc> report "c". Numeric references
// stop at U+10FFFF, so 1114112, which is hexadecimal 110000, is refused with the same message as
// missing digits. A capital X is no hexadecimal prefix, so &#X42; fails as a decimal number.
const TErrorCase kErrorCases[] = {
    {"<1a/>", "Name should began with the letter or symbol \"_\""},
    {"<:a/>", "Name should began with the letter or symbol \"_\""},
    {"<a 1='x'/>", "Waiting \">\""},
    {"<a", "Setting of element isn't finished"},
    {"<a=", "Invalid symbol in the element name"},
    {"<a>&#X42;</a>", "Waiting number"},
    {"<a>&#;</a>", "Waiting number"},
    {"<a>&#", "Waiting number"},
    {"<a>&#99999999999;</a>", "Waiting number"},
    {"<a>&#x;</a>", "Waiting hexadecimal number"},
    {"<a>&#x123456789;</a>", "Waiting hexadecimal number"},
    {"<a>&#x110000;</a>", "Waiting hexadecimal number"},
    {"<a v='&#x110000;'/>", "Waiting hexadecimal number"},
    {"<a>&#1114112;</a>", "Waiting number"},
    {"<a>&", "Waiting \"#\" or managing symbol name"},
    {"<a>&copy;</a>", "Incorrect name of a managing symbol"},
    {"<a>&AMP;</a>", "Incorrect name of a managing symbol"},
    {"<a>&amp</a>", "Waiting \";\""},
    {"<a>& </a>", "Name should began with the letter or symbol \"_\""},
    {"<a b></a>", "Waiting \"=\""},
    {"<a b=", "Waiting attribute value"},
    {"<a b=x/>", "Waiting string constant"},
    {"<a b=\"x", "Waiting \"\"\""},
    {"<a b='x", "Waiting \"'\""},
    {"<a b=\"<\"/>", "Symbol \"<\" cannot used in attribute values"},
    {"<a/ >", "Waiting \">\""},
    {"<a>", "Waiting \"/\""},
    {"<a><b></a>", "Waiting \"b\""},
    {"<abc></abd>", "Waiting \"c\""},
    {"<abc></ab>", "Waiting \"c\""},
    {"<r C=\"\"></C>", "Waiting \"r\""},  // the end tag repeats the element's name, not an attribute's
    {"<a></a", "Waiting \">\""},
    {"<a></a x>", "Waiting \">\""},
    {"<!- x -->", "Waiting \"-\""},
    {"<!-- x", "Waiting \"-->\""},
    {"<![CDAT[x]]>", "Waiting \"A[\""},
    {"<![CDATA[x]]", "Waiting \"]]>\""},
    {"<!DOCTYP a>", "Waiting \"E\""},
    {"<!DOCTYPE a", "Waiting \">\""},
    {"<?pi data", "Waiting \"?>\""},
    {"<?1", "Name should began with the letter or symbol \"_\""},
};

TEST(XmlParser, ContentTable) {
  for (const auto& c : kContentCases) {
    std::string got;
    // The error is checked apart from the tree, because after a throw the string stays empty and
    // the tree mismatch alone would not show the cause.
    std::string err = ErrorOf([&] { got = Parse(c.xml, c.preserve); });
    EXPECT_EQ(err, "<no error>") << c.xml;
    EXPECT_EQ(got, c.tree) << c.xml;
  }
}

TEST(XmlParser, ErrorTable) {
  for (const auto& c : kErrorCases) EXPECT_EQ(ErrorOf([&] { Parse(c.xml); }), c.message) << c.xml;
}

// Loading is not all or nothing. Element b is already attached to the tree when its text fails, so
// it remains, empty, beside the finished a.
TEST(XmlParser, ErrorLeavesWhatWasReadBefore) {
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  EXPECT_EQ(ErrorOf([&] { d->LoadXML(u"<r><a x='1'/><b>&bad;</b></r>"); }), "Incorrect name of a managing symbol");
  EXPECT_EQ(Dump(d), "(r(a{x=1}(),b()))");
  d->LoadXML(u"<n/>");  // loading replaces everything
  EXPECT_EQ(Dump(d), "(n())");
}

TEST(XmlParser, DeclarationDependsOnTheCaseRule) {
  // Case-sensitive shared table: "xml" is not the predefined id, so the
  // declaration is an ordinary instruction with its raw data.
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  d->LoadXML(u"<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>");
  EXPECT_EQ(Dump(d), "(?xml:version=\"1.0\" encoding=\"utf-8\",a())");

  IKytXmlNameTablePtr names = KytCreateXmlNameTable(4096);
  // This table belongs to the one document, so relaxing its case rule leaves the shared table of
  // the other tests alone.
  static_cast<TKytXmlNameTable*>(names->GetObject())->SetCaseSensitive(false);
  IKytXmlDocumentPtr ci = KytCreateXmlDocument(u"", u"1.0", u"", names);
  ci->LoadXML(u"<?XML version=\"1.0\" encoding='utf-8' ?><a/>");
  // Under the relaxed rule "XML" resolves to the predefined "xml", so the data is split into
  // attributes instead of being kept raw. Writing then uses the stored lower-case name and double
  // quotes, whatever the input had.
  EXPECT_EQ(Dump(ci), "(?xml:{version=1.0,encoding=utf-8},a())");
  EXPECT_EQ(ci->XML(), u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a/>");
  EXPECT_EQ(ErrorOf([&] { ci->LoadXML(u"<?xml version='1'"); }), "Waiting \"?>\"");
}

TEST(XmlParser, NestingLimit) {
  // Builds depth opening tags followed by as many end tags; a depth of 2 gives <e><e></e></e>.
  auto nested = [](int depth) {
    TKytString s;
    for (int i = 0; i < depth; ++i) s += u"<e>";
    for (int i = 0; i < depth; ++i) s += u"</e>";
    return s;
  };
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  d->LoadXML(nested(KytXmlMaxDepth));
  IKytXmlNodePtr n = d->DocumentElement();
  int depth = 0;
  // Walks down through first children and counts levels until an element has none, which proves
  // that no level was dropped at the limit.
  while (n) {
    ++depth;
    IKytXmlNodeListPtr kids = n->ChildNodes();
    n = kids->Count() ? kids->Item(0) : nullptr;
  }
  EXPECT_EQ(depth, KytXmlMaxDepth);
  // The deepest accepted tree also writes (compactly, as indentation would
  // grow with the square of the depth), converts and reads back.
  d->set_PreserveWhiteSpace(true);
  const TKytString text = d->XML();
  // The innermost pair starts at depth * 3 - 3 and is 7 characters long, and the writer shortens
  // it to <e/>. For a depth of 2, the 7 characters from position 3 are replaced, leaving
  // <e><e/></e>.
  EXPECT_EQ(text, nested(KytXmlMaxDepth).replace(KytXmlMaxDepth * 3 - 3, 7, u"<e/>"));
  IKytXmlDocumentPtr again = xmltest::NewDoc();
  again->LoadXML(text);
  // Set after loading, so here it affects only how the tree is written, without indentation.
  again->set_PreserveWhiteSpace(true);
  EXPECT_EQ(again->XML(), text);
  // LoadXML also accepts the binary form, so the same call covers both ways back.
  again->LoadXML(d->BinaryXML());
  EXPECT_EQ(again->XML(), text);
  IKytXmlElementPtr root = again->DocumentElement();
  root->AppendText(u"t");
  EXPECT_EQ(root->Text(), u"t");
  // The search covers descendants and not the element it starts from, hence one less than the
  // depth.
  EXPECT_EQ(root->GetElementsByTagName(u"e")->Count(), KytXmlMaxDepth - 1);
  EXPECT_EQ(root->CloneNode(true)->GetElementsByTagName(u"e")->Count(), KytXmlMaxDepth - 1);

  EXPECT_EQ(ErrorOf([&] { d->LoadXML(nested(KytXmlMaxDepth + 1)); }), "Document is nested too deeply");
  // Opening tags only, one more than the limit. The string starts as all "<", and the loop fills
  // in "e" and ">" behind each one. The depth error has to come at the opening tag, before the
  // missing end tags could be reported.
  TKytString open(3 * static_cast<size_t>(KytXmlMaxDepth + 1), u'<');
  for (size_t i = 1; i < open.size(); i += 3) open[i] = u'e', open[i + 1] = u'>';
  EXPECT_EQ(ErrorOf([&] { d->LoadXML(open); }), "Document is nested too deeply");
}

// Returns the dump or the error message in one string, so a caller needs a single comparison. The
// mark is read from the document after the load, whether or not it failed.
std::string LoadBytes(const std::string& bytes, TKytBOM* bom = nullptr) {
  TMemoryStream m;
  if (!bytes.empty()) m.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  // Writing leaves the position at the end, and Load reads from the current position.
  m.SetPosition(0);
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  std::string err = ErrorOf([&] { d->Load(m); });
  if (bom) *bom = static_cast<TKytXmlDocument*>(d->GetObject())->FBOM;
  return err == "<no error>" ? Dump(d) : err;
}

// Writes each UTF-16 unit low byte first, so U+4E2D becomes 2D 4E, and a surrogate pair simply
// goes out as two units. The mark is optional because a source driven directly is given bare
// characters.
std::string Utf16LE(const TKytString& s, bool mark = true) {
  std::string b = mark ? std::string("\xFF\xFE") : std::string();
  for (char16_t c : s) {
    b.push_back(static_cast<char>(c & 0xFF));
    b.push_back(static_cast<char>(c >> 8));
  }
  return b;
}

TEST(XmlParser, StreamsByMark) {
  TKytBOM bom;
  EXPECT_EQ(LoadBytes(Utf16LE(u"<a v=\"\u4E2D\"/>"), &bom), "(a{v=\u4E2D}())");
  EXPECT_EQ(bom, bomUTF16LE);
  EXPECT_EQ(LoadBytes(Utf16LE(u"<a/>") + "\x20", &bom), "(a())");  // an odd final byte is dropped
  EXPECT_EQ(LoadBytes(std::string("\xFE\xFF", 2) + "<a/>"), "This encoding isn't supported");
  // The explicit length is needed for the zero bytes; built from the plain literal, the string
  // would end at the first one.
  EXPECT_EQ(LoadBytes(std::string("\x00\x00\xFE\xFF", 4) + "<a/>"), "This encoding isn't supported");
  // These four bytes begin with the UTF-16LE mark FF FE, so the longer mark has to be ruled out
  // before the shorter one is accepted.
  EXPECT_EQ(LoadBytes(std::string("\xFF\xFE\x00\x00", 4) + "<a/>"), "This encoding isn't supported");
  EXPECT_EQ(LoadBytes("+/v8<a/>"), "This encoding isn't supported");
  EXPECT_EQ(LoadBytes("<a v=\"\xE9\x80\"/>", &bom), "(a{v=\u00E9\u20AC}())");  // ANSI without a mark
  EXPECT_EQ(bom, bomNone);
  EXPECT_EQ(LoadBytes("\xEF\xBB\xBF<a v=\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"/>", &bom),
            "(a{v=\u00E9\u20AC\U0001F600}())");
  EXPECT_EQ(bom, bomUTF8);
  // Bytes that are not UTF-8 behind the mark are read as ANSI characters.
  EXPECT_EQ(LoadBytes("\xEF\xBB\xBF<a v=\"\xE9x\xC3\"/>"), "(a{v=\u00E9x\u00C3}())");
  // A lead byte cut off by the end of input does not stop the read; the error is the ordinary one
  // for a missing end tag.
  EXPECT_EQ(LoadBytes("\xEF\xBB\xBF<a>\xC3"), "Waiting \"/\"");
  EXPECT_EQ(LoadBytes(""), "()");
  // Fourteen bytes or fewer are never binary XML.
  EXPECT_EQ(LoadBytes("< binary-xml >"), "Name should began with the letter or symbol \"_\"");
}

TEST(XmlParser, Utf8SequencesAcrossBufferEnds) {
  // A long run of two- and four-byte characters puts sequences across every
  // 65,536-byte buffer boundary.
  std::string body;
  // The expected text is built in step with the bytes, as wide characters, so it does not depend
  // on the decoder under test.
  TKytString expected;
  for (int i = 0; i < 50000; ++i) {
    body += (i % 3) ? "\xC3\xA9" : "\xF0\x9F\x98\x80";
    expected += (i % 3) ? TKytString(u"\u00E9") : TKytString(u"\U0001F600");
  }
  // The body repeats every 8 bytes as 4 + 2 + 2, and the mark and <a> put 6 bytes before it. Byte
  // 65,536 therefore falls 2 bytes into the four-byte character with no padding, 1 byte into it
  // with one space, between characters with two, and inside a two-byte character with three.
  for (int pad = 0; pad < 4; ++pad) {
    TMemoryStream m;
    const std::string bytes = "\xEF\xBB\xBF" + std::string(pad, ' ') + "<a>" + body + "</a>";
    m.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    m.SetPosition(0);
    IKytXmlDocumentPtr d = xmltest::NewDoc();
    d->Load(m);
    EXPECT_EQ(d->DocumentElement()->Text(), expected) << pad;
  }
}

TEST(XmlParser, StreamLoadAtAnyPositionAndLongInput) {
  // A document bigger than one buffer, read from a stream not at its start.
  TKytString big = u"<r>";
  for (int i = 0; i < 20000; ++i) big += u"<item n=\"" + IntToStr(i) + u"\">t&amp;" + IntToStr(i) + u"</item>";
  big += u"</r>";
  const AnsiString ansi = KytToAnsi(big);
  TMemoryStream m;
  m.WriteBuffer("junk", 4);
  m.WriteBuffer(ansi.data(), static_cast<Int64>(ansi.size()));
  // Skips "junk": loading must begin at the stream's current position, not at its start.
  m.SetPosition(4);
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  d->Load(m);
  IKytXmlNodeListPtr items = d->DocumentElement()->ChildNodes();
  // ASSERT stops the test on a wrong count, so the fixed indexes below are not used on a shorter
  // list.
  ASSERT_EQ(items->Count(), 20000);
  EXPECT_EQ(items->Item(19999)->GetAttr(u"n"), u"19999");
  EXPECT_EQ(items->Item(12345)->Text(), u"t&12345");
}

// A memory stream of a class of its own is not read in place: the byte
// source then reads it in buffers.
class TOtherStream : public TMemoryStream {};

// The dump (or the error) of parsing all of aStream through aSource.
template <class TSource>
std::string ParseSource(TStream& aStream, bool aPreserve, Integer aBufSize) {
  // Rewinding lets a caller parse the same stream again with another buffer size.
  aStream.SetPosition(0);
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  auto* doc = static_cast<TKytXmlDocument*>(d->GetObject());
  const std::string err = ErrorOf([&] {
    TSource source(aStream, aBufSize);
    // Parsing straight into the child list bypasses Load and its choice by mark, so TSource alone
    // decides how the bytes are read.
    doc->GetChilds()->ParseXML(source, doc->FNames, aPreserve);
  });
  return err == "<no error>" ? Dump(d) : err;
}

TEST(XmlParser, EverySourceAndBufferSizeReadsAlike) {
  // Each case as ANSI bytes (characters the code page lacks become "?"),
  // read as a string of the same characters for reference, then as bytes
  // in place, as bytes and as UTF-16 in buffers of a few bytes, so that
  // names, values, entities, end tags and markup fall across buffer ends.
  std::vector<std::pair<std::string, bool>> inputs;
  for (const auto& c : kContentCases) inputs.push_back({c.xml, c.preserve});
  for (const auto& c : kErrorCases) inputs.push_back({c.xml, false});
  inputs.push_back({"<r><a x='1'/><a xy='2'/><ab x='3'/><a x='4'>t</a><a x='5'>t&amp;\xC3\xA9</a ></r>", false});
  inputs.push_back({"<r>\xE2\x82\xAC caf\xC3\xA9 &#x4E2D; &#233;</r>", true});
  for (const auto& [utf8, preserve] : inputs) {
    const AnsiString ansi = KytToAnsi(KS(utf8));
    // Converting back from ANSI gives the reference the same losses as the bytes, so a "?"
    // standing in for a lacking character does not count as a difference.
    const TKytString chars = AnsiToKyt(ansi);
    IKytXmlDocumentPtr ref = xmltest::NewDoc();
    ref->set_PreserveWhiteSpace(preserve);
    const std::string refErr = ErrorOf([&] { ref->LoadXML(chars); });
    // A failing input must fail with the same message from every source, so the error text serves
    // as the expectation too.
    const std::string expected = refErr == "<no error>" ? Dump(ref) : refErr;
    TMemoryStream inPlace;
    TOtherStream bytes, wide;
    const std::string utf16 = Utf16LE(chars, false);
    for (TMemoryStream* m : {static_cast<TMemoryStream*>(&inPlace), static_cast<TMemoryStream*>(&bytes)})
      if (!ansi.empty()) m->WriteBuffer(ansi.data(), static_cast<Int64>(ansi.size()));
    if (!utf16.empty()) wide.WriteBuffer(utf16.data(), static_cast<Int64>(utf16.size()));
    EXPECT_EQ(ParseSource<TKytXmlAnsiStmSource>(inPlace, preserve, 65536), expected) << utf8;
    // A size of 1 forces a refill after each byte, so every multi-character token is split
    // somewhere.
    for (Integer size : {1, 2, 3, 5, 8}) {
      EXPECT_EQ(ParseSource<TKytXmlAnsiStmSource>(bytes, preserve, size), expected) << utf8 << " / " << size;
      // Doubled because a UTF-16 unit takes two bytes; this keeps the buffer a whole number of
      // units.
      EXPECT_EQ(ParseSource<TKytXmlUnicodeStmSource>(wide, preserve, 2 * size), expected) << utf8 << " / " << size;
    }
  }
}

TEST(XmlParser, AnsiTextNodesReadAsTheirWideValue) {
  // Read from ANSI bytes, "caf\u00E9 \u20AC & more" is kept as its bytes;
  // a text with a character the code page lacks is kept wide.
  const std::string ansi = "<r><p>caf\xE9 \x80 &amp; more</p><p>x &#x4E2D; y z w</p><p>short</p></r>";
  TMemoryStream m;
  m.WriteBuffer(ansi.data(), static_cast<Int64>(ansi.size()));
  m.SetPosition(0);
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  d->Load(m);
  EXPECT_EQ(m.Position(), m.Size());  // read to its end, as a stream is
  IKytXmlNodeListPtr ps = d->DocumentElement()->ChildNodes();
  const TKytString texts[] = {u"caf\u00E9 \u20AC & more", u"x \u4E2D y z w", u"short"};
  for (Integer i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    IKytXmlNodePtr t = ps->Item(i)->ChildNodes()->Item(0);
    auto* text = static_cast<TKytXmlText*>(KytXmlNodeOf(t));
    // Only the first text is held as bytes. The second contains U+4E2D, and "short" is held wide
    // although it would fit the code page.
    EXPECT_EQ(text->FNarrowText, i == 0);
    EXPECT_EQ(t->Text(), texts[i]);
    // How the text is held must not show: the type reads as a wide string for narrow and wide
    // nodes alike, and for their copies.
    EXPECT_EQ(t->DataType(), varUString);
    const Variant v = t->TypedValue();
    EXPECT_EQ(v.VType(), varUString);
    EXPECT_EQ(v.WideText(), texts[i]);
    EXPECT_EQ(text->Value().WideText(), texts[i]);
    IKytXmlNodePtr copy = t->CloneNode(false);
    EXPECT_EQ(copy->DataType(), varUString);
    EXPECT_EQ(copy->Text(), texts[i]);
  }
  d->set_PreserveWhiteSpace(true);  // written compact
  EXPECT_EQ(d->DocumentElement()->XML(),
            u"<r><p>caf\u00E9 \u20AC &amp; more</p><p>x \u4E2D y z w</p><p>short</p></r>");
  // Binary XML keeps the value as the wide text it stands for.
  IKytXmlDocumentPtr back = xmltest::NewDoc();
  // The reloaded node is checked for type as well as text, since the narrow form must not leak
  // into the binary format.
  back->LoadBinaryXML(d->BinaryXML());
  IKytXmlNodePtr first = back->DocumentElement()->ChildNodes()->Item(0)->ChildNodes()->Item(0);
  EXPECT_EQ(first->DataType(), varUString);
  EXPECT_EQ(first->Text(), texts[0]);
  // Setting a value replaces the bytes.
  IKytXmlNodePtr t = ps->Item(0)->ChildNodes()->Item(0);
  // An ANSI value set by a caller does report varString, unlike bytes kept by the parser, which
  // stand for wide text.
  t->set_TypedValue(Variant::FromAnsiString("raw"));
  EXPECT_EQ(t->DataType(), varString);
  t->set_Text(u"\u4E2D");
  EXPECT_EQ(t->DataType(), varUString);
  EXPECT_EQ(t->Text(), u"\u4E2D");
}

TEST(XmlDocument, LoadFromFileAndMissingFile) {
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  const TKytString missing = u"/nonexistent-folder-kyt/x.xml";
  // The message carries the path, converted to UTF-8 for the comparison.
  EXPECT_EQ(ErrorOf([&] { d->Load(missing); }), "Cannot open file " + KytToUtf8(missing));
}

// A string has no mark of its own, so LoadXML takes FBOM from DefaultEncoding. The mixed-case
// "utf-16LE" shows that the name's letter case does not matter.
TEST(XmlDocument, DefaultEncodingDecidesTheMarkAfterLoading) {
  const TKytString saved = DefaultEncoding;
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  auto* impl = static_cast<TKytXmlDocument*>(d->GetObject());
  DefaultEncoding = u"UTF-8";
  d->LoadXML(u"<a/>");
  EXPECT_EQ(impl->FBOM, bomUTF8);
  // Cleared so that the next check can pass only if the second load sets the mark itself.
  impl->FBOM = bomNone;
  DefaultEncoding = u"utf-16LE";
  d->LoadXML(u"<a/>");
  EXPECT_EQ(impl->FBOM, bomUTF16LE);
  // A failed EXPECT_EQ does not leave the test, so the shared setting is still put back after a
  // mismatch.
  DefaultEncoding = saved;
}

// Type and name must both match for a resource to load. RCDATA can also be given as its number,
// 10, with or without "#", and the name may differ in letter case. An empty resource counts as
// none.
TEST(XmlDocument, LoadResourceReadsTheProgramsNamedResource) {
  const std::string text = "<theme v=\"\xE9\"/>";
  RegisterResourceBytes(u"XMLTHEME", RT_RCDATA, std::vector<Byte>(text.begin(), text.end()));
  RegisterResourceBytes(u"XMLPAGE", RT_HTML, std::vector<Byte>(text.begin(), text.end()));
  RegisterResourceBytes(u"XMLEMPTY", RT_RCDATA, {});
  const struct {
    const char16_t* Type;
    const char16_t* Name;
    bool Loads;
  } cases[] = {{u"RCDATA", u"XMLTHEME", true},  {u"#10", u"xmltheme", true}, {u"10", u"XMLTHEME", true},
               {u"RT_HTML", u"XMLPAGE", true},  {u"html", u"XMLPAGE", true}, {u"RCDATA", u"XMLPAGE", false},
               {u"RCDATA", u"XMLEMPTY", false}, {u"XML", u"XMLTHEME", false}, {u"#0", u"XMLTHEME", false}};
  for (const auto& c : cases) {
    // Starts with a root element, so that an untouched document can be told from one that was
    // emptied.
    IKytXmlDocumentPtr d = KytCreateXmlDocument(u"keep");
    const std::string kept = Dump(d);
    d->LoadResource(c.Type, c.Name);
    EXPECT_EQ(Dump(d), c.Loads ? "(theme{v=\u00E9}())" : kept) << KytToUtf8(c.Type) << " " << KytToUtf8(c.Name);
  }
}

TEST(XmlDocument, LoadResourceLeavesTheDocumentWhenThereIsNone) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"keep");
  d->LoadResource(u"XML", u"NONE");
  EXPECT_TRUE(d->DocumentElement());
  // The hook supplies bytes for one type and name and returns false for the rest. Its bytes go
  // through the normal load, so E9 without a mark is read as ANSI.
  KytXmlResourceLookup = [](const TKytString& t, const TKytString& n, AnsiString& bytes) {
    if (t != u"XML" || n != u"THEME") return false;
    bytes = "<theme v=\"\xE9\"/>";
    return true;
  };
  d->LoadResource(u"XML", u"THEME");
  // Cleared at once because the hook is global and would otherwise answer lookups in later tests.
  KytXmlResourceLookup = nullptr;
  EXPECT_EQ(Dump(d), "(theme{v=\u00E9}())");
}

}  // namespace
}  // namespace kyt
