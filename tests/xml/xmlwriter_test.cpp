/*
 * Checks the text and bytes that an XML document writes. The first tests compare the string form:
 * layout, CDATA splitting and typed values. The later ones save to memory streams or files and
 * compare exact bytes, or load them again and compare trees, covering byte-order marks, surrogates
 * and texts held as narrow bytes. Documents are built through the public interfaces, while some
 * tests reach into the node objects to set the mark or change how a text is stored.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <random>

#include "platform/rtl/files.h"

#include "xml/xmlvalues.h"
#include "xmltest_util.h"

namespace kyt {
namespace {

using xmltest::ErrorOf;

// With white space not preserved, an element starts on a new line with one tab per level. Its end
// tag gets a line of its own when it holds a child element or a text with a line break inside; a
// short text, comment, CDATA section or processing instruction keeps the end tag on the same line.
// With white space preserved, nothing is added.
TEST(XmlWriter, ElementLayoutTable) {
  struct Case {
    const char* xml;  // read with white space not preserved
    bool preserve;    // rule when writing
    const char* out;
  } cases[] = {
      {"<a/>", true, "<a/>"},
      {"<a/>", false, "\r\n<a/>"},
      {"<a>a&lt;b</a>", false, "\r\n<a>a&lt;b</a>"},
      {"<a>a&lt;b</a>", true, "<a>a&lt;b</a>"},
      {"<a><b/></a>", false, "\r\n<a>\r\n\t<b/>\r\n</a>"},
      {"<a><b/></a>", true, "<a><b/></a>"},
      {"<a><b><c>t</c></b></a>", false, "\r\n<a>\r\n\t<b>\r\n\t\t<c>t</c>\r\n\t</b>\r\n</a>"},
      {"<a>x<b/>y</a>", false, "\r\n<a>x\r\n\t<b/>y\r\n</a>"},
      {"<a v='\"&amp;&apos;&lt;&gt;'/>", true, "<a v=\"&quot;&amp;'&lt;&gt;\"/>"},
      {"<a v='1\n2'/>", true, "<a v=\"1\n2\"/>"},
      {"<a>1&#10;2</a>", false, "\r\n<a>1\n2\r\n</a>"},
      {"<a>1&#13;&#10;2&#13;&#10;&#13;&#10;<b/></a>", false, "\r\n<a>1\r\n2\r\n\t<b/>\r\n</a>"},
      {"<a><!--c--></a>", false, "\r\n<a><!--c--></a>"},
      {"<a><![CDATA[x]]></a>", false, "\r\n<a><![CDATA[x]]></a>"},
      {"<a><?p d?></a>", false, "\r\n<a><?p d?></a>"},
      {"<a><![CDATA[]]]]><![CDATA[>]]></a>", true, "<a><![CDATA[]]]]><![CDATA[>]]></a>"},
  };
  for (const auto& c : cases) {
    IKytXmlDocumentPtr d = xmltest::NewDoc();
    // Loading comes before the switch, so the text is parsed under the default rule and the row's
    // flag affects the writing alone.
    d->LoadXML(KS(c.xml));
    d->set_PreserveWhiteSpace(c.preserve);
    EXPECT_EQ(KytToUtf8(d->XML()), c.out) << c.xml;
  }
}

TEST(XmlWriter, CDataSplitAndReadBack) {
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  IKytXmlElementPtr r = d->AppendElement(u"r");
  r->AppendCDATA(u"]]>");
  // The cut falls between the two brackets, so neither section holds the full end sign: the first
  // keeps one bracket and the second the other bracket with the angle.
  EXPECT_EQ(r->XML(), u"\r\n<r><![CDATA[]]]><![CDATA[]>]]></r>");
  r->RemoveAllChilds();
  r->AppendCDATA(u"a]]>b]]>");
  const TKytString text = d->XML();
  EXPECT_EQ(text, u"\r\n<r><![CDATA[a]]]><![CDATA[]>b]]]><![CDATA[]>]]></r>");
  IKytXmlDocumentPtr back = xmltest::NewDoc();
  back->LoadXML(text);
  // Text puts a space between the sections, so it differs from the string that was appended. The
  // section borders survive the reading, which is why the second writing matches the first.
  EXPECT_EQ(back->DocumentElement()->Text(), u"a] ]>b] ]>");  // three sections, joined
  EXPECT_EQ(back->XML(), text);
}

TEST(XmlWriter, ValuesAsText) {
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  IKytXmlElementPtr r = d->AppendElement(u"r");
  r->SetBoolAttr(u"t", true);
  r->SetBoolAttr(u"f", false);
  r->SetDateTimeAttr(u"d", EncodeDateTime(2011, 3, 1, 10, 20, 30, 0));
  r->SetVarAttr(u"n", Variant::Null());
  r->SetFloatAttr(u"x", 0.25);
  // The typed value becomes the element's text, through the same text forms as the attributes.
  r->set_TypedValue(Integer(-5));
  EXPECT_EQ(r->XML(), u"\r\n<r t=\"1\" f=\"0\" d=\"2011-03-01T10-20-30\" n=\"{{null}}\" x=\"0.25\">-5</r>");
}

TEST(XmlWriter, DocumentLayoutAndInnerElements) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"Theme");
  IKytXmlElementPtr root = d->DocumentElement();
  root->SetAttr(u"Name", u"My theme");
  root->AppendElement(u"ColorScheme")->SetAttr(u"Name", u"Blue");
  EXPECT_EQ(d->XML(),
            u"<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Theme Name=\"My theme\">\r\n\t"
            u"<ColorScheme Name=\"Blue\"/>\r\n</Theme>");
  IKytXmlElementPtr inner = root->FindElement(u"ColorScheme");
  inner->AppendElement(u"Globals");
  // An element written by itself starts at level zero, although it sits one level down in its
  // document.
  EXPECT_EQ(inner->XML(), u"\r\n<ColorScheme Name=\"Blue\">\r\n\t<Globals/>\r\n</ColorScheme>");
  // The indent level is shared by all writing, so it must be back at zero afterwards; a level left
  // over would shift the layout of the next text written.
  EXPECT_EQ(FGetXMLIntend, 0);

  IKytXmlDocumentPtr bare = xmltest::NewDoc();
  bare->AppendElement(u"x");
  EXPECT_EQ(bare->XML(), u"\r\n<x/>");
  EXPECT_EQ(bare->ChildNodes()->XML(), u"\r\n<x/>");
}

TEST(XmlWriter, WriteReadWriteIsStable) {
  const char16_t* text =
      u"<?xml version=\"1.0\"?><!--top--><r a=\"1\" b=\"x&amp;y\"><k>t</k> mixed <![CDATA[c]]>"
      u"<e/><deep><deeper><deepest v=\"&lt;&gt;\"/></deeper></deep><?pi data?></r>";
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  d->LoadXML(text);
  // The source lacks the writer's layout, so the comparison starts from the first written form.
  // The equal dumps then show that the added line breaks and tabs did not come back as text nodes.
  const TKytString once = d->XML();
  IKytXmlDocumentPtr again = xmltest::NewDoc();
  again->LoadXML(once);
  EXPECT_EQ(again->XML(), once);
  EXPECT_EQ(xmltest::Dump(again), xmltest::Dump(d));
}

// Gives the saved bytes of a document with one element r whose attribute v holds the value. The
// encoding takes effect when NewDocument runs, so the bytes still follow it after the declaration,
// the first child, is removed.
std::string Saved(const TKytString& encoding, const TKytString& value) {
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  d->NewDocument(u"1.0", encoding, u"r")->SetAttr(u"v", value);
  d->RemoveChild(d->ChildNodes()->Item(0));  // drop the declaration: shorter bytes to compare
  TMemoryStream m;
  d->Save(m);
  return xmltest::Bytes(m);
}

TEST(XmlWriter, SaveInEachEncoding) {
  // A character that the code page lacks is written as a question mark, and no byte-order mark
  // goes in front. The UTF-8 and UTF-16 forms below do start with one.
  EXPECT_EQ(Saved(u"windows-1251", u"\u00E9\u20AC\u4E2D"), "\r\n<r v=\"\xE9\x80?\"/>");
  EXPECT_EQ(Saved(u"UTF-8", u"\u00E9\u20AC\u4E2D"), "\xEF\xBB\xBF\r\n<r v=\"\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD\"/>");
  const std::string le = Saved(u"UTF-16", u"\u4E2D");
  // The lengths are given because the expected bytes contain zeros, at which a plain literal would
  // end.
  EXPECT_EQ(le.substr(0, 4), std::string("\xFF\xFE\r\x00", 4));
  // The last ten bytes are five units, low byte first: opening quote, the character as 2D 4E,
  // closing quote, slash and angle bracket.
  EXPECT_EQ(le.substr(le.size() - 10), std::string("\x2D\x4E\"\x00/\x00>\x00", 8).insert(0, "\"\x00", 2));
  // UTF-8 has no form for an unpaired surrogate: in a value it is written as
  // a character reference, which reads back as the same unit.
  EXPECT_EQ(Saved(u"UTF-8", TKytString{u'a', 0xDC00, u'b', 0xD83D}), "\xEF\xBB\xBF\r\n<r v=\"a&#xDC00;b&#xD83D;\"/>");
}

// Returns a reference, so a test can both read the mark and set the encoding of a document that
// has no declaration. The cast requires the node to be a document.
TKytBOM& MarkOf(const IKytXmlDocumentPtr& d) { return static_cast<TKytXmlDocument*>(KytXmlNodeOf(d))->FBOM; }

// Long texts are encoded piece by piece: a pair of surrogates at any place,
// also right after an unpaired one, stays one character.
TEST(XmlWriter, LongTextsKeepPairsWhole) {
  const std::string smile = "\xF0\x9F\x98\x80";
  // The lengths put surrogates on both sides of a multiple of 4096 units. With 4094 letters, the
  // unpaired unit is at index 4094 and the pair at 4095 and 4096, counted from the start of the
  // value; 8190 does the same one block later.
  for (size_t lead : {4093u, 4094u, 4095u, 4096u, 8190u}) {
    SCOPED_TRACE(lead);
    const TKytString a(lead, u'a');
    const TKytString text = a + TKytString{0xD800, 0xD83D, 0xDE00, u'b'};
    EXPECT_EQ(Saved(u"UTF-8", text), "\xEF\xBB\xBF\r\n<r v=\"" + KytToUtf8(a) + "&#xD800;" + smile + "b\"/>");
    // The code page has no form for any of the three units, and the pair counts as two, hence
    // three question marks.
    EXPECT_EQ(Saved(u"windows-1251", text), "\r\n<r v=\"" + KytToUtf8(a) + "???b\"/>");
    IKytXmlDocumentPtr d = xmltest::NewDoc();
    MarkOf(d) = bomUTF8;
    // A comment cannot hold references, so here the pair stands alone. With 4095 letters it falls
    // at indexes 4095 and 4096.
    d->AppendComment(a + TKytString{0xD83D, 0xDE00});
    TMemoryStream m;
    d->Save(m);
    EXPECT_EQ(xmltest::Bytes(m), "\xEF\xBB\xBF<!--" + KytToUtf8(a) + smile + "-->");
  }
}

TEST(XmlWriter, UnpairedSurrogatesInUtf8ReadBackOrAreRefusedBeforeWriting) {
  const TKytString lone{u'x', 0xD800, u'y'};
  for (bool preserve : {false, true}) {
    IKytXmlDocumentPtr d = xmltest::NewDoc();
    d->set_PreserveWhiteSpace(preserve);
    MarkOf(d) = bomUTF8;
    IKytXmlElementPtr r = d->AppendElement(u"r");
    r->SetAttr(u"v", lone);
    // The y at the end of the first part keeps 0xD800 and 0xDFFF apart; side by side they would
    // form a valid pair and need no reference.
    r->AppendText(lone + TKytString{0xDFFF});
    r->AppendElement(u"e")->set_Text(TKytString{0xDBFF});
    TMemoryStream m;
    d->Save(m);
    // Saving leaves the position at the end of the stream, so it is rewound before loading.
    m.SetPosition(0);
    IKytXmlDocumentPtr back = xmltest::NewDoc();
    back->set_PreserveWhiteSpace(preserve);
    back->Load(m);
    EXPECT_EQ(back->XML(), d->XML());
    EXPECT_EQ(back->DocumentElement()->GetAttr(u"v", u""), lone);
  }
  // Where no reference can stand, nothing is written and a file is left as it was.
  const TKytString name = GetTempPath() + u"kyt_xmlwriter_lone_" + IntToStr(::getpid()) + u".xml";
  const std::string message =
      "Cannot save as UTF-8: a name, comment, CDATA section or processing instruction holds an unpaired surrogate";
  // XML does not expand character references in these places: a comment, a CDATA section, a
  // processing instruction, an element name and an attribute name.
  const std::function<void(const IKytXmlDocumentPtr&)> makers[] = {
      [&](const IKytXmlDocumentPtr& d) { d->AppendComment(lone); },
      [&](const IKytXmlDocumentPtr& d) { d->AppendElement(u"r")->AppendCDATA(lone); },
      [&](const IKytXmlDocumentPtr& d) { d->AppendProcessingInstruction(u"pi", lone); },
      [&](const IKytXmlDocumentPtr& d) { d->AppendElement(u"r")->AppendElement(lone); },
      [&](const IKytXmlDocumentPtr& d) { d->AppendElement(u"r")->SetAttr(lone, u"v"); },
  };
  for (const auto& make : makers) {
    IKytXmlDocumentPtr d = xmltest::NewDoc();
    MarkOf(d) = bomUTF8;
    make(d);
    TMemoryStream m;
    EXPECT_EQ(ErrorOf([&] { d->Save(m); }), message);
    // Even the byte-order mark is missing, so the whole tree is checked before the first byte goes
    // out.
    EXPECT_EQ(m.Size(), 0);
    // A good document is put in the file first. Reading its root back after the refused save shows
    // that the file was neither emptied nor replaced.
    IKytXmlDocumentPtr keep = KytCreateXmlDocument(u"kept");
    keep->Save(name);
    EXPECT_EQ(ErrorOf([&] { d->Save(name); }), message);
    IKytXmlDocumentPtr back = xmltest::NewDoc();
    back->Load(name);
    EXPECT_EQ(back->DocumentElement()->NodeName(), u"kept");
  }
  DeleteFile(name);
}

// Text at the start of a document whose bytes would read as a byte-order
// mark has its first character written as a reference.
TEST(XmlWriter, TextThatLooksLikeAMarkReadsBack) {
  // The rows include the marks of UTF-16 in both byte orders, UTF-8, UTF-7 and big-endian UTF-32.
  // Two depend on the mark already written: FF FE followed by a zero unit gives FF FE 00 00, the
  // little-endian UTF-32 mark, and U+FEFF after the UTF-8 mark would be a second mark. The last
  // two rows only begin like a mark.
  struct Case {
    TKytBOM bom;
    TKytString text;
  } cases[] = {
      {bomNone, u"\u00FF\u00FEx"}, {bomNone, u"\u00FE\u00FFx"}, {bomNone, u"\u00EF\u00BB\u00BFx"},
      {bomNone, u"+/v8-"},         {bomNone, TKytString{0, 0, 0xFE, 0xFF, u'x'}},
      {bomNone, u"\u00FF\u00FE"},  {bomUTF16LE, TKytString{0, u'x'}}, {bomUTF8, u"\uFEFFx"},
      {bomNone, u"+/x"},           {bomNone, u"\u00FF"},
  };
  for (const auto& c : cases) {
    for (bool preserve : {false, true}) {
      SCOPED_TRACE(KytToUtf8(c.text) + " mark " + std::to_string(c.bom) + (preserve ? " preserved" : ""));
      IKytXmlDocumentPtr d = xmltest::NewDoc();
      d->set_PreserveWhiteSpace(preserve);
      MarkOf(d) = c.bom;
      d->AppendText(c.text);
      d->AppendElement(u"a");
      TMemoryStream m;
      d->Save(m);
      m.SetPosition(0);
      IKytXmlDocumentPtr back = xmltest::NewDoc();
      back->set_PreserveWhiteSpace(preserve);
      back->Load(m);
      // A text taken for a mark would change the encoding found on loading and lose characters, so
      // both the mark and the tree are compared.
      EXPECT_EQ(MarkOf(back), c.bom);
      EXPECT_EQ(xmltest::Dump(back), xmltest::Dump(d));
    }
  }
  // Only the first character becomes a reference, and only when needed.
  EXPECT_EQ(Saved(u"windows-1251", u"x"), "\r\n<r v=\"x\"/>");
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  d->AppendText(u"\u00FF\u00FE\u00FF\u00FE");
  TMemoryStream m;
  d->Save(m);
  EXPECT_EQ(xmltest::Bytes(m), "&#x00FF;\xFE\xFF\xFE");
}

// A text the parser keeps as ANSI bytes is written from its bytes: the
// saved bytes are those of the same document with every text held wide, in
// each encoding and white-space rule, also across the writer's blocks of
// sixteen bytes and of 4096 units.
TEST(XmlWriter, TextsKeptAsBytesSaveAsTheirWideForm) {
  // Plain ASCII, the characters escaping names, line breaks, characters of
  // the code page from 0x80 (two bytes and three bytes in UTF-8) and one the
  // code page lacks (its text stays wide).
  const std::u16string_view pieces[] = {u"plain text ", u"&amp;", u"&lt;", u"&gt;", u"&quot;", u"'", u"\r\n",
                                        u"\n",          u"\t",    u"\u00E9", u"\u00FF\u00FE", u"\u20AC",
                                        u"\u2019",      u"\u00A0", u"\u4E2D"};
  // The fixed seed gives the same texts on each run, so a failing round can be repeated.
  std::mt19937 rng(26);
  auto text = [&](size_t aPieces, bool aForeign) {
    TKytString t;
    while (aPieces--) {
      // The character missing from the code page is the last piece and can be drawn only when
      // aForeign is set; otherwise the range stops one short. It must therefore stay last in the
      // table.
      const size_t k = rng() % (std::size(pieces) - (aForeign ? 0 : 1));
      t += pieces[k];
    }
    return t;
  };
  for (int round = 0; round < 12; ++round) {
    TKytString xml = u"<r a=\"" + text(3, false) + u"\">";
    for (int i = 0; i < 40; ++i) {
      // Elements 0, 13, 26 and 39 get 600 pieces, to run through many blocks; the others get 0 to
      // 11, so empty and very short texts occur too.
      const size_t length = i % 13 == 0 ? 600 : rng() % 12;
      xml += u"<e>" + text(length, rng() % 8 == 0) + u"</e>";
      if (i % 5 == 0) xml += text(rng() % 6, false) + u"<f/>";
    }
    xml += u"</r>";
    for (bool preserve : {false, true}) {
      IKytXmlDocumentPtr d = xmltest::NewDoc();
      d->set_PreserveWhiteSpace(preserve);
      d->LoadXML(xml);
      // The same tree with every text held wide.
      Integer kept = 0;
      std::function<void(TKytXmlNode*)> widen = [&](TKytXmlNode* n) {
        if (n->FNodeType == KYT_TEXT_NODE) {
          auto* t = static_cast<TKytXmlText*>(n);
          // Counts the texts still held as bytes, before the next line stores the wide form back
          // into the node.
          kept += t->FNarrowText;
          t->set_Text(t->get_Text());
        }
        // A node without children may have no list at all.
        if (n->FChilds)
          for (TKytXmlNode* c : n->FChilds->FItems) widen(c);
      };
      IKytXmlDocumentPtr wide = xmltest::NewDoc();
      wide->set_PreserveWhiteSpace(preserve);
      wide->LoadXML(xml);
      widen(KytXmlNodeOf(wide));
      // If the parser kept no text as bytes, both documents would be stored alike and the
      // comparison below would prove nothing.
      ASSERT_GT(kept, 10);
      for (TKytBOM mark : {bomNone, bomUTF8, bomUTF16LE}) {
        MarkOf(d) = mark;
        MarkOf(wide) = mark;
        TMemoryStream a, b;
        d->Save(a);
        wide->Save(b);
        ASSERT_EQ(xmltest::Bytes(a), xmltest::Bytes(b)) << "round " << round << " mark " << mark;
      }
    }
  }
}

TEST(XmlWriter, SaveRefusesOtherMarksAfterWritingTheMark) {
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  TMemoryStream in;
  // The length is explicit because the third byte is zero. The first two are the big-endian UTF-16
  // mark.
  in.WriteBuffer("\xFE\xFF\x00<", 4);
  in.SetPosition(0);
  EXPECT_EQ(ErrorOf([&] { d->Load(in); }), "This encoding isn't supported");
  EXPECT_EQ(d->ChildNodes()->Count(), 0);
  TMemoryStream out;
  // The failed load left its mark in the document, so saving meets the same unsupported encoding.
  // Here the two mark bytes go out before the error, unlike the surrogate check, which writes
  // nothing.
  EXPECT_EQ(ErrorOf([&] { d->Save(out); }), "This encoding isn't supported");
  EXPECT_EQ(xmltest::Bytes(out), "\xFE\xFF");
}

TEST(XmlWriter, SaveToFileAndLoadBack) {
  const TKytString name = GetTempPath() + u"kyt_xmlwriter_" + IntToStr(::getpid()) + u".xml";
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"Theme", u"1.0", u"UTF-8");
  d->DocumentElement()->SetAttr(u"Name", u"\u00C9t\u00E9 \u4E2D");
  d->Save(name);
  IKytXmlDocumentPtr back = xmltest::NewDoc();
  back->Load(name);
  // The loaded document is held in memory, so the file can go before the checks and does not
  // remain if one of them fails.
  DeleteFile(name);
  EXPECT_EQ(back->DocumentElement()->GetAttr(u"Name"), u"\u00C9t\u00E9 \u4E2D");
  EXPECT_EQ(back->XML(), d->XML());
  const TKytString bad = u"/nonexistent-folder-kyt/x.xml";
  EXPECT_EQ(ErrorOf([&] { d->Save(bad); }), "Cannot create file " + KytToUtf8(bad));
}

}  // namespace
}  // namespace kyt
