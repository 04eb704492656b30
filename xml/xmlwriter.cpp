// [SECTION] index: output buffer and encoders, layout state, node XML,
// document saving.
#include "xml/xmlwriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <type_traits>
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

TKytXmlWriter::TKytXmlWriter(TStream& aStream)
    : FTarget(TTarget::Utf16LE), FStream(&aStream), FBuf(std::make_unique_for_overwrite<char16_t[]>(kStreamBlock)) {
  FPos = FBuf.get();
  FEnd = FPos + kStreamBlock;
  FCheckStart = true;
  if constexpr (std::endian::native != std::endian::little)
    FBytes = std::make_unique_for_overwrite<Byte[]>(2 * kStreamBlock);
}

void TKytXmlWriter::Finish() { HandOn(); }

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
// entity. Plain runs are passed over four units at a time.
const char16_t* ScanPlain(const char16_t* p, const char16_t* e) {
#if defined(__SSE2__)
  // Eight units at a time where the processor compares them at once.
  const __m128i quot = _mm_set1_epi16(u'"'), amp = _mm_set1_epi16(u'&'), lt = _mm_set1_epi16(u'<'),
                gt = _mm_set1_epi16(u'>');
  while (e - p >= 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, quot), _mm_cmpeq_epi16(v, amp)),
                               _mm_or_si128(_mm_cmpeq_epi16(v, lt), _mm_cmpeq_epi16(v, gt)));
    const int bits = _mm_movemask_epi8(hit);
    if (bits) return p + (std::countr_zero(static_cast<unsigned>(bits)) >> 1);
    p += 8;
  }
#endif
  while (e - p >= 4) {
    UInt64 v;
    std::memcpy(&v, p, sizeof v);
    bool hit = HasUnit(v, u'"') || HasUnit(v, u'&') || HasUnit(v, u'<') || HasUnit(v, u'>');
    if (hit) break;
    p += 4;
  }
  while (p < e && !NeedsEntity(*p)) ++p;
  return p;
}
}  // namespace

void TKytXmlWriter::PutEscaped(std::u16string_view s) {
  const char16_t* p = s.data();
  const char16_t* const end = p + s.size();
  while (p != end) {
    const char16_t* const q = ScanPlain(p, end);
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

void TKytXmlWriter::PutInt(Int64 v) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  for (const char* d = digits; d != end; ++d) Put(static_cast<char16_t>(*d));
}

void TKytXmlWriter::Encode(const char16_t* s, size_t n) {
  if (FTarget == TTarget::String)
    FString->append(s, n);
  else
    EncodeUtf16LE(s, n);
}

void TKytXmlWriter::HandOn() {
  const size_t n = static_cast<size_t>(FPos - FBuf.get());
  size_t used = 0;
  if (FCheckStart && n) {
    // The first block: a full one, or the whole output. Markup starts with
    // "<" or CR, so a first unit U+0000 comes from escaped text, where a
    // character reference stands for it: FF FE 00 00 reads as UTF-32 LE.
    FCheckStart = false;
    if (FBuf[0] == 0) {
      char16_t ref[8];
      char16_t* o = ref;
      PutReference(o, FBuf[0]);
      Encode(ref, static_cast<size_t>(o - ref));
      used = 1;
    }
  }
  if (n > used) Encode(FBuf.get() + used, n - used);
  if (n >= 2) {
    FTail[0] = FBuf[n - 2];
    FTail[1] = FBuf[n - 1];
  } else if (n == 1) {
    FTail[0] = FTail[1];
    FTail[1] = FBuf[0];
  }
  FHanded += static_cast<Int64>(n);
  FPos = FBuf.get();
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

// [SECTION] Byte output

namespace {

// ASCII units that escaping copies as they are.
constexpr std::array<bool, 128> kPlainAscii = [] {
  std::array<bool, 128> t{};
  for (size_t c = 0; c < t.size(); ++c) t[c] = c != u'"' && c != u'&' && c != u'<' && c != u'>';
  return t;
}();

// A document saved in the ANSI code page or UTF-8 is written straight as
// bytes into one growing block, which goes to the stream in one write when
// all of it could be encoded (UTF-8 cannot carry every text, and a document
// it refuses leaves the stream as it was). Markup goes in without a pass
// through UTF-16 units, and each name of the document's table is encoded
// once. Its operations are those of TKytXmlWriter that the layout uses.
class TKytXmlByteWriter {
 public:
  TKytXmlByteWriter(bool anUtf8, const TKytXmlNameTable* aNames)
      : FUtf8(anUtf8), FNames(aNames), FNameBytes(static_cast<size_t>(aNames->NameCount()), {0, 0}) {
    if (!FUtf8) AnsiTable();
  }
  TKytXmlByteWriter(const TKytXmlByteWriter&) = delete;
  TKytXmlByteWriter& operator=(const TKytXmlByteWriter&) = delete;
  ~TKytXmlByteWriter() { std::free(FBuf); }

  void Put(char16_t c) {
    if (c >= 0x80) return PutText({&c, 1});
    Reserve(1);
    *FPos++ = static_cast<Byte>(c);
  }
  // Markup of the writer itself, all of it ASCII.
  template <size_t N>
  void Put(const char16_t (&aMarkup)[N]) {
    Reserve(N);
    for (size_t i = 0; i + 1 < N; ++i) FPos[i] = static_cast<Byte>(aMarkup[i]);
    FPos += N - 1;
  }
  void Put(std::u16string_view s) { PutText(s); }
  // ANSI bytes (a varString value), escaped, written as the characters the
  // code page reads them as: the bytes themselves in the ANSI output.
  void PutEscapedAnsi(std::string_view aBytes);
  void PutEscaped(std::u16string_view s) {
    // A short text (the usual attribute value) unit by unit while it is
    // plain ASCII.
    if (s.size() < kShortText) {
      Reserve(kMaxUnitBytes * kShortText);
      Byte* o = FPos;
      size_t i = 0;
      while (i < s.size() && s[i] < 0x80 && kPlainAscii[s[i]]) o[i] = static_cast<Byte>(s[i]), ++i;
      FPos = o + i;
      if (i == s.size()) return;
      s.remove_prefix(i);
    }
    PutEscapedText(s);
  }
  // The name of an id of the table between two pieces of ASCII markup.
  template <size_t B, size_t A>
  void PutName(const char16_t (&aBefore)[B], const TKytXmlNameTable* aNames, Integer anID,
               const char16_t (&anAfter)[A]) {
    if (aNames == FNames && static_cast<size_t>(anID) < FNameBytes.size()) {
      const TNameBytes b = FNameBytes[static_cast<size_t>(anID)];
      if (b.Length - 1 < kPaddedName) {
        // A short name already encoded: one copy of fixed size.
        Reserve(B + kPaddedName + A);
        Byte* o = FPos;
        for (size_t i = 0; i + 1 < B; ++i) o[i] = static_cast<Byte>(aBefore[i]);
        o += B - 1;
        std::memcpy(o, FNamePool.data() + b.Offset, kPaddedName);
        o += b.Length - 1;
        for (size_t i = 0; i + 1 < A; ++i) o[i] = static_cast<Byte>(anAfter[i]);
        FPos = o + (A - 1);
        return;
      }
    }
    Put(aBefore);
    PutOtherName(aNames, anID);
    Put(anAfter);
  }

  bool IsUtf8() const { return FUtf8; }
  Int64 Position() const { return FPos - FBuf; }
  bool EndsWithCRLF() const { return FPos - FBuf >= 2 && FPos[-2] == '\r' && FPos[-1] == '\n'; }
  // Ends the output, which then lies at Data() (Size() bytes).
  void Finish();
  const Byte* Data() const { return FBuf; }
  size_t Size() const { return static_cast<size_t>(FPos - FBuf); }

  // As TKytXmlWriter's.
  Integer FRuleDepth = 0;
  bool FPreserve = false;

 private:
  // Units encoded at a time, so that the room asked for stays small.
  static constexpr size_t kChunk = 4096;
  // Bytes one unit may take: "&#xDC00;" for an unpaired surrogate.
  static constexpr size_t kMaxUnitBytes = 8;
  // Texts shorter than this are escaped unit by unit.
  static constexpr size_t kShortText = 16;

  void Reserve(size_t n) {
    if (static_cast<size_t>(FEnd - FPos) < n) Grow(n);
  }
  void Grow(size_t n);
  // The text as it stands; in UTF-8 an unpaired surrogate is an error.
  void PutText(std::u16string_view s);
  void PutEscapedText(std::u16string_view s);
  void PutOtherName(const TKytXmlNameTable* aNames, Integer anID);
  // Encoded names are kept with room to be copied this many bytes at a time.
  static constexpr size_t kPaddedName = 16;
  // The length of the next chunk of s: a pair of surrogates stays together.
  static size_t ChunkOf(std::u16string_view s) {
    size_t n = std::min(s.size(), kChunk);
    if (n < s.size() && IsHighSurrogate(s[n - 1]) && IsLowSurrogate(s[n])) ++n;
    return n;
  }

  struct TNameBytes {
    Cardinal Offset;
    Cardinal Length;  // + 1; 0 while not yet encoded
  };

  const bool FUtf8;
  const TKytXmlNameTable* const FNames;  // the table whose names are kept encoded
  Byte* FBuf = nullptr;
  Byte* FPos = nullptr;
  Byte* FEnd = nullptr;
  std::vector<TNameBytes> FNameBytes;
  std::vector<Byte> FNamePool;
};

void TKytXmlByteWriter::Grow(size_t n) {
  const size_t used = Size();
  const size_t capacity = static_cast<size_t>(FEnd - FBuf);
  const size_t wanted = std::max(used + n + 64, capacity * 2);
  auto* b = static_cast<Byte*>(std::realloc(FBuf, wanted));
  if (!b) throw std::bad_alloc();
  FBuf = b;
  FPos = b + used;
  FEnd = b + wanted;
}

// The entities of escaping, as bytes, each in a record of eight.
struct TByteEntity {
  char Text[8];
  Byte Length;
};
constexpr std::array<TByteEntity, 63> kByteEntities = [] {
  std::array<TByteEntity, 63> t{};
  t[u'"'] = {"&quot;", 6};
  t[u'&'] = {"&amp;", 5};
  t[u'<'] = {"&lt;", 4};
  t[u'>'] = {"&gt;", 4};
  return t;
}();

// "&#x" + four upper-case hexadecimal digits + ";".
Byte* PutByteReference(Byte* o, char16_t c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  o[0] = '&';
  o[1] = '#';
  o[2] = 'x';
  for (int k = 0; k < 4; ++k) o[3 + k] = static_cast<Byte>(kHex[(c >> (12 - 4 * k)) & 0xF]);
  o[7] = ';';
  return o + 8;
}

// The first unit in [p, e) that is not plain ASCII (with aEscape, also one
// written as an entity); the ASCII bytes of the units before it are stored
// at o onward (up to seven more may be stored beyond them).
template <bool aEscape>
const char16_t* CopyAscii(const char16_t* p, const char16_t* e, Byte*& o) {
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80)), quot = _mm_set1_epi16(u'"'),
                amp = _mm_set1_epi16(u'&'), lt = _mm_set1_epi16(u'<'), gt = _mm_set1_epi16(u'>');
  while (e - p >= 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hit = _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128()), _mm_set1_epi16(-1));
    if constexpr (aEscape)
      hit = _mm_or_si128(hit, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, quot), _mm_cmpeq_epi16(v, amp)),
                                           _mm_or_si128(_mm_cmpeq_epi16(v, lt), _mm_cmpeq_epi16(v, gt))));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
    const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (bits) {
      const unsigned k = static_cast<unsigned>(std::countr_zero(bits)) >> 1;
      o += k;
      return p + k;
    }
    o += 8;
    p += 8;
  }
#endif
  while (p < e && *p < 0x80 && !(aEscape && kByteEntities[*p < 63 ? *p : 0].Length)) *o++ = static_cast<Byte>(*p++);
  return p;
}

// Writes the entity of an ASCII unit that needs one at o; answers the end.
inline Byte* PutByteEntity(Byte* o, char16_t c) {
  std::memcpy(o, kByteEntities[c].Text, 8);
  return o + kByteEntities[c].Length;
}

// Encodes the units [p, e) (no pair cut at e) at o in UTF-8; answers the
// end of the bytes. aEscape: entities for the characters escaping names
// and references for unpaired surrogates, which otherwise are an error.
template <bool aEscape>
Byte* EncodeUtf8Units(const char16_t* p, const char16_t* e, Byte* o) {
  while (p < e) {
    p = CopyAscii<aEscape>(p, e, o);
    if (p == e) break;
    const char32_t c = *p++;
    if (c < 0x80) {
      o = PutByteEntity(o, static_cast<char16_t>(c));
    } else if (c < 0x800) {
      o[0] = static_cast<Byte>(0xC0 | (c >> 6));
      o[1] = static_cast<Byte>(0x80 | (c & 0x3F));
      o += 2;
    } else if (c < UNI_SUR_HIGH_START || c > UNI_SUR_LOW_END) {
      o[0] = static_cast<Byte>(0xE0 | (c >> 12));
      o[1] = static_cast<Byte>(0x80 | ((c >> 6) & 0x3F));
      o[2] = static_cast<Byte>(0x80 | (c & 0x3F));
      o += 3;
    } else if (c <= UNI_SUR_HIGH_END && p < e && *p >= UNI_SUR_LOW_START && *p <= UNI_SUR_LOW_END) {
      const char32_t u = ((c - UNI_SUR_HIGH_START) << halfShift) + (*p++ - UNI_SUR_LOW_START) + halfBase;
      o[0] = static_cast<Byte>(0xF0 | (u >> 18));
      o[1] = static_cast<Byte>(0x80 | ((u >> 12) & 0x3F));
      o[2] = static_cast<Byte>(0x80 | ((u >> 6) & 0x3F));
      o[3] = static_cast<Byte>(0x80 | (u & 0x3F));
      o += 4;
    } else if constexpr (aEscape) {
      o = PutByteReference(o, static_cast<char16_t>(c));
    } else {
      UnpairedSurrogateError();
    }
  }
  return o;
}

// The same in the ANSI code page.
template <bool aEscape>
Byte* EncodeAnsiUnits(const char16_t* p, const char16_t* e, Byte* o) {
  const auto& table = AnsiTable().Byte;
  while (p < e) {
    p = CopyAscii<aEscape>(p, e, o);
    if (p == e) break;
    const char16_t c = *p++;
    if (c < 0x80)
      o = PutByteEntity(o, c);
    else
      *o++ = static_cast<Byte>(table[c]);
  }
  return o;
}

void TKytXmlByteWriter::PutText(std::u16string_view s) {
  while (!s.empty()) {
    const size_t n = ChunkOf(s);
    Reserve(3 * n + 8);
    FPos = FUtf8 ? EncodeUtf8Units<false>(s.data(), s.data() + n, FPos)
                 : EncodeAnsiUnits<false>(s.data(), s.data() + n, FPos);
    s.remove_prefix(n);
  }
}

void TKytXmlByteWriter::PutEscapedText(std::u16string_view s) {
  if (s.size() <= kChunk) {
    Reserve(kMaxUnitBytes * s.size() + 8);
    FPos = FUtf8 ? EncodeUtf8Units<true>(s.data(), s.data() + s.size(), FPos)
                 : EncodeAnsiUnits<true>(s.data(), s.data() + s.size(), FPos);
    return;
  }
  while (!s.empty()) {
    const size_t n = ChunkOf(s);
    Reserve(kMaxUnitBytes * n + 8);
    FPos = FUtf8 ? EncodeUtf8Units<true>(s.data(), s.data() + n, FPos)
                 : EncodeAnsiUnits<true>(s.data(), s.data() + n, FPos);
    s.remove_prefix(n);
  }
}

// What each ANSI byte is written as when escaped, built once per output
// encoding by the unit encoders from the character the byte reads as, so
// that a text kept as bytes is written as its characters would be.
struct TAnsiBytesOut {
  std::array<TByteEntity, 256> Text{};
  // Every byte below 0x80 but the four escaping names is written as itself.
  bool PlainAscii = true;
  // So is every byte from 0x80 (the ANSI output).
  bool PlainHigh = true;
  // Only the bytes 0A and 0D read as line breaks.
  bool AsciiBreaks = true;

  explicit TAnsiBytesOut(bool anUtf8) {
    const WideChar* const chars = KytAnsiChars();
    for (size_t b = 0; b < Text.size(); ++b) {
      const char16_t c = chars[b];
      Byte out[16];
      const Byte* const end = anUtf8 ? EncodeUtf8Units<true>(&c, &c + 1, out) : EncodeAnsiUnits<true>(&c, &c + 1, out);
      const auto length = static_cast<size_t>(end - out);
      std::memcpy(Text[b].Text, out, length);
      Text[b].Length = static_cast<Byte>(length);
      const bool plain = length == 1 && out[0] == b;
      if (!plain && b >= 0x80) PlainHigh = false;
      if (!plain && b < 0x80 && !(b < kByteEntities.size() && kByteEntities[b].Length)) PlainAscii = false;
      if ((c == u'\r' || c == u'\n') != (b == '\r' || b == '\n')) AsciiBreaks = false;
    }
  }
};

const TAnsiBytesOut& AnsiBytesOut(bool anUtf8) {
  static const TAnsiBytesOut ansi(false), utf8(true);
  return anUtf8 ? utf8 : ansi;
}

inline Byte* PutMapped(const TAnsiBytesOut& aMap, Byte* o, Byte b) {
  const TByteEntity& x = aMap.Text[b];
  std::memcpy(o, x.Text, sizeof x.Text);
  return o + x.Length;
}

// Escapes the ANSI bytes [p, e) at o (each may take eight bytes, and up to
// sixteen more may be stored beyond the end); answers the end. Plain runs
// are copied sixteen bytes at a time.
Byte* EscapeAnsiBytes(const TAnsiBytesOut& aMap, const Byte* p, const Byte* e, Byte* o) {
#if defined(__SSE2__)
  if (aMap.PlainAscii) {
    const __m128i quot = _mm_set1_epi8('"'), amp = _mm_set1_epi8('&'), lt = _mm_set1_epi8('<'),
                  gt = _mm_set1_epi8('>');
    const bool high = !aMap.PlainHigh;
    while (e - p >= 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
      const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quot), _mm_cmpeq_epi8(v, amp)),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, gt)));
      unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hit));
      if (high) bits |= static_cast<unsigned>(_mm_movemask_epi8(v));
      if (!bits) {
        p += 16;
        o += 16;
        continue;
      }
      const unsigned k = static_cast<unsigned>(std::countr_zero(bits));
      o = PutMapped(aMap, o + k, p[k]);
      p += k + 1;
    }
  }
#endif
  while (p < e) o = PutMapped(aMap, o, *p++);
  return o;
}

bool HasLineBreak(const TAnsiBytesOut& aMap, std::string_view aBytes) {
  if (aMap.AsciiBreaks)
    return std::memchr(aBytes.data(), '\r', aBytes.size()) || std::memchr(aBytes.data(), '\n', aBytes.size());
  const WideChar* const chars = KytAnsiChars();
  for (const char b : aBytes) {
    const char16_t c = chars[static_cast<Byte>(b)];
    if (c == u'\r' || c == u'\n') return true;
  }
  return false;
}

void TKytXmlByteWriter::PutEscapedAnsi(std::string_view aBytes) {
  const TAnsiBytesOut& map = AnsiBytesOut(FUtf8);
  const auto* p = reinterpret_cast<const Byte*>(aBytes.data());
  const Byte* const end = p + aBytes.size();
  while (p != end) {
    const size_t n = std::min(static_cast<size_t>(end - p), kChunk);
    Reserve(kMaxUnitBytes * n + 16);
    FPos = EscapeAnsiBytes(map, p, p + n, FPos);
    p += n;
  }
}

void TKytXmlByteWriter::PutOtherName(const TKytXmlNameTable* aNames, Integer anID) {
  if (aNames != FNames || anID < 0 || static_cast<size_t>(anID) >= FNameBytes.size())
    return PutText(aNames->NameOf(anID));
  TNameBytes& b = FNameBytes[static_cast<size_t>(anID)];
  if (b.Length == 0) {
    // Encoded once, through the output: a name that cannot be encoded
    // raises its error where it is first written.
    const Int64 start = Position();
    PutText(aNames->NameOf(anID));
    const size_t length = static_cast<size_t>(Position() - start);
    b.Offset = static_cast<Cardinal>(FNamePool.size());
    b.Length = static_cast<Cardinal>(length + 1);
    FNamePool.insert(FNamePool.end(), FPos - length, FPos);
    FNamePool.resize(FNamePool.size() + kPaddedName);
    return;
  }
  const size_t length = b.Length - 1;
  Reserve(length);
  std::memcpy(FPos, FNamePool.data() + b.Offset, length);
  FPos += length;
}

void TKytXmlByteWriter::Finish() {
  if (FUtf8 || FPos == FBuf) return;
  // Output that would read back as a byte-order mark has its first
  // character written as a reference. Those first bytes stand for the
  // units of the same value (no other unit has an ANSI byte of 00, 2B or
  // EF to FF).
  const size_t k = std::min<size_t>(Size(), 4);
  auto starts = [&](std::initializer_list<Byte> aMark) {
    return aMark.size() <= k && std::equal(aMark.begin(), aMark.end(), FBuf);
  };
  if (!(starts({0xFF, 0xFE}) || starts({0xFE, 0xFF}) || starts({0xEF, 0xBB, 0xBF}) || starts({0x2B, 0x2F, 0x76}) ||
        starts({0x00, 0x00, 0xFE, 0xFF})))
    return;
  Reserve(7);
  std::memmove(FBuf + 8, FBuf + 1, Size() - 1);
  PutByteReference(FBuf, FBuf[0]);
  FPos += 7;
}

}  // namespace

// [SECTION] Layout state

namespace {

bool HasLineBreak(std::u16string_view s) {
  for (char16_t c : s)
    if (c == u'\r' || c == u'\n') return true;
  return false;
}

// The indentation of the given depth.
template <class W>
void PutIndent(W& w, Integer aDepth) {
  if (DefaultIndentText.empty()) return;
  for (Integer i = 0; i < aDepth; ++i) w.Put(DefaultIndentText);
}

// CR LF and the indentation of the given depth.
template <class W>
void PutLineStart(W& w, Integer aDepth) {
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

// The name of an id of the table between two pieces of markup.
template <size_t B, size_t A>
void PutName(TKytXmlWriter& w, const char16_t (&aBefore)[B], const TKytXmlNameTable* aNames, Integer anID,
             const char16_t (&anAfter)[A]) {
  if constexpr (B > 1) w.Put(std::u16string_view(aBefore, B - 1));
  w.Put(aNames->NameOf(anID));
  if constexpr (A > 1) w.Put(std::u16string_view(anAfter, A - 1));
}
template <size_t B, size_t A>
void PutName(TKytXmlByteWriter& w, const char16_t (&aBefore)[B], const TKytXmlNameTable* aNames, Integer anID,
             const char16_t (&anAfter)[A]) {
  w.PutName(aBefore, aNames, anID, anAfter);
}

// Writes a value escaped; true when it holds CR or LF (looked at only when
// aLineBreaks is set).
template <class W>
bool PutValue(W& w, const Variant& aValue, bool aLineBreaks) {
  if (aValue.IsWideText()) {  // the usual value, read in place
    const std::u16string_view text = aValue.WideText();
    w.PutEscaped(text);
    return aLineBreaks && HasLineBreak(text);
  }
  if constexpr (std::is_same_v<W, TKytXmlByteWriter>) {
    if (aValue.VType() == varString) {  // a text kept as bytes, written without decoding
      const std::string_view bytes = aValue.AnsiText();
      w.PutEscapedAnsi(bytes);
      return aLineBreaks && HasLineBreak(AnsiBytesOut(w.IsUtf8()), bytes);
    }
  }
  const TValueText t(aValue);
  w.PutEscaped(t.View());
  return aLineBreaks && HasLineBreak(t.View());
}

// Writes the attributes; true when their text holds CR or LF (looked at
// only when aLineBreaks is set).
template <class W>
bool PutAttrs(W& w, TKytXmlNode* aNode, bool aLineBreaks) {
  bool lb = false;
  for (const auto& a : aNode->FAttrs) {
    PutName(w, u" ", aNode->FNames, a.NameID, u"=\"");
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

// Writes a node that holds no other nodes (text, CDATA section, comment,
// processing instruction); true when its XML holds CR or LF (looked at only
// when white space is not preserved).
template <class W>
bool WriteCDATA(W& w, std::u16string_view aData) {
  std::u16string_view rest = aData;
  for (size_t i; (i = rest.find(u"]]>")) != std::u16string_view::npos;) {
    w.Put(u"<![CDATA[");
    w.Put(rest.substr(0, i + 1));
    w.Put(u"]]>");
    rest = rest.substr(i + 1);
  }
  w.Put(u"<![CDATA[");
  w.Put(rest);
  w.Put(u"]]>");
  return !w.FPreserve && HasLineBreak(aData);
}

template <class W>
bool WriteProcessingInstruction(W& w, TKytXmlProcessingInstruction* aNode) {
  PutName(w, u"<?", aNode->FNames, aNode->FTargetID, u"");
  bool lb;
  if (!aNode->FData.empty()) {
    w.Put(u' ');
    w.Put(aNode->FData);
    lb = !w.FPreserve && HasLineBreak(aNode->FData);
  } else {
    lb = PutAttrs(w, aNode, !w.FPreserve);
  }
  w.Put(u"?>");
  return lb;
}

template <class W>
bool WriteLeaf(W& w, TKytXmlNode* aNode) {
  switch (aNode->FNodeType) {
    case KYT_TEXT_NODE: return PutValue(w, static_cast<TKytXmlText*>(aNode)->FData, !w.FPreserve);
    case KYT_CDATA_SECTION_NODE: return WriteCDATA(w, static_cast<TKytXmlCharacterData*>(aNode)->FData);
    case KYT_COMMENT_NODE: {
      const std::u16string_view data = static_cast<TKytXmlCharacterData*>(aNode)->FData;
      w.Put(u"<!--");
      w.Put(data);
      w.Put(u"-->");
      return !w.FPreserve && HasLineBreak(data);
    }
    case KYT_PROCESSING_INSTRUCTION_NODE:
      return WriteProcessingInstruction(w, static_cast<TKytXmlProcessingInstruction*>(aNode));
    default: return false;  // elements and documents are written by WriteNodes
  }
}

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
template <class W>
bool StartElement(W& w, TKytXmlElement* e, bool& aLineBreak) {
  const bool empty = HasEmptyContent(e);
  if (w.FPreserve) {
    PutName(w, u"<", e->FNames, e->FNameID, u"");
    aLineBreak = PutAttrs(w, e, false);
    if (empty) {
      w.Put(u"/>");
      return false;
    }
    w.Put(u'>');
    if (e->HasChildren()) return true;
    aLineBreak = PutValue(w, e->FData, false) || aLineBreak;
    PutName(w, u"</", e->FNames, e->FNameID, u">");
    return false;
  }
  const Integer depth = FGetXMLIntend;
  PutLineStart(w, depth);
  PutName(w, u"<", e->FNames, e->FNameID, u"");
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
  PutName(w, u"</", e->FNames, e->FNameID, u">");
  return false;
}

// Writes the end of an element whose children have been written.
template <class W>
void EndElement(W& w, const TOpenItems& f) {
  if (!w.FPreserve) {
    if (!f.LineBreak) {
      // Holds no line break: stays on one line.
    } else if (w.Position() - f.Open >= 2 && w.EndsWithCRLF()) {
      PutIndent(w, f.Depth);
    } else {
      PutLineStart(w, f.Depth);
    }
  }
  PutName(w, u"</", f.Element->FNames, f.Element->FNameID, u">");
}

// Writes the nodes and everything below them; true when their XML holds CR
// or LF (as a node's).
template <class W>
bool WriteNodes(W& w, TKytXmlNode* const* aItems, size_t aCount) {
  // The depth and the rule are put back also when an error interrupts.
  struct TRestore {
    W& Writer;
    Integer Depth = FGetXMLIntend;
    Integer RuleDepth = Writer.FRuleDepth;
    ~TRestore() {
      FGetXMLIntend = Depth;
      Writer.FRuleDepth = RuleDepth;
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
      f.LineBreak = WriteLeaf(w, n) || f.LineBreak;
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

bool TKytXmlText::AppendXML(TKytXmlWriter& w) { return WriteLeaf(w, this); }

bool TKytXmlCDATASection::AppendXML(TKytXmlWriter& w) { return WriteLeaf(w, this); }

bool TKytXmlComment::AppendXML(TKytXmlWriter& w) { return WriteLeaf(w, this); }

bool TKytXmlProcessingInstruction::AppendXML(TKytXmlWriter& w) { return WriteLeaf(w, this); }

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

// The text is encoded into one growing buffer, which goes to the stream in
// one write when all of it could be encoded: UTF-8 cannot carry every text,
// and a document it refuses leaves the stream as it was.
void TKytXmlDocument::Save(TStream& aStream) {
  if (FBOM != bomNone && FBOM != bomUTF16LE && FBOM != bomUTF8) {
    KytWriteBOM(aStream, FBOM);
    throw Exception(u"This encoding isn't supported");
  }
  TKytXmlNode* self = this;
  if (FBOM == bomUTF16LE) {
    std::vector<Byte> held;
    TKytXmlWriter w(aStream);
    w.HoldOutput(held);
    WriteNodes(w, &self, 1);
    w.Finish();
    KytWriteBOM(aStream, FBOM);
    if (!held.empty()) aStream.WriteBuffer(held.data(), static_cast<Int64>(held.size()));
    return;
  }
  TKytXmlByteWriter w(FBOM == bomUTF8, FNames);
  WriteNodes(w, &self, 1);
  w.Finish();
  KytWriteBOM(aStream, FBOM);
  if (w.Size()) aStream.WriteBuffer(w.Data(), static_cast<Int64>(w.Size()));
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
