// Documents built at random through the interfaces, saved as text in each
// of the three encodings and as binary XML, must load back to the same tree.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "xmltest_util.h"

namespace kyt {
namespace {

// Draws names, texts and whole trees from one seeded engine. The draws follow one another, so
// adding or moving one changes all that comes after it for the same seed.
struct TGenerator {
  std::mt19937 Rng;
  bool AnsiOnly;  // only characters of the ANSI code page
  TGenerator(unsigned seed, bool ansiOnly) : Rng(seed), AnsiOnly(ansiOnly) {}

  // Gives 0 to n - 1, both ends included. The distribution needs its lower bound not above its
  // upper one, so n has to be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Rng); }

  TKytString Name() {
    static const char16_t* ansi[] = {u"a", u"Item", u"_x", u"\u00E9l\u00E9ment", u"n-1.2:z", u"ColorScheme", u"b9"};
    static const char16_t* wide[] = {u"\u0436\u0443\u043A", u"\u4E2D\u6587", u"\u03B1\u03B2"};
    // With AnsiOnly set the test stops before Pick, so no number is drawn here. Otherwise about
    // one name in four comes from the wide list.
    if (!AnsiOnly && Pick(4) == 0) return wide[Pick(3)];
    return ansi[Pick(7)];
  }

  char16_t Char() {
    static const char16_t ansi[] = u"abcXYZ019 &<>\"'\t\r\n;=/?!-[]\u00E9\u00FF\u20AC\u00A0";
    static const char16_t wide[] = u"\u4E2D\u0436\uFFFD\u3042";
    if (!AnsiOnly && Pick(6) == 0) return wide[Pick(4)];
    // The count less 1 leaves out the terminating zero, which must not get into a text. The wide
    // array above has four characters, so Pick(4) stays clear of its zero too.
    return ansi[Pick(sizeof ansi / sizeof ansi[0] - 1)];
  }

  TKytString Text(int maxLen) {
    TKytString s;
    const int n = Pick(maxLen + 1);
    for (int i = 0; i < n; ++i) s.push_back(Char());
    // The character takes two units and is appended as a pair, so a text can be up to maxLen + 2
    // units long and never holds half a pair.
    if (!AnsiOnly && Pick(5) == 0) s += u"\U0001F600";
    return s;
  }

  // Text that a text node keeps through writing and reading: no white space
  // at either end.
  TKytString NodeText() {
    // Both loops strip everything up to U+0020, control characters included. A no-break space,
    // U+00A0, lies above that and stays at the ends.
    TKytString s = Text(12);
    while (!s.empty() && s.front() <= u' ') s.erase(0, 1);
    while (!s.empty() && s.back() <= u' ') s.pop_back();
    // An empty text would leave no characters in the saved text to read a node from.
    return s.empty() ? TKytString(u"t") : s;
  }

  // Removes one unit per match and searches again from the start, so a match formed by a removal
  // is found too: "a---b" becomes "a--b", then "a-b". The pattern must not be empty, as an empty
  // one is found at 0 every time and the loop would not end.
  TKytString Without(TKytString s, std::u16string_view bad) {
    for (size_t i; (i = s.find(bad)) != TKytString::npos;) s.erase(i, 1);
    return s;
  }

  // Adds up to three attributes and five children, and calls itself for the child elements. The
  // root is filled at depth 0 and elements at depth 5 get no children, which bounds the recursion.
  void Fill(const IKytXmlNodePtr& parent, int depth) {
    const int attrs = Pick(4);
    // A name drawn twice replaces the earlier value, so the element may end with fewer attributes
    // than were drawn.
    for (int i = 0; i < attrs; ++i) parent->SetAttr(Name(), Text(10));
    const int kids = depth > 4 ? 0 : Pick(6);
    bool lastWasText = false;
    for (int i = 0; i < kids; ++i) {
      switch (Pick(6)) {
        case 0:
          // Both continues go to the next child and pass over the reset below the switch, so the
          // flag stays set until a node of another kind stands between two texts.
          if (lastWasText) continue;  // adjacent texts would read back as one
          parent->AppendText(NodeText());
          lastWasText = true;
          continue;
        // The mark that ends a section would cut it short and leave the rest as plain text.
        case 1: parent->AppendCDATA(Without(Text(8), u"]]>")); break;
        // All hyphens go: a pair is not allowed inside a comment, and a single one at the end
        // would touch the closing mark.
        case 2: parent->AppendComment(Without(Without(Text(8), u"--"), u"-")); break;
        // The leading letter keeps the data from being empty or from starting with white space,
        // which would read back as part of the gap behind the target.
        case 3: parent->AppendProcessingInstruction(u"pi", u"d" + Without(Text(6), u"?>")); break;
        // Picks 4 and 5 both land here, so about a third of the children are elements.
        default: Fill(parent->AppendElement(Name()), depth + 1); break;
      }
      lastWasText = false;
    }
  }
};

TEST(XmlRoundTrip, RandomDocumentsInEveryEncodingAndBinary) {
  struct Encoding {
    const char16_t* name;
    bool ansiOnly;
  } encodings[] = {{u"", true}, {u"UTF-16", false}, {u"UTF-8", false}};
  int checked = 0;
  for (const auto& enc : encodings) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
      // The two wide encodings get the same seed and thus the same trees; the ANSI run starts from
      // another one.
      TGenerator gen(seed * 7919 + (enc.ansiOnly ? 1 : 2), enc.ansiOnly);
      IKytXmlDocumentPtr d = KytCreateXmlDocument(u"root", u"1.0", enc.name);
      gen.Fill(d->DocumentElement(), 0);
      const std::string tree = xmltest::Dump(d);

      TMemoryStream text;
      d->Save(text);
      // Writing leaves the position behind the last byte, so Load would find nothing without this.
      text.SetPosition(0);
      IKytXmlDocumentPtr back = xmltest::NewDoc();
      back->Load(text);
      ASSERT_EQ(xmltest::Dump(back), tree) << KytToUtf8(enc.name) << " seed " << seed;
      EXPECT_EQ(back->XML(), d->XML());

      for (Cardinal options : {0u, 1u}) {
        TMemoryStream bin;
        d->SaveBinary(bin, options);
        bin.SetPosition(0);
        IKytXmlDocumentPtr fromBinary = xmltest::NewDoc();
        fromBinary->Load(bin);
        // With options 0 a tree holding wide characters is not compared; there the load only has
        // to finish without an exception. The string from BinaryXML below is treated the same way.
        if (options || enc.ansiOnly) {
          ASSERT_EQ(xmltest::Dump(fromBinary), tree) << "binary " << options << " seed " << seed;
        }
      }
      IKytXmlDocumentPtr fromString = xmltest::NewDoc();
      fromString->LoadXML(d->BinaryXML());
      if (enc.ansiOnly) {
        EXPECT_EQ(xmltest::Dump(fromString), tree);
      }
      ++checked;
    }
  }
  // Three encodings by 40 seeds, which shows that no loop ran short.
  EXPECT_EQ(checked, 120);
}

// The XML text with every unpaired surrogate written as a character
// reference (these documents hold them only in values and texts).
TKytString WithSurrogateReferences(const TKytString& x) {
  TKytString out;
  for (size_t i = 0; i < x.size(); ++i) {
    const char16_t c = x[i];
    // The mask keeps the top six bits: 0xD800 marks a high surrogate and 0xDC00 a low one. The i++
    // in the call steps over the second unit, so a pair is copied whole.
    if ((c & 0xFC00) == 0xD800 && i + 1 < x.size() && (x[i + 1] & 0xFC00) == 0xDC00) {
      out += x.substr(i++, 2);
    } else if ((c & 0xF800) == 0xD800) {
      // Either half standing alone comes here. A 16-bit unit fits in four hex digits, so five
      // places hold them and the zero: 0xDC00 becomes "&#xDC00;".
      char hex[5];
      std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
      out += u"&#x" + Utf8ToKyt(hex) + u";";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The bytes Save must give: the XML text in the mark's encoding, converted
// as a whole.
std::string ExpectedSave(const IKytXmlDocumentPtr& d, TKytBOM aBOM) {
  const TKytString x = d->XML();
  std::string out;
  switch (aBOM) {
    case bomUTF16LE:
      out = "\xFF\xFE";
      // The low byte goes first: U+20AC gives AC 20. Units are not checked, so an unpaired
      // surrogate passes through as it is.
      for (char16_t c : x) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
      }
      return out;
    case bomUTF8: {
      AnsiString u;
      // The strict conversion refuses most unpaired surrogates, so they have to be turned into
      // references first.
      EXPECT_EQ(KytConvertUTF16toUTF8(WithSurrogateReferences(x), u, strictConversion, false), conversionOK);
      return "\xEF\xBB\xBF" + u;
    }
    default: return KytToAnsi(x);
  }
}

std::string SavedAs(const IKytXmlDocumentPtr& d, TKytBOM aBOM) {
  // Set on the object behind the interface, so one tree can be saved under each mark without
  // NewDocument replacing its children.
  static_cast<TKytXmlDocument*>(KytXmlNodeOf(IKytXmlNodePtr(d)))->FBOM = aBOM;
  TMemoryStream m;
  d->Save(m);
  return xmltest::Bytes(m);
}

TEST(XmlRoundTrip, SaveGivesTheTextInEachEncoding) {
  int checked = 0;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    // Every third seed gives an ANSI tree, 20 of the 60.
    TGenerator gen(seed * 104729, seed % 3 == 0);
    IKytXmlDocumentPtr d = KytCreateXmlDocument(u"root");
    gen.Fill(d->DocumentElement(), 0);
    for (bool preserve : {false, true}) {
      d->set_PreserveWhiteSpace(preserve);
      for (TKytBOM bom : {bomNone, bomUTF16LE, bomUTF8}) {
        ASSERT_EQ(SavedAs(d, bom), ExpectedSave(d, bom)) << "seed " << seed << " mark " << int(bom);
        ++checked;
      }
    }
  }
  // 60 seeds by two white space settings by three marks.
  EXPECT_EQ(checked, 360);
}

// Texts much longer than the writer's blocks, with surrogate pairs and
// entities at every offset of a block's end, an unpaired surrogate deep in
// the text, and a high surrogate as the very last unit.
TEST(XmlRoundTrip, SaveOfLongTextsAcrossBlocks) {
  // Five rounds add 11 units, one ampersand and five pairs. As 11 is odd, pairs start at even and
  // odd offsets alike; the whole text is 110,000 units.
  TKytString pairs;
  for (int i = 0; i < 50000; ++i) pairs += i % 5 == 0 ? u"&\U0001F600" : u"\U0001F600";
  TKytString mixed;
  // Three rounds add 15 units: the quote with its line break, then six units twice.
  for (int i = 0; i < 30000; ++i) mixed += i % 3 ? u"ab\u00E9\u20AC<\u4E2D" : u"\"\r\n";
  for (int shift = 0; shift < 4; ++shift) {
    for (bool unpaired : {false, true}) {
      IKytXmlDocumentPtr d = KytCreateXmlDocument(u"r");
      IKytXmlElementPtr r = d->DocumentElement();
      // Zero to three extra units near the start push all that follows along, so the same content
      // meets the ends of the blocks at other offsets.
      r->SetAttr(u"s", TKytString(static_cast<size_t>(shift), u'x'));
      r->AppendText(pairs);
      TKytString m = mixed;
      if (unpaired) m[70001] = 0xDC00;
      r->AppendElement(u"m")->SetAttr(u"v", m);
      r->AppendElement(u"e")->AppendText(u"t\r\n");
      d->AppendText(u"end\xD83D");
      for (bool preserve : {false, true}) {
        d->set_PreserveWhiteSpace(preserve);
        for (TKytBOM bom : {bomNone, bomUTF16LE, bomUTF8}) {
          const std::string saved = SavedAs(d, bom);
          ASSERT_EQ(saved, ExpectedSave(d, bom)) << "shift " << shift << " mark " << int(bom);
          if (bom == bomUTF8) {
            // Nothing is cut: the unpaired surrogates are character references.
            EXPECT_TRUE(saved.ends_with("end&#xD83D;"));
            EXPECT_EQ(saved.find("&#xDC00;") != std::string::npos, unpaired);
          }
          // ANSI output is not read back, since it has no way to hold characters such as U+1F600.
          if (bom != bomNone) {
            TMemoryStream in;
            in.WriteBuffer(saved.data(), static_cast<Int64>(saved.size()));
            in.SetPosition(0);
            IKytXmlDocumentPtr back = xmltest::NewDoc();
            back->set_PreserveWhiteSpace(preserve);
            back->Load(in);
            // (Text runs lose trailing white space when read: compare the values.)
            IKytXmlNodeListPtr top = back->ChildNodes();
            EXPECT_TRUE(back->DocumentElement()->SelectSingleNode(u"m")->GetAttr(u"v", u"") == m);
            EXPECT_TRUE(top->Item(top->Count() - 1)->Text() == u"end\xD83D");
          }
        }
      }
    }
  }
}

TEST(XmlRoundTrip, TypedValuesSurviveBinaryExactly) {
  // The engine's sequence is fixed by the standard, so the values are the same in every run.
  std::mt19937 rng(42);
  IKytXmlDocumentPtr d = KytCreateXmlDocument(u"r");
  IKytXmlElementPtr r = d->DocumentElement();
  std::vector<Variant> values;
  for (int i = 0; i < 200; ++i) {
    Variant v;
    switch (rng() % 7) {
      case 0: v = Variant(static_cast<Integer>(rng())); break;
      case 1: v = Variant(static_cast<double>(rng()) / 7.0); break;
      case 2: v = Variant(rng() % 2 == 0); break;
      case 3: v = Variant::FromDate(static_cast<double>(rng() % 100000) / 3.0); break;
      // Up to 32 bits shifted by 20 give numbers that mostly do not fit an Integer.
      case 4: v = Variant(static_cast<Int64>(rng()) << 20); break;
      case 5: v = Variant::FromCurrencyRaw(static_cast<Int64>(rng())); break;
      default: v = Variant(u"v" + IntToStr(rng())); break;
    }
    values.push_back(v);
    r->SetVarAttr(u"a" + IntToStr(i), v);
  }
  IKytXmlDocumentPtr back = xmltest::NewDoc();
  back->LoadBinaryXML(d->BinaryXML());
  IKytXmlElementPtr r2 = back->DocumentElement();
  ASSERT_EQ(r2->AttrCount(), 200);
  // Identical compares the kind as well as the value, so an Integer that came back as a double
  // would fail.
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(r2->GetVarAttr(u"a" + IntToStr(i)).Identical(values[size_t(i)])) << i;
}

}  // namespace
}  // namespace kyt
