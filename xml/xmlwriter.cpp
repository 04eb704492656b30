// [SECTION] index: output buffer and encoders, layout state, node XML,
// document saving.
#include "xml/xmlwriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>

#include "platform/rtl/strings.h"
#include "xml/filestream.h"
#include "xml/xmldom.h"
#include "xml/xmlvalues.h"

namespace kyt {

// Current indentation depth of the writer; 0 when no element is written.
Integer FGetXMLIntend = 0;

// [SECTION] Output buffer

namespace {

// Units buffered before they are handed on: small for a node's text, large
// enough for a stream that the encoders run over long blocks.
constexpr size_t kStringBlock = 4096;
constexpr size_t kStreamBlock = 32768;

// The entity of each character below '?' that needs one (length 0: none).
struct TEntity {
  char16_t Text[6];
  Byte Length;
};
constexpr std::array<TEntity, 63> kEntities = [] {
  std::array<TEntity, 63> t{};
  t[u'"'] = {{u'&', u'q', u'u', u'o', u't', u';'}, 6};
  t[u'&'] = {{u'&', u'a', u'm', u'p', u';'}, 5};
  t[u'<'] = {{u'&', u'l', u't', u';'}, 4};
  t[u'>'] = {{u'&', u'g', u't', u';'}, 4};
  return t;
}();

// The ANSI byte of every code unit, taken once from the platform's
// conversion (which maps unit by unit) so that both always agree.
struct TAnsiTable {
  std::array<char, 65536> Byte;
  TAnsiTable() {
    TKytString all(65536, u'\0');
    for (size_t c = 0; c < all.size(); ++c) all[c] = static_cast<char16_t>(c);
    const AnsiString a = KytToAnsi(all);
    std::copy_n(a.begin(), std::min(a.size(), Byte.size()), Byte.begin());
  }
};

const TAnsiTable& AnsiTable() {
  static const TAnsiTable table;
  return table;
}

}  // namespace

TKytXmlWriter::TKytXmlWriter(TKytString& aTarget)
    : FTarget(TTarget::String), FString(&aTarget), FBuf(std::make_unique_for_overwrite<char16_t[]>(kStringBlock)) {
  FPos = FBuf.get();
  FEnd = FPos + kStringBlock;
}

TKytXmlWriter::TKytXmlWriter(TStream& aStream, TKytBOM anEncoding)
    : FStream(&aStream), FBuf(std::make_unique_for_overwrite<char16_t[]>(kStreamBlock)) {
  FPos = FBuf.get();
  FEnd = FPos + kStreamBlock;
  size_t bytes = 0;
  switch (anEncoding) {
    case bomUTF16LE:
      FTarget = TTarget::Utf16LE;
      if constexpr (std::endian::native != std::endian::little) bytes = 2 * kStreamBlock;
      break;
    case bomUTF8:
      FTarget = TTarget::Utf8;
      bytes = 3 * kStreamBlock;  // at most three bytes a unit (four for a pair of two)
      break;
    default:
      FTarget = TTarget::Ansi;
      bytes = kStreamBlock;
      AnsiTable();
      break;
  }
  if (bytes) FBytes = std::make_unique_for_overwrite<Byte[]>(bytes);
}

void TKytXmlWriter::Finish() { HandOn(true); }

void TKytXmlWriter::PutLong(std::u16string_view s) {
  while (!s.empty()) {
    if (FPos == FEnd) Spill();
    const size_t n = std::min(s.size(), static_cast<size_t>(FEnd - FPos));
    std::memcpy(FPos, s.data(), n * sizeof(char16_t));
    FPos += n;
    s.remove_prefix(n);
  }
}

void TKytXmlWriter::PutEscaped(std::u16string_view s) {
  const char16_t* p = s.data();
  const char16_t* const end = p + s.size();
  while (p != end) {
    // A piece that fits even when every unit becomes a six-unit entity.
    const size_t room = static_cast<size_t>(FEnd - FPos) / 6;
    if (room == 0) {
      Spill();
      continue;
    }
    const char16_t* const stop = p + std::min(room, static_cast<size_t>(end - p));
    char16_t* o = FPos;
    for (; p != stop; ++p) {
      const char16_t c = *p;
      if (c < kEntities.size() && kEntities[c].Length) {
        std::memcpy(o, kEntities[c].Text, sizeof kEntities[c].Text);
        o += kEntities[c].Length;
      } else {
        *o++ = c;
      }
    }
    FPos = o;
  }
}

void TKytXmlWriter::PutInt(Int64 v) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  for (const char* d = digits; d != end; ++d) Put(static_cast<char16_t>(*d));
}

void TKytXmlWriter::HandOn(bool aFinal) {
  const size_t n = static_cast<size_t>(FPos - FBuf.get());
  size_t used = n;
  if (n && !FStopped) {
    switch (FTarget) {
      case TTarget::String: FString->append(FBuf.get(), n); break;
      case TTarget::Ansi: EncodeAnsi(FBuf.get(), n); break;
      case TTarget::Utf16LE: EncodeUtf16LE(FBuf.get(), n); break;
      case TTarget::Utf8: used = EncodeUtf8(FBuf.get(), n, aFinal); break;
    }
  }
  if (used >= 2) {
    FTail[0] = FBuf[used - 2];
    FTail[1] = FBuf[used - 1];
  } else if (used == 1) {
    FTail[0] = FTail[1];
    FTail[1] = FBuf[0];
  }
  FHanded += static_cast<Int64>(used);
  // What was kept back (a high surrogate waiting for its pair) moves to the front.
  std::copy(FBuf.get() + used, FPos, FBuf.get());
  FPos = FBuf.get() + (n - used);
}

void TKytXmlWriter::WriteBytes(const void* p, size_t n) {
  if (n) FStream->WriteBuffer(p, static_cast<Int64>(n));
}

void TKytXmlWriter::EncodeAnsi(const char16_t* s, size_t n) {
  Byte* const o = FBytes.get();
  char16_t any = 0;
  for (size_t i = 0; i < n; ++i) {
    any |= s[i];
    o[i] = static_cast<Byte>(s[i]);
  }
  if (any >= 0x80) {
    const auto& table = AnsiTable().Byte;
    for (size_t i = 0; i < n; ++i)
      if (s[i] >= 0x80) o[i] = static_cast<Byte>(table[s[i]]);
  }
  WriteBytes(o, n);
}

void TKytXmlWriter::EncodeUtf16LE(const char16_t* s, size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    WriteBytes(s, 2 * n);
  } else {
    Byte* const o = FBytes.get();
    for (size_t i = 0; i < n; ++i) {
      o[2 * i] = static_cast<Byte>(s[i]);
      o[2 * i + 1] = static_cast<Byte>(s[i] >> 8);
    }
    WriteBytes(o, 2 * n);
  }
}

size_t TKytXmlWriter::EncodeUtf8(const char16_t* s, size_t n, bool aFinal) {
  Byte* const start = FBytes.get();
  Byte* o = start;
  size_t i = 0;
  while (i < n) {
    // Runs of ASCII eight units at a time.
    while (i + 8 <= n) {
      char16_t any = 0;
      for (size_t k = 0; k < 8; ++k) any |= s[i + k];
      if (any >= 0x80) break;
      for (size_t k = 0; k < 8; ++k) o[k] = static_cast<Byte>(s[i + k]);
      o += 8;
      i += 8;
    }
    if (i == n) break;
    char32_t c = s[i];
    if (c < 0x80) {
      *o++ = static_cast<Byte>(c);
      ++i;
      continue;
    }
    if (c < 0x800) {
      o[0] = static_cast<Byte>(0xC0 | (c >> 6));
      o[1] = static_cast<Byte>(0x80 | (c & 0x3F));
      o += 2;
      ++i;
      continue;
    }
    if (c >= UNI_SUR_HIGH_START && c <= UNI_SUR_HIGH_END) {
      if (i + 1 < n) {
        const char32_t c2 = s[i + 1];
        if (c2 < UNI_SUR_LOW_START || c2 > UNI_SUR_LOW_END) {
          FStopped = true;
          break;
        }
        c = ((c - UNI_SUR_HIGH_START) << halfShift) + (c2 - UNI_SUR_LOW_START) + halfBase;
        o[0] = static_cast<Byte>(0xF0 | (c >> 18));
        o[1] = static_cast<Byte>(0x80 | ((c >> 12) & 0x3F));
        o[2] = static_cast<Byte>(0x80 | ((c >> 6) & 0x3F));
        o[3] = static_cast<Byte>(0x80 | (c & 0x3F));
        o += 4;
        i += 2;
        continue;
      }
      // Its pair may start the next block; at the very end it is written on its own.
      if (!aFinal) break;
    } else if (c >= UNI_SUR_LOW_START && c <= UNI_SUR_LOW_END) {
      FStopped = true;
      break;
    }
    o[0] = static_cast<Byte>(0xE0 | (c >> 12));
    o[1] = static_cast<Byte>(0x80 | ((c >> 6) & 0x3F));
    o[2] = static_cast<Byte>(0x80 | (c & 0x3F));
    o += 3;
    ++i;
  }
  WriteBytes(start, static_cast<size_t>(o - start));
  return FStopped ? n : i;
}

// [SECTION] Layout state

namespace {

bool HasLineBreak(std::u16string_view s) {
  for (char16_t c : s)
    if (c == u'\r' || c == u'\n') return true;
  return false;
}

// Raises the depth while an element writes its children, also when an
// error interrupts the writing.
struct TIndentScope {
  TIndentScope() { ++FGetXMLIntend; }
  ~TIndentScope() { --FGetXMLIntend; }
};

struct TRuleScope {
  TRuleScope(TKytXmlWriter& aWriter, TKytXmlNode* aNode) : W(aWriter) {
    if (W.FRuleDepth++ == 0) W.FPreserve = aNode->PreserveWhiteSpaceRule();
  }
  ~TRuleScope() { --W.FRuleDepth; }
  TKytXmlWriter& W;
};

// CR LF and the indentation of the given depth.
void PutLineStart(TKytXmlWriter& w, Integer aDepth) {
  w.Put(u"\r\n");
  for (Integer i = 0; i < aDepth; ++i) w.Put(DefaultIndentText);
}

// The text a value is written as (before escaping): wide texts are read in
// place and integers and Booleans formatted without a string of their own.
class TValueText {
 public:
  explicit TValueText(const Variant& v) {
    switch (v.VType()) {
      case varOleStr: case varUString: FView = v.WideText(); break;
      case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
      case varInt64: {
        char digits[24];
        const char* const end = std::to_chars(digits, digits + sizeof digits, v.RawInt()).ptr;
        size_t n = 0;
        for (const char* d = digits; d != end; ++d) FDigits[n++] = static_cast<char16_t>(*d);
        FView = std::u16string_view(FDigits, n);
        break;
      }
      case varBoolean: FView = v.RawInt() ? u"1" : u"0"; break;
      default:
        FOwn = KytVarToXSTR(v);
        FView = FOwn;
        break;
    }
  }
  std::u16string_view View() const { return FView; }

 private:
  std::u16string_view FView;
  TKytString FOwn;
  char16_t FDigits[24];
};

// Writes a value escaped; true when it holds CR or LF (looked at only when
// aLineBreaks is set).
bool PutValue(TKytXmlWriter& w, const Variant& aValue, bool aLineBreaks) {
  const TValueText t(aValue);
  w.PutEscaped(t.View());
  return aLineBreaks && HasLineBreak(t.View());
}

// Writes the attributes; true when their text holds CR or LF (looked at
// only when aLineBreaks is set).
bool PutAttrs(TKytXmlWriter& w, TKytXmlNode* aNode, bool aLineBreaks) {
  bool lb = false;
  for (const auto& a : aNode->FAttrs) {
    w.Put(u' ');
    w.Put(aNode->FNames->NameOf(a.NameID));
    w.Put(u"=\"");
    lb = PutValue(w, a.Value, aLineBreaks) || lb;
    w.Put(u'"');
  }
  return lb;
}

// True when the node's XML is the empty text: a text node whose value reads
// as nothing, or a document of such nodes.
bool WritesNothing(const TKytXmlNode* aNode) {
  switch (aNode->FNodeType) {
    case KYT_TEXT_NODE: return TValueText(static_cast<const TKytXmlText*>(aNode)->FData).View().empty();
    case KYT_DOCUMENT_NODE:
      if (aNode->FChilds)
        for (const TKytXmlNode* n : aNode->FChilds->FItems)
          if (!WritesNothing(n)) return false;
      return true;
    default: return false;
  }
}

}  // namespace

// [SECTION] Node XML

TKytString TKytXmlNode::get_XML() {
  TKytString out;
  TKytXmlWriter w(out);
  AppendXML(w);
  w.Finish();
  return out;
}

TKytString TKytXmlNodeList::get_XML() {
  TKytString out;
  TKytXmlWriter w(out);
  AppendXML(w);
  w.Finish();
  return out;
}

// A large tree is written at the pace of its memory: the nodes are asked for
// ahead of their turn, so that their loads overlap instead of following one
// another. Each stage reads only what an earlier one asked for: siblings
// four ahead, the parts of the one two ahead (attributes, child list, text),
// the children of the next one.
namespace {
constexpr size_t kAhead = 4;

void Prefetch(const void* p) { __builtin_prefetch(p, 0, 3); }

void PrefetchNode(const TKytXmlNode* n) {
  Prefetch(n);
  Prefetch(reinterpret_cast<const char*>(n) + 64);
}

void PrefetchParts(const TKytXmlNode* n) {
  if (!n->FAttrs.empty()) Prefetch(n->FAttrs.data());
  if (n->FChilds) Prefetch(n->FChilds);
  if (n->FNodeType == KYT_TEXT_NODE) {
    // The start of a text; the hardware follows a long one on its own.
    if (const void* b = static_cast<const TKytXmlText*>(n)->FData.PayloadBlock())
      for (int k = 0; k < 4; ++k) Prefetch(static_cast<const char*>(b) + 64 * k);
  }
}

void PrefetchChildren(const TKytXmlNode* n) {
  if (!n->FChilds) return;
  const auto& items = n->FChilds->FItems;
  if (!items.empty()) {
    Prefetch(items.data());
    PrefetchNode(items[0]);
  }
}
}  // namespace

bool TKytXmlNodeList::AppendXML(TKytXmlWriter& w) {
  TKytXmlNode* const* const items = FItems.data();
  const size_t n = FItems.size();
  for (size_t i = 0; i < n && i < kAhead; ++i) PrefetchNode(items[i]);
  for (size_t i = 0; i < n && i < 2; ++i) PrefetchParts(items[i]);
  bool lb = false;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) PrefetchNode(items[i + kAhead]);
    if (i + 2 < n) PrefetchParts(items[i + 2]);
    if (i + 1 < n) PrefetchChildren(items[i + 1]);
    lb = items[i]->AppendXML(w) || lb;
  }
  return lb;
}

bool TKytXmlElement::AppendXML(TKytXmlWriter& w) {
  if (FChilds && !FChilds->FItems.empty()) PrefetchNode(FChilds->FItems[0]);
  TRuleScope rule(w, this);
  const bool preserve = w.FPreserve;
  const TKytString& tag = FNames->NameOf(FNameID);
  // The child text: the children's XML, or else the direct value's text.
  bool empty = true;
  if (HasChildren()) {
    for (const TKytXmlNode* n : FChilds->FItems)
      if (!WritesNothing(n)) {
        empty = false;
        break;
      }
  } else if (!FData.IsEmpty()) {
    empty = TValueText(FData).View().empty();
  }
  if (preserve) {
    w.Put(u'<');
    w.Put(tag);
    bool lb = PutAttrs(w, this, false);
    if (empty) {
      w.Put(u"/>");
      return lb;
    }
    w.Put(u'>');
    if (HasChildren())
      lb = FChilds->AppendXML(w) || lb;
    else
      lb = PutValue(w, FData, false) || lb;
    w.Put(u"</");
    w.Put(tag);
    w.Put(u'>');
    return lb;
  }
  const Integer depth = FGetXMLIntend;
  PutLineStart(w, depth);
  w.Put(u'<');
  w.Put(tag);
  PutAttrs(w, this, false);
  if (empty) {
    w.Put(u"/>");
    return true;
  }
  w.Put(u'>');
  const Int64 open = w.Position();
  bool lb;
  if (HasChildren()) {
    TIndentScope scope;
    lb = FChilds->AppendXML(w);
  } else {
    lb = PutValue(w, FData, true);
  }
  if (!lb) {
    // Holds no line break: stays on one line.
  } else if (w.Position() - open >= 2 && w.EndsWithCRLF()) {
    for (Integer i = 0; i < depth; ++i) w.Put(DefaultIndentText);
  } else {
    PutLineStart(w, depth);
  }
  w.Put(u"</");
  w.Put(tag);
  w.Put(u'>');
  return true;
}

bool TKytXmlText::AppendXML(TKytXmlWriter& w) { return PutValue(w, FData, !w.FPreserve); }

bool TKytXmlCDATASection::AppendXML(TKytXmlWriter& w) {
  std::u16string_view rest = FData;
  for (size_t i; (i = rest.find(u"]]>")) != std::u16string_view::npos;) {
    w.Put(u"<![CDATA[");
    w.Put(rest.substr(0, i + 1));
    w.Put(u"]]>");
    rest = rest.substr(i + 1);
  }
  w.Put(u"<![CDATA[");
  w.Put(rest);
  w.Put(u"]]>");
  return !w.FPreserve && HasLineBreak(FData);
}

bool TKytXmlComment::AppendXML(TKytXmlWriter& w) {
  w.Put(u"<!--");
  w.Put(FData);
  w.Put(u"-->");
  return !w.FPreserve && HasLineBreak(FData);
}

bool TKytXmlProcessingInstruction::AppendXML(TKytXmlWriter& w) {
  w.Put(u"<?");
  w.Put(FNames->NameOf(FTargetID));
  bool lb;
  if (!FData.empty()) {
    w.Put(u' ');
    w.Put(FData);
    lb = !w.FPreserve && HasLineBreak(FData);
  } else {
    lb = PutAttrs(w, this, !w.FPreserve);
  }
  w.Put(u"?>");
  return lb;
}

bool TKytXmlDocument::AppendXML(TKytXmlWriter& w) {
  TRuleScope rule(w, this);
  return FChilds ? FChilds->AppendXML(w) : false;
}

// [SECTION] Saving

// The text goes through the writer's buffer straight into the stream in the
// encoding of the document's mark.
void TKytXmlDocument::Save(TStream& aStream) {
  KytWriteBOM(aStream, FBOM);
  if (FBOM != bomNone && FBOM != bomUTF16LE && FBOM != bomUTF8) throw Exception(u"This encoding isn't supported");
  TKytXmlWriter w(aStream, FBOM);
  AppendXML(w);
  w.Finish();
}

void TKytXmlDocument::Save(const TKytString& aFileName) {
  TKytFileStream stream(aFileName, KytFileCreateMode);
  Save(stream);
}

}  // namespace kyt
