// [SECTION] index: layout state, node XML, document saving.
#include <algorithm>

#include "platform/rtl/strings.h"
#include "xml/filestream.h"
#include "xml/xmldom.h"
#include "xml/xmlvalues.h"

namespace kyt {

// Current indentation depth of the writer; 0 when no element is written.
Integer FGetXMLIntend = 0;

namespace {

bool HasLineBreak(std::u16string_view s) {
  for (char16_t c : s)
    if (c == u'\r' || c == u'\n') return true;
  return false;
}

bool EndsWithCRLF(const TKytString& s, size_t aFrom) {
  return s.size() >= aFrom + 2 && s[s.size() - 2] == u'\r' && s[s.size() - 1] == u'\n';
}

// Raises the depth while an element writes its children, also when an
// error interrupts the writing.
struct TIndentScope {
  TIndentScope() { ++FGetXMLIntend; }
  ~TIndentScope() { --FGetXMLIntend; }
};

// The white-space rule of the outermost element being written, which its
// descendants share (they have the same owner document).
struct TRuleState {
  Integer Depth = 0;
  bool Preserve = false;
};
thread_local TRuleState gRule;

struct TRuleScope {
  explicit TRuleScope(TKytXmlNode* aNode) {
    if (gRule.Depth++ == 0) gRule.Preserve = aNode->PreserveWhiteSpaceRule();
  }
  ~TRuleScope() { --gRule.Depth; }
  bool Preserve() const { return gRule.Preserve; }
};

// Appends the attributes; true when their text holds CR or LF.
bool AppendAttrsXML(TKytString& aOut, TKytXmlNode* aNode) {
  bool lb = false;
  for (const auto& a : aNode->FAttrs) {
    aOut.push_back(u' ');
    aOut += aNode->FNames->NameOf(a.NameID);
    aOut += u"=\"";
    if (a.Value.IsWideText()) {
      const std::u16string_view t = a.Value.WideText();
      KytAppendTextToXML(aOut, t);
      lb = lb || HasLineBreak(t);
    } else {
      const TKytString t = KytVarToXSTR(a.Value);
      KytAppendTextToXML(aOut, t);
      lb = lb || HasLineBreak(t);
    }
    aOut.push_back(u'"');
  }
  return lb;
}

bool AppendValueXML(TKytString& aOut, const Variant& aValue) {
  if (aValue.IsWideText()) {
    KytAppendTextToXML(aOut, aValue.WideText());
    return HasLineBreak(aValue.WideText());
  }
  const TKytString t = KytVarToXSTR(aValue);
  KytAppendTextToXML(aOut, t);
  return HasLineBreak(t);
}

}  // namespace

// [SECTION] Node XML

TKytString TKytXmlNodeList::get_XML() {
  TKytString out;
  AppendXML(out);
  return out;
}

bool TKytXmlNodeList::AppendXML(TKytString& aOut) {
  bool lb = false;
  for (TKytXmlNode* n : FItems) lb = n->AppendXML(aOut) || lb;
  return lb;
}

bool TKytXmlElement::AppendXML(TKytString& aOut) {
  TRuleScope rule(this);
  const TKytString& tag = FNames->NameOf(FNameID);
  if (rule.Preserve()) {
    aOut.push_back(u'<');
    aOut += tag;
    bool lb = AppendAttrsXML(aOut, this);
    const size_t open = aOut.size();
    aOut.push_back(u'>');
    if (HasChildren())
      lb = FChilds->AppendXML(aOut) || lb;
    else if (!FData.IsEmpty())
      lb = AppendValueXML(aOut, FData) || lb;
    if (aOut.size() == open + 1) {
      aOut.back() = u'/';
      aOut.push_back(u'>');
    } else {
      aOut += u"</";
      aOut += tag;
      aOut.push_back(u'>');
    }
    return lb;
  }
  const Integer depth = FGetXMLIntend;
  auto indent = [&] {
    for (Integer i = 0; i < depth; ++i) aOut += DefaultIndentText;
  };
  aOut += u"\r\n";
  indent();
  aOut.push_back(u'<');
  aOut += tag;
  AppendAttrsXML(aOut, this);
  const size_t open = aOut.size();
  aOut.push_back(u'>');
  bool lb = false;
  if (HasChildren()) {
    TIndentScope scope;
    lb = FChilds->AppendXML(aOut);
  } else if (!FData.IsEmpty()) {
    lb = AppendValueXML(aOut, FData);
  }
  if (aOut.size() == open + 1) {
    aOut.back() = u'/';
    aOut.push_back(u'>');
    return true;
  }
  if (!lb) {
    // Holds no line break: stays on one line.
  } else if (EndsWithCRLF(aOut, open + 1)) {
    indent();
  } else {
    aOut += u"\r\n";
    indent();
  }
  aOut += u"</";
  aOut += tag;
  aOut.push_back(u'>');
  return true;
}

bool TKytXmlText::AppendXML(TKytString& aOut) { return AppendValueXML(aOut, FData); }

bool TKytXmlCDATASection::AppendXML(TKytString& aOut) {
  std::u16string_view rest = FData;
  for (size_t i; (i = rest.find(u"]]>")) != std::u16string_view::npos;) {
    aOut += u"<![CDATA[";
    aOut.append(rest.substr(0, i + 1));
    aOut += u"]]>";
    rest = rest.substr(i + 1);
  }
  aOut += u"<![CDATA[";
  aOut.append(rest);
  aOut += u"]]>";
  return HasLineBreak(FData);
}

bool TKytXmlComment::AppendXML(TKytString& aOut) {
  aOut += u"<!--";
  aOut += FData;
  aOut += u"-->";
  return HasLineBreak(FData);
}

bool TKytXmlProcessingInstruction::AppendXML(TKytString& aOut) {
  aOut += u"<?";
  aOut += FNames->NameOf(FTargetID);
  bool lb;
  if (!FData.empty()) {
    aOut.push_back(u' ');
    aOut += FData;
    lb = HasLineBreak(FData);
  } else {
    lb = AppendAttrsXML(aOut, this);
  }
  aOut += u"?>";
  return lb;
}

bool TKytXmlDocument::AppendXML(TKytString& aOut) {
  TRuleScope rule(this);
  return FChilds ? FChilds->AppendXML(aOut) : false;
}

// [SECTION] Saving

// The text is converted and written in pieces, which keeps a second copy of
// a large document out of memory.
void TKytXmlDocument::Save(TStream& aStream) {
  const TKytString text = get_XML();
  const std::u16string_view all = text;
  constexpr size_t kPiece = 32768;
  KytWriteBOM(aStream, FBOM);
  switch (FBOM) {
    case bomNone:
      for (size_t i = 0; i < all.size(); i += kPiece) {
        const AnsiString a = KytToAnsi(all.substr(i, kPiece));
        aStream.WriteBuffer(a.data(), static_cast<Int64>(a.size()));
      }
      break;
    case bomUTF16LE: {
      std::vector<Byte> b(2 * kPiece);
      for (size_t i = 0; i < all.size(); i += kPiece) {
        const std::u16string_view piece = all.substr(i, kPiece);
        for (size_t k = 0; k < piece.size(); ++k) {
          b[2 * k] = static_cast<Byte>(piece[k]);
          b[2 * k + 1] = static_cast<Byte>(piece[k] >> 8);
        }
        aStream.WriteBuffer(b.data(), static_cast<Int64>(2 * piece.size()));
      }
      break;
    }
    case bomUTF8: {
      AnsiString u;
      for (size_t i = 0; i < all.size();) {
        size_t n = std::min(kPiece, all.size() - i);
        // A pair is never cut; a high surrogate that ends the text stays last.
        if (i + n < all.size() && all[i + n - 1] >= 0xD800 && all[i + n - 1] <= 0xDBFF) --n;
        const ConversionResult r = KytConvertUTF16toUTF8(all.substr(i, n), u, strictConversion, false);
        if (!u.empty()) aStream.WriteBuffer(u.data(), static_cast<Int64>(u.size()));
        if (r != conversionOK) break;  // an unpaired surrogate ends the text
        i += n;
      }
      break;
    }
    default:
      throw Exception(u"This encoding isn't supported");
  }
}

void TKytXmlDocument::Save(const TKytString& aFileName) {
  TKytFileStream stream(aFileName, KytFileCreateMode);
  Save(stream);
}

}  // namespace kyt
