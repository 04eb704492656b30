#include <gtest/gtest.h>

#include "xml/binxml.h"
#include "xmltest_util.h"

namespace kyt {
namespace {

using xmltest::ErrorOf;

class TBytesWriter : public TKytBinXmlWriter {
 public:
  TBytesWriter() : TKytBinXmlWriter(0) {}
  void Write(const void* aBuf, size_t aSize) override {
    Bytes.append(static_cast<const char*>(aBuf), aSize);
  }
  std::string Bytes;
};

TEST(BinXml, LongintSizes) {
  struct Case {
    Longint value;
    std::string bytes;
  } cases[] = {
      {0, std::string(1, '\0')},
      {127, "\x7F"},
      {128, "\x80\x80"},
      {300, "\x81\x2C"},
      {32511, "\xFE\xFF"},
      {32512, std::string("\xFF\x00\x7F\x00\x00", 5)},
      {32767, std::string("\xFF\xFF\x7F\x00\x00", 5)},
      {32768, std::string("\xFF\x00\x80\x00\x00", 5)},
      {-1, "\xFF\xFF\xFF\xFF\xFF"},
  };
  for (const auto& c : cases) {
    TBytesWriter w;
    w.WriteLongint(c.value);
    EXPECT_EQ(w.Bytes, c.bytes) << c.value;
    TKytString s = KytBinXmlSignature + TKytString(4, u'\0');
    for (unsigned char b : w.Bytes) s.push_back(b);
    TKytStrXmlReader r(s);
    EXPECT_EQ(r.ReadLongint(), c.value);
  }
}

TEST(BinXml, VariantsRoundTripWithTheirCodes) {
  const Byte bytes[] = {9, 8, 7};
  const Variant values[] = {
      Variant(), Variant::Null(), Variant::FromSmallint(-300), Variant(Integer(-70000)),
      Variant::FromSingle(1.5f), Variant(3.25), Variant::FromCurrencyRaw(123456789), Variant::FromDate(40603.5),
      Variant(true), Variant::FromShortInt(-5), Variant::FromByte(250), Variant::FromWord(65000),
      Variant::FromLongWord(4000000000u), Variant(Int64(-1) << 40), Variant::FromAnsiString("\xE9x"),
      Variant::FromBytes(bytes, 3), Variant::FromBytes(nullptr, 0), Variant(u"\u4E2D text"),
  };
  TKytStrXmlWriter w(0, 16);  // a small buffer, so writes cross it
  for (const auto& v : values) w.WriteVariant(v);
  w.FlushBuf();
  TKytStrXmlReader r(w.FData);
  for (const auto& v : values) {
    const Variant back = r.ReadVariant();
    EXPECT_TRUE(back.Identical(v)) << v.VType() << " read as " << back.VType();
  }
  EXPECT_EQ(ErrorOf([&] { r.ReadLongint(); }), "Read data error");

  // Text of the library is stored as code 8 and reads back as text of the
  // library; a wide string variant reads back the same way.
  TBytesWriter t;
  t.WriteVariant(Variant(u"ab"));
  EXPECT_EQ(t.Bytes, std::string("\x08\x02" "a\x00" "b\x00", 6));
  TBytesWriter o;
  o.WriteVariant(Variant::FromOleStr(u"ab"));
  EXPECT_EQ(o.Bytes, t.Bytes);
}

TEST(BinXml, InvalidTypesAndNodeKinds) {
  TKytStrXmlWriter w(0, 64);
  w.WriteLongint(varUInt64);
  w.FlushBuf();
  TKytStrXmlReader r(w.FData);
  EXPECT_EQ(ErrorOf([&] { r.ReadVariant(); }), "Read value error: Invalid type");

  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"r");
  d->DocumentElement()->AppendChild(xmltest::NewDoc());  // a document as a child cannot be written
  EXPECT_EQ(ErrorOf([&] { d->BinaryXML(); }), "BinaryXML write error: incorrect node type");
}

TEST(BinXml, DocumentRoundTrip) {
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"Theme");
  IKytXmlElementPtr root = d->DocumentElement();
  root->SetAttr(u"Name", u"\u4E2D");
  root->SetIntAttr(u"Count", 3);
  root->AppendComment(u"note \u4E2D");
  root->AppendCDATA(u"<cdata>");
  root->AppendProcessingInstruction(u"pi", u"data");
  IKytXmlElementPtr v = root->AppendElement(u"Value");
  v->set_TypedValue(2.5);
  root->AppendElement(u"Empty");
  root->AppendText(u"tail");

  for (Cardinal options : {0u, 1u}) {
    TMemoryStream m;
    d->SaveBinary(m, options);
    m.SetPosition(0);
    IKytXmlDocumentPtr back = xmltest::NewDoc();
    back->Load(m);
    EXPECT_FALSE(back->NameTable() == d->NameTable());  // a table of its own
    IKytXmlElementPtr r2 = back->DocumentElement();
    EXPECT_EQ(r2->GetAttr(u"Name"), u"\u4E2D");  // values keep every character
    EXPECT_EQ(r2->GetAttrType(u"Name"), varUString);
    EXPECT_EQ(r2->GetAttrType(u"Count"), varInteger);
    IKytXmlElementPtr v2 = r2->FindElement(u"Value");
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->DataType(), varDouble);  // a direct value keeps its type
    const TKytString comment = r2->ChildNodes()->Item(0)->XML();
    EXPECT_EQ(comment, options ? u"<!--note \u4E2D-->" : u"<!--note ?-->");
    EXPECT_EQ(back->XML(), options ? d->XML() : d->XML().replace(d->XML().find(u"note \u4E2D"), 6, u"note ?"));
  }
  IKytXmlDocumentPtr fromString = xmltest::NewDoc();
  fromString->LoadXML(d->BinaryXML());  // LoadXML recognises the mark
  EXPECT_EQ(fromString->DocumentElement()->GetIntAttr(u"Count", 0), 3);
}

TEST(BinXml, OneElementWithOptionsZero) {
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  d->AppendElement(u"Only");
  IKytXmlDocumentPtr back = xmltest::NewDoc();
  back->LoadBinaryXML(d->BinaryXML());
  EXPECT_EQ(xmltest::Dump(back), "(Only())");
  EXPECT_TRUE(KytXmlIsInBinaryFormat(d->BinaryXML()));
  EXPECT_FALSE(KytXmlIsInBinaryFormat(u"< binary-xml"));
}

TEST(BinXml, DamagedInput) {
  // A table of its own keeps the data small: the shared one holds the names of every test.
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"root", u"1.0", u"", KytCreateXmlNameTable(4096));
  for (int i = 0; i < 50; ++i) d->DocumentElement()->AppendElement(u"e")->SetAttr(u"i", IntToStr(i));
  const TKytString full = d->BinaryXML();
  // Every cut ends in "Read data error" and keeps what was read before.
  for (size_t cut = 14; cut < full.size(); cut += 7) {
    IKytXmlDocumentPtr back = xmltest::NewDoc();
    EXPECT_EQ(ErrorOf([&] { back->LoadBinaryXML(full.substr(0, cut)); }), "Read data error") << cut;
  }
  TMemoryStream m;
  d->SaveBinary(m, 0);
  m.SetSize(m.Size() - 3);
  m.SetPosition(0);
  IKytXmlDocumentPtr back = xmltest::NewDoc();
  EXPECT_EQ(ErrorOf([&] { back->Load(m); }), "Read data error");
  EXPECT_EQ(back->DocumentElement()->ChildNodes()->Count(), 50);

  auto forged = [](const std::string& tail) {
    TKytString s = KytBinXmlSignature + TKytString(4, u'\0');
    for (unsigned char b : tail) s.push_back(b);
    IKytXmlDocumentPtr doc = xmltest::NewDoc();
    return ErrorOf([&] { doc->LoadBinaryXML(s); });
  };
  // Counts that the rest of the data cannot hold are refused before anything is allocated.
  EXPECT_EQ(forged(std::string("\xFF\xFF\xFF\xFF\x7F", 5)), "Read data error");                // names
  EXPECT_EQ(forged(std::string("\x00\xFF\xFF\xFF\xFF\x7F", 6)), "Read data error");            // buckets
  EXPECT_EQ(forged(std::string("\x00\x00", 2)), "Read data error");                            // no buckets
  EXPECT_EQ(forged(std::string("\x00\x01\x01\x05\x00", 5)), "Read data error");                // bucket index
  EXPECT_EQ(forged(std::string("\x00\x01\x00\x00\xFF\xFF\xFF\xFF\x7F", 9)), "Read data error");  // children
  EXPECT_EQ(forged(std::string("\x00\x01\x00\x00\x01\x02", 6)), "BinaryXML read error: incorrect node type");
  EXPECT_EQ(forged(std::string("\x00\x01\x00\x00\x01\x01\x00\x0E", 8)), "Read value error: Invalid type");
  EXPECT_EQ(forged(std::string("\x00\x01\x00\x00\x01\x03\x08\xFF\xFF\xFF\xFF\x7F", 12)), "Read data error");
}

TEST(BinXml, NestingLimit) {
  auto nested = [](int depth) {
    TKytString s = KytBinXmlSignature + TKytString(4, u'\0');
    s += TKytString{0, 1, 0, 0};  // no names, one bucket, none used; document: no attributes
    for (int i = 0; i < depth; ++i) s += TKytString{1, 1, 0, 0, 0};  // one element child, id 0, empty, no attributes
    s.push_back(0);  // the innermost has no children
    return s;
  };
  IKytXmlDocumentPtr d = xmltest::NewDoc();
  EXPECT_EQ(ErrorOf([&] { d->LoadBinaryXML(nested(KytXmlMaxDepth)); }), "<no error>");
  EXPECT_EQ(ErrorOf([&] { d->LoadBinaryXML(nested(KytXmlMaxDepth + 1)); }), "Document is nested too deeply");
}

}  // namespace
}  // namespace kyt
