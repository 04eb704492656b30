// [SECTION] index: output buffer and encoders, layout state, node XML,
// document saving.
#include "xml/xmlwriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/rtl/atomic_file.h"
#include "platform/rtl/strings.h"
#include "xml/unicode.h"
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

constexpr char16_t kUnpairedSurrogateMessage[] =
    u"Cannot save as UTF-8: a name, comment, CDATA section or processing instruction holds an unpaired "
    u"surrogate";

[[noreturn]] void UnpairedSurrogateError() { throw Exception(TKytString(kUnpairedSurrogateMessage)); }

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
      FCheckStart = true;
      if constexpr (std::endian::native != std::endian::little) bytes = 2 * kStreamBlock;
      break;
    case bomUTF8:
      FTarget = TTarget::Utf8;
      bytes = 3 * kStreamBlock;  // at most three bytes a unit (four for a pair of two)
      break;
    default:
      FTarget = TTarget::Ansi;
      FCheckStart = true;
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

namespace {
// True when one of the four units in v is u.
inline bool HasUnit(UInt64 v, UInt64 u) {
  const UInt64 x = v ^ (u * 0x0001000100010001ull);
  return ((x - 0x0001000100010001ull) & ~x & 0x8000800080008000ull) != 0;
}

inline bool NeedsEntity(char16_t c) { return c < kEntities.size() && kEntities[c].Length; }

// The first unit in [p, e) that escaping must look at: one written as an
// entity and, with aSurrogates, a surrogate. Plain runs are passed over
// four units at a time.
template <bool aSurrogates>
const char16_t* ScanPlain(const char16_t* p, const char16_t* e) {
#if defined(__SSE2__)
  // Eight units at a time where the processor compares them at once.
  const __m128i quot = _mm_set1_epi16(u'"'), amp = _mm_set1_epi16(u'&'), lt = _mm_set1_epi16(u'<'),
                gt = _mm_set1_epi16(u'>'), surMask = _mm_set1_epi16(static_cast<short>(0xF800)),
                sur = _mm_set1_epi16(static_cast<short>(0xD800));
  while (e - p >= 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, quot), _mm_cmpeq_epi16(v, amp)),
                               _mm_or_si128(_mm_cmpeq_epi16(v, lt), _mm_cmpeq_epi16(v, gt)));
    if constexpr (aSurrogates) hit = _mm_or_si128(hit, _mm_cmpeq_epi16(_mm_and_si128(v, surMask), sur));
    const int bits = _mm_movemask_epi8(hit);
    if (bits) return p + (std::countr_zero(static_cast<unsigned>(bits)) >> 1);
    p += 8;
  }
#endif
  while (e - p >= 4) {
    UInt64 v;
    std::memcpy(&v, p, sizeof v);
    bool hit = HasUnit(v, u'"') || HasUnit(v, u'&') || HasUnit(v, u'<') || HasUnit(v, u'>');
    if constexpr (aSurrogates) hit = hit || HasUnit(v & 0xF800F800F800F800ull, 0xD800);
    if (hit) break;
    p += 4;
  }
  while (p < e && !NeedsEntity(*p) && !(aSurrogates && (*p & 0xF800) == 0xD800)) ++p;
  return p;
}
}  // namespace

void TKytXmlWriter::PutEscaped(std::u16string_view s) {
  if (FTarget == TTarget::Utf8) return PutEscapedUtf8(s);
  const char16_t* p = s.data();
  const char16_t* const end = p + s.size();
  while (p != end) {
    const char16_t* const q = ScanPlain<false>(p, end);
    Put(std::u16string_view(p, static_cast<size_t>(q - p)));
    if (q == end) break;
    const TEntity& entity = kEntities[*q];
    Put(std::u16string_view(entity.Text, entity.Length));
    p = q + 1;
  }
}

namespace {
constexpr bool IsSurrogate(char16_t c) { return (c & 0xF800) == 0xD800; }
constexpr bool IsHighSurrogate(char16_t c) { return (c & 0xFC00) == 0xD800; }
constexpr bool IsLowSurrogate(char16_t c) { return (c & 0xFC00) == 0xDC00; }

// "&#x" + four upper-case hexadecimal digits + ";".
void PutReference(char16_t*& o, char16_t c) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  *o++ = u'&';
  *o++ = u'#';
  *o++ = u'x';
  for (int shift = 12; shift >= 0; shift -= 4) *o++ = kHex[(c >> shift) & 0xF];
  *o++ = u';';
}
}  // namespace

// As PutEscaped; an unpaired surrogate becomes a character reference.
void TKytXmlWriter::PutEscapedUtf8(std::u16string_view s) {
  const char16_t* p = s.data();
  const char16_t* const end = p + s.size();
  while (p != end) {
    const char16_t* const q = ScanPlain<true>(p, end);
    Put(std::u16string_view(p, static_cast<size_t>(q - p)));
    if (q == end) break;
    p = q + 1;
    const char16_t c = *q;
    if (FEnd - FPos < 8) Spill();
    if (NeedsEntity(c)) {
      std::memcpy(FPos, kEntities[c].Text, sizeof kEntities[c].Text);
      FPos += kEntities[c].Length;
    } else if (IsHighSurrogate(c) && p != end && IsLowSurrogate(*p)) {
      *FPos++ = c;  // a pair
      *FPos++ = *p++;
    } else {
      PutReference(FPos, c);
    }
  }
}

void TKytXmlWriter::PutInt(Int64 v) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  for (const char* d = digits; d != end; ++d) Put(static_cast<char16_t>(*d));
}

size_t TKytXmlWriter::Encode(const char16_t* s, size_t n, bool aFinal) {
  switch (FTarget) {
    case TTarget::String: FString->append(s, n); return n;
    case TTarget::Ansi: EncodeAnsi(s, n); return n;
    case TTarget::Utf16LE: EncodeUtf16LE(s, n); return n;
    case TTarget::Utf8: return EncodeUtf8(s, n, aFinal);
  }
  return n;
}

bool TKytXmlWriter::StartsLikeMark(const char16_t* s, size_t n) const {
  if (FTarget == TTarget::Utf16LE) return n >= 1 && s[0] == 0;  // FF FE 00 00 reads as UTF-32 LE
  Byte b[4];
  const size_t k = std::min<size_t>(n, 4);
  const auto& table = AnsiTable().Byte;
  for (size_t i = 0; i < k; ++i) b[i] = static_cast<Byte>(s[i] < 0x80 ? s[i] : table[s[i]]);
  auto starts = [&](std::initializer_list<Byte> mark) {
    return mark.size() <= k && std::equal(mark.begin(), mark.end(), b);
  };
  return starts({0xFF, 0xFE}) || starts({0xFE, 0xFF}) || starts({0xEF, 0xBB, 0xBF}) || starts({0x2B, 0x2F, 0x76}) ||
         starts({0x00, 0x00, 0xFE, 0xFF});
}

void TKytXmlWriter::HandOn(bool aFinal) {
  const size_t n = static_cast<size_t>(FPos - FBuf.get());
  size_t used = 0;
  if (FCheckStart && n) {
    // The first block: a full one, or the whole output. Markup starts with
    // "<" or CR, so a first unit that could begin a mark comes from escaped
    // text, where a character reference stands for it.
    FCheckStart = false;
    if (StartsLikeMark(FBuf.get(), n)) {
      char16_t ref[8];
      char16_t* o = ref;
      PutReference(o, FBuf[0]);
      Encode(ref, static_cast<size_t>(o - ref), false);
      used = 1;
    }
  }
  if (n > used) used += Encode(FBuf.get() + used, n - used, aFinal);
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
  if (!n) return;
  if (FHeld) {
    const auto* b = static_cast<const Byte*>(p);
    FHeld->insert(FHeld->end(), b, b + n);
  } else {
    FStream->WriteBuffer(p, static_cast<Int64>(n));
  }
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
#if defined(__SSE2__)
    while (i + 8 <= n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))),
                                            _mm_setzero_si128())) != 0xFFFF)
        break;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
      o += 8;
      i += 8;
    }
#endif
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
        if (c2 < UNI_SUR_LOW_START || c2 > UNI_SUR_LOW_END) UnpairedSurrogateError();
        c = ((c - UNI_SUR_HIGH_START) << halfShift) + (c2 - UNI_SUR_LOW_START) + halfBase;
        o[0] = static_cast<Byte>(0xF0 | (c >> 18));
        o[1] = static_cast<Byte>(0x80 | ((c >> 12) & 0x3F));
        o[2] = static_cast<Byte>(0x80 | ((c >> 6) & 0x3F));
        o[3] = static_cast<Byte>(0x80 | (c & 0x3F));
        o += 4;
        i += 2;
        continue;
      }
      // Its pair may start the next block.
      if (!aFinal) break;
      UnpairedSurrogateError();
    } else if (c >= UNI_SUR_LOW_START && c <= UNI_SUR_LOW_END) {
      UnpairedSurrogateError();
    }
    o[0] = static_cast<Byte>(0xE0 | (c >> 12));
    o[1] = static_cast<Byte>(0x80 | ((c >> 6) & 0x3F));
    o[2] = static_cast<Byte>(0x80 | (c & 0x3F));
    o += 3;
    ++i;
  }
  WriteBytes(start, static_cast<size_t>(o - start));
  return i;
}

// [SECTION] Layout state

namespace {

bool HasLineBreak(std::u16string_view s) {
  for (char16_t c : s)
    if (c == u'\r' || c == u'\n') return true;
  return false;
}

// The indentation of the given depth.
void PutIndent(TKytXmlWriter& w, Integer aDepth) {
  if (DefaultIndentText.empty()) return;
  for (Integer i = 0; i < aDepth; ++i) w.Put(DefaultIndentText);
}

// CR LF and the indentation of the given depth.
void PutLineStart(TKytXmlWriter& w, Integer aDepth) {
  w.Put(u"\r\n");
  PutIndent(w, aDepth);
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
      case varString: {
        // ANSI bytes (a text node keeps an ANSI text so): one character a
        // byte, decoded into a buffer kept for the next value.
        thread_local TKytString decoded;
        const std::string_view bytes = v.AnsiText();
        decoded.resize(bytes.size());
        KytAnsiToChars(reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), decoded.data());
        FView = decoded;
        break;
      }
      default:
        FOwn = KytVarToXSTR(v);
        FView = FOwn;
        break;
    }
  }
  std::u16string_view View() const { return FView; }
  // Whether v is written as nothing (without decoding ANSI bytes).
  static bool WritesEmpty(const Variant& v) {
    return v.VType() == varString ? v.AnsiText().empty() : TValueText(v).View().empty();
  }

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
  if (aNode->FNodeType == KYT_TEXT_NODE)
    return TValueText::WritesEmpty(static_cast<const TKytXmlText*>(aNode)->FData);
  if (aNode->FNodeType != KYT_DOCUMENT_NODE) return false;
  // Documents held by documents are looked through without recursion.
  std::vector<const TKytXmlNode*> work{aNode};
  while (!work.empty()) {
    const TKytXmlNode* d = work.back();
    work.pop_back();
    if (!d->FChilds) continue;
    for (const TKytXmlNode* n : d->FChilds->FItems) {
      if (n->FNodeType == KYT_DOCUMENT_NODE)
        work.push_back(n);
      else if (n->FNodeType != KYT_TEXT_NODE || !TValueText::WritesEmpty(static_cast<const TKytXmlText*>(n)->FData))
        return false;
    }
  }
  return true;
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

// The tree is written by one loop over a stack of the open elements rather
// than by recursion, so that a tree of any depth costs no call stack. Each
// level reads its nodes ahead of their turn as above.
namespace {

struct TOpenItems {
  TKytXmlNode* const* Items;
  size_t Count;
  size_t Next;
  // The element whose children these are (nothing for the outermost items
  // and for a document's), and what its closing tag needs.
  TKytXmlElement* Element;
  Integer Depth;
  Int64 Open;
  bool LineBreak;  // the items written so far hold CR or LF
};

void PrefetchAhead(const TOpenItems& f) {
  for (size_t i = 0; i < f.Count && i < kAhead; ++i) PrefetchNode(f.Items[i]);
  for (size_t i = 0; i < f.Count && i < 2; ++i) PrefetchParts(f.Items[i]);
}

// True when the element writes nothing between its tags.
bool HasEmptyContent(const TKytXmlElement* e) {
  if (e->HasChildren()) {
    for (const TKytXmlNode* n : e->FChilds->FItems)
      if (!WritesNothing(n)) return false;
    return true;
  }
  return e->FData.IsEmpty() || TValueText(e->FData).View().empty();
}

// Writes the start of an element; true when its children follow (the
// caller opens them), otherwise the element is written whole and aLineBreak
// tells whether it holds CR or LF.
bool StartElement(TKytXmlWriter& w, TKytXmlElement* e, bool& aLineBreak) {
  const TKytString& tag = e->FNames->NameOf(e->FNameID);
  const bool empty = HasEmptyContent(e);
  if (w.FPreserve) {
    w.Put(u'<');
    w.Put(tag);
    aLineBreak = PutAttrs(w, e, false);
    if (empty) {
      w.Put(u"/>");
      return false;
    }
    w.Put(u'>');
    if (e->HasChildren()) return true;
    aLineBreak = PutValue(w, e->FData, false) || aLineBreak;
    w.Put(u"</");
    w.Put(tag);
    w.Put(u'>');
    return false;
  }
  const Integer depth = FGetXMLIntend;
  PutLineStart(w, depth);
  w.Put(u'<');
  w.Put(tag);
  PutAttrs(w, e, false);
  aLineBreak = true;
  if (empty) {
    w.Put(u"/>");
    return false;
  }
  w.Put(u'>');
  if (e->HasChildren()) return true;
  const Int64 open = w.Position();
  if (!PutValue(w, e->FData, true)) {
    // Holds no line break: stays on one line.
  } else if (w.Position() - open >= 2 && w.EndsWithCRLF()) {
    PutIndent(w, depth);
  } else {
    PutLineStart(w, depth);
  }
  w.Put(u"</");
  w.Put(tag);
  w.Put(u'>');
  return false;
}

// Writes the end of an element whose children have been written.
void EndElement(TKytXmlWriter& w, const TOpenItems& f) {
  if (!w.FPreserve) {
    if (!f.LineBreak) {
      // Holds no line break: stays on one line.
    } else if (w.Position() - f.Open >= 2 && w.EndsWithCRLF()) {
      PutIndent(w, f.Depth);
    } else {
      PutLineStart(w, f.Depth);
    }
  }
  w.Put(u"</");
  w.Put(f.Element->FNames->NameOf(f.Element->FNameID));
  w.Put(u'>');
}

// Writes the nodes and everything below them; true when their XML holds CR
// or LF (as a node's).
bool WriteNodes(TKytXmlWriter& w, TKytXmlNode* const* aItems, size_t aCount) {
  // The depth and the rule are put back also when an error interrupts.
  struct TRestore {
    TKytXmlWriter& W;
    Integer Depth = FGetXMLIntend;
    Integer RuleDepth = W.FRuleDepth;
    ~TRestore() {
      FGetXMLIntend = Depth;
      W.FRuleDepth = RuleDepth;
    }
  } restore{w};
  std::vector<TOpenItems> open;
  open.push_back({aItems, aCount, 0, nullptr, 0, 0, false});
  PrefetchAhead(open.back());
  for (;;) {
    TOpenItems& f = open.back();
    if (f.Next == f.Count) {
      if (open.size() == 1) return f.LineBreak;
      const TOpenItems done = f;
      open.pop_back();
      if (done.Element) {
        if (!w.FPreserve) --FGetXMLIntend;
        EndElement(w, done);
        // Laid out, an element always holds a line break.
        open.back().LineBreak = open.back().LineBreak || done.LineBreak || !w.FPreserve;
      } else {
        open.back().LineBreak = done.LineBreak || open.back().LineBreak;
      }
      --w.FRuleDepth;
      continue;
    }
    const size_t i = f.Next++;
    if (i + kAhead < f.Count) PrefetchNode(f.Items[i + kAhead]);
    if (i + 2 < f.Count) PrefetchParts(f.Items[i + 2]);
    if (i + 1 < f.Count) PrefetchChildren(f.Items[i + 1]);
    TKytXmlNode* n = f.Items[i];
    const Byte type = n->FNodeType;
    if (type != KYT_ELEMENT_NODE && type != KYT_DOCUMENT_NODE) {
      f.LineBreak = n->AppendXML(w) || f.LineBreak;
      continue;
    }
    // The outermost element or document entered sets the white-space rule
    // its descendants share.
    if (w.FRuleDepth++ == 0) w.FPreserve = n->PreserveWhiteSpaceRule();
    if (type == KYT_DOCUMENT_NODE) {
      if (n->FChilds) {
        const auto& items = n->FChilds->FItems;
        open.push_back({items.data(), items.size(), 0, nullptr, 0, 0, false});
        PrefetchAhead(open.back());
      } else {
        --w.FRuleDepth;
      }
      continue;
    }
    auto* e = static_cast<TKytXmlElement*>(n);
    if (e->HasChildren()) PrefetchNode(e->FChilds->FItems[0]);
    bool lb = false;
    if (!StartElement(w, e, lb)) {
      f.LineBreak = lb || f.LineBreak;
      --w.FRuleDepth;
      continue;
    }
    const auto& items = e->FChilds->FItems;
    const Integer depth = FGetXMLIntend;
    if (!w.FPreserve) ++FGetXMLIntend;
    open.push_back({items.data(), items.size(), 0, e, depth, w.Position(), false});
    PrefetchAhead(open.back());
  }
}

}  // namespace

bool TKytXmlNodeList::AppendXML(TKytXmlWriter& w) { return WriteNodes(w, FItems.data(), FItems.size()); }

bool TKytXmlElement::AppendXML(TKytXmlWriter& w) {
  TKytXmlNode* self = this;
  return WriteNodes(w, &self, 1);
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
  TKytXmlNode* self = this;
  return WriteNodes(w, &self, 1);
}

// [SECTION] Saving

namespace {

bool HasUnpairedSurrogate(std::u16string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (!IsSurrogate(s[i])) continue;
    if (IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

// Names, comments, CDATA sections and processing instructions are written
// as they stand, where UTF-8 cannot carry an unpaired surrogate: such a
// document is refused before anything is written.
void CheckUtf8Savable(TKytXmlNode* aRoot) {
  TKytXmlNameTable* const table = aRoot->FNames;
  std::vector<signed char> nameBad(static_cast<size_t>(table->NameCount()), -1);
  auto badName = [&](const TKytXmlNode* n, Integer anID) {
    if (n->FNames != table || anID < 0 || static_cast<size_t>(anID) >= nameBad.size())
      return HasUnpairedSurrogate(n->FNames->NameOf(anID));
    signed char& known = nameBad[static_cast<size_t>(anID)];
    if (known < 0) known = HasUnpairedSurrogate(table->NameOf(anID)) ? 1 : 0;
    return known == 1;
  };
  auto badAttrNames = [&](const TKytXmlNode* n) {
    for (const auto& a : n->FAttrs)
      if (badName(n, a.NameID)) return true;
    return false;
  };
  std::vector<const TKytXmlNode*> work{aRoot};
  while (!work.empty()) {
    const TKytXmlNode* n = work.back();
    work.pop_back();
    bool bad = false;
    switch (n->FNodeType) {
      case KYT_ELEMENT_NODE:
        bad = badName(n, static_cast<const TKytXmlElement*>(n)->FNameID) || badAttrNames(n);
        break;
      case KYT_PROCESSING_INSTRUCTION_NODE: {
        const auto* pi = static_cast<const TKytXmlProcessingInstruction*>(n);
        bad = badName(n, pi->FTargetID) || (pi->FData.empty() ? badAttrNames(n) : HasUnpairedSurrogate(pi->FData));
        break;
      }
      case KYT_COMMENT_NODE:
      case KYT_CDATA_SECTION_NODE:
        bad = HasUnpairedSurrogate(static_cast<const TKytXmlCharacterData*>(n)->FData);
        break;
      default: break;
    }
    if (bad) UnpairedSurrogateError();
    if ((n->FNodeType == KYT_ELEMENT_NODE || n->FNodeType == KYT_DOCUMENT_NODE) && n->FChilds)
      for (const TKytXmlNode* c : n->FChilds->FItems) work.push_back(c);
  }
}

}  // namespace

// The text goes through the writer's buffer straight into the stream in the
// encoding of the document's mark.
// The text is encoded into one growing buffer, which goes to the stream in
// one write when all of it could be encoded: UTF-8 cannot carry every text,
// and a document it refuses leaves the stream as it was.
void TKytXmlDocument::Save(TStream& aStream) {
  if (FBOM != bomNone && FBOM != bomUTF16LE && FBOM != bomUTF8) {
    KytWriteBOM(aStream, FBOM);
    throw Exception(u"This encoding isn't supported");
  }
  std::vector<Byte> held;
  TKytXmlWriter w(aStream, FBOM);
  w.HoldOutput(held);
  AppendXML(w);
  w.Finish();
  KytWriteBOM(aStream, FBOM);
  if (!held.empty()) aStream.WriteBuffer(held.data(), static_cast<Int64>(held.size()));
}

void TKytXmlDocument::Save(const TKytString& aFileName) {
  // A document that cannot be saved leaves an existing file as it was.
  if (FBOM == bomUTF8) CheckUtf8Savable(this);
  TAtomicFileStream stream(aFileName);
  if (!stream.Opened()) throw EFCreateError(Format(u"Cannot create file %s", {aFileName}));
  Save(stream);
  stream.Commit();
}

}  // namespace kyt
