// [SECTION] index: character classes, sources, tokens and expectations,
// content parser, document loading.
#include "xml/xmlparser.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <mutex>
#include <typeinfo>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "xml/binxml.h"
#include "xml/filestream.h"
#include "xml/unicode.h"
#include "xml/xmldom.h"

namespace kyt {

namespace {

[[noreturn]] void ParseError(const TKytString& aMessage) { throw Exception(aMessage); }

[[noreturn]] void Waiting(std::u16string_view aText) {
  TKytString m = u"Waiting \"";
  m += aText;
  m += u"\"";
  ParseError(m);
}

// Classes of the characters: 1 may start a name, 2 may continue one. ASCII
// for wide characters, and all 256 bytes read as ANSI characters.
struct TAsciiClasses {
  Byte Bits[128] = {};
  constexpr TAsciiClasses() {
    for (int c = 'a'; c <= 'z'; ++c) Bits[c] = 3;
    for (int c = 'A'; c <= 'Z'; ++c) Bits[c] = 3;
    for (int c = '0'; c <= '9'; ++c) Bits[c] = 2;
    Bits[int('_')] = 3;
    Bits[int('-')] = 2;
    Bits[int('.')] = 2;
    Bits[int(':')] = 2;
  }
};
constexpr TAsciiClasses kAscii;

// The same for all 256 bytes, read as ANSI characters. The ASCII half is a
// constant; the other half is filled once, before the first byte source
// scans (the letter test is not a constant).
struct TByteClasses {
  Byte Bits[256] = {};
  constexpr TByteClasses() {
    for (int c = 0; c < 128; ++c) Bits[c] = kAscii.Bits[c];
  }
};
TByteClasses gByteClasses;
std::once_flag gHighByteClassesMade;

void MakeHighByteClasses() {
  std::call_once(gHighByteClassesMade, [] {
    for (int b = 128; b < 256; ++b) {
      const WideChar c = AnsiCharOf(static_cast<unsigned char>(b));
      gByteClasses.Bits[b] = static_cast<Byte>(KytIsLetter(c) ? 3 : KytIsDigit(c) ? 2 : 0);
    }
  });
}

// The characters of the ANSI bytes, at hand for the scanning loops.
struct TAnsiMap {
  WideChar Chars[256] = {};
  constexpr TAnsiMap() {
    for (int b = 0; b < 256; ++b) Chars[b] = AnsiCharOf(static_cast<unsigned char>(b));
  }
};
constexpr TAnsiMap gAnsi;

// The one character of a source unit: a wide source's units are its
// characters; a byte source reads each byte as one ANSI character.
inline WideChar UnitChar(WideChar aUnit) { return aUnit; }
inline WideChar UnitChar(Byte aUnit) { return gAnsi.Chars[aUnit]; }

inline bool IsNameStart(WideChar c) { return c < 128 ? (kAscii.Bits[c] & 1) != 0 : KytIsLetter(c); }
inline bool IsNameChar(WideChar c) { return c < 128 ? (kAscii.Bits[c] & 2) != 0 : KytIsLetter(c) || KytIsDigit(c); }
inline bool IsNameStart(Byte c) { return (gByteClasses.Bits[c] & 1) != 0; }
inline bool IsNameChar(Byte c) { return (gByteClasses.Bits[c] & 2) != 0; }

// The first unit of [p, e) that cannot continue a name, or e.
inline const WideChar* ScanName(const WideChar* p, const WideChar* e) {
  while (p < e && IsNameChar(*p)) ++p;
  return p;
}
inline const Byte* ScanName(const Byte* p, const Byte* e) {
  const Byte* classes = gByteClasses.Bits;
  while (e - p >= 4) {
    if (!(classes[p[0]] & 2)) return p;
    if (!(classes[p[1]] & 2)) return p + 1;
    if (!(classes[p[2]] & 2)) return p + 2;
    if (!(classes[p[3]] & 2)) return p + 3;
    p += 4;
  }
  while (p < e && (classes[*p] & 2)) ++p;
  return p;
}

// The characters of units, appended to aOut.
void AppendUnits(std::u16string& aOut, const WideChar* aUnits, size_t aCount) { aOut.append(aUnits, aCount); }
void AppendUnits(std::u16string& aOut, const Byte* aUnits, size_t aCount) {
  const size_t at = aOut.size();
  aOut.resize(at + aCount);
  for (size_t i = 0; i < aCount; ++i) aOut[at + i] = gAnsi.Chars[aUnits[i]];
}

// The characters of a run as a string.
template <class C>
TKytString RunText(const TKytXmlRun<C>& aRun) {
  if (aRun.Wide) return TKytString(aRun.Wide, aRun.Size);
  TKytString s;
  AppendUnits(s, aRun.Units, aRun.Size);
  return s;
}

// The run as a varUString value, built at its final size.
Variant RunValue(const TKytXmlRun<WideChar>& aRun) {
  return Variant::FromUString({aRun.Wide ? aRun.Wide : aRun.Units, aRun.Size});
}
Variant RunValue(const TKytXmlRun<Byte>& aRun) {
  if (aRun.Wide) return Variant::FromUString({aRun.Wide, aRun.Size});
  return Variant::FromUStringMapped(aRun.Units, aRun.Size, gAnsi.Chars);
}

// A text node of the first aSize characters of a run.
TKytXmlText* RunTextNode(TKytXmlNameTable* aNames, const TKytXmlRun<WideChar>& aRun, size_t aSize) {
  return TKytXmlText::FromText(aNames, {aRun.Wide ? aRun.Wide : aRun.Units, aSize});
}
TKytXmlText* RunTextNode(TKytXmlNameTable* aNames, const TKytXmlRun<Byte>& aRun, size_t aSize) {
  if (aRun.Wide) return TKytXmlText::FromText(aNames, {aRun.Wide, aSize});
  return TKytXmlText::FromAnsi(aNames, {reinterpret_cast<const char*>(aRun.Units), aSize});
}

// The length of a run without its trailing characters of code 32 or less.
template <class C>
size_t TrimmedSize(const TKytXmlRun<C>& aRun) {
  size_t end = aRun.Size;
  if (aRun.Wide)
    while (end > 0 && aRun.Wide[end - 1] <= u' ') --end;
  else
    while (end > 0 && aRun.Units[end - 1] <= u' ') --end;
  return end;
}

// True when the run spells aText (ASCII).
template <class C>
bool RunIs(const TKytXmlRun<C>& aRun, std::u16string_view aText) {
  if (aRun.Size != aText.size()) return false;
  for (size_t i = 0; i < aText.size(); ++i)
    if ((aRun.Wide ? aRun.Wide[i] : static_cast<WideChar>(aRun.Units[i])) != aText[i]) return false;
  return true;
}

// True when one of the four characters in v is c.
inline bool HasChar(UInt64 v, UInt64 c) {
  const UInt64 x = v ^ (c * 0x0001000100010001ull);
  return ((x - 0x0001000100010001ull) & ~x & 0x8000800080008000ull) != 0;
}

// The first "<" or "&" in [p, e), or e.
inline const WideChar* ScanText(const WideChar* p, const WideChar* e) {
  while (e - p >= 4) {
    UInt64 v;
    std::memcpy(&v, p, sizeof v);
    if (HasChar(v, u'<') || HasChar(v, u'&')) break;
    p += 4;
  }
  while (p < e && *p != u'<' && *p != u'&') ++p;
  return p;
}

inline const Byte* ScanText(const Byte* p, const Byte* e) {
#if defined(__SSE2__)
  const __m128i lt = _mm_set1_epi8('<');
  const __m128i amp = _mm_set1_epi8('&');
  while (e - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)));
    if (m) return p + __builtin_ctz(static_cast<unsigned>(m));
    p += 16;
  }
#endif
  while (p < e && *p != '<' && *p != '&') ++p;
  return p;
}

// The first unit of [p, e) that is aQuote, "&" or "<", or e.
inline const WideChar* ScanQuoted(const WideChar* p, const WideChar* e, WideChar aQuote) {
  while (p < e && *p != aQuote && *p != u'&' && *p != u'<') ++p;
  return p;
}

inline const Byte* ScanQuoted(const Byte* p, const Byte* e, Byte aQuote) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8(static_cast<char>(aQuote));
  const __m128i lt = _mm_set1_epi8('<');
  const __m128i amp = _mm_set1_epi8('&');
  while (e - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)));
    if (const int m = _mm_movemask_epi8(hit)) return p + __builtin_ctz(static_cast<unsigned>(m));
    p += 16;
  }
#endif
  while (p < e && *p != aQuote && *p != '&' && *p != '<') ++p;
  return p;
}

}  // namespace

// [SECTION] Sources

template <class C>
TKytXmlSourceT<C>::TKytXmlSourceT() {
  if constexpr (std::is_same_v<C, Byte>) MakeHighByteClasses();
}

template <class C>
void TKytXmlSourceT<C>::Start() {
  if (Fill())
    CurChar = *FCur;
  else {
    FCur = FEnd;
    CurChar = 0;
  }
}

template <class C>
void TKytXmlSourceT<C>::SkipMoreBlanks() {
  do {
    const C* p = FCur + 1;
    while (p < FEnd && *p <= u' ') ++p;
    if (p < FEnd) {
      FCur = p;
      CurChar = *p;
      return;
    }
    FCur = FEnd - 1;
  } while (Next() && CurChar <= u' ');
}

template <class C>
bool TKytXmlSourceT<C>::NextBuffer() {
  if (FCur < FEnd && Fill()) {
    CurChar = *FCur;
    return true;
  }
  FCur = FEnd;
  CurChar = 0;
  return false;
}

TKytXmlStrSource::TKytXmlStrSource(std::u16string_view aSource) : FSource(aSource) {
  FWholeInput = true;
  FCur = FSource.data();
  FEnd = FSource.data() + FSource.size();
  CurChar = FCur < FEnd ? *FCur : 0;
}

TKytXmlStmSource::TKytXmlStmSource(TStream& aStream, bool aIsUtf8, Integer aBufSize)
    : FStream(aStream), FIsUtf8(aIsUtf8), FBufSize(aBufSize > 0 ? aBufSize : 1) {
  FSize = FStream.Size() - FStream.Position();
  if (FSize < 0) FSize = 0;
  FBuffer.resize(static_cast<size_t>(FBufSize) + 4);
  FBufStart.resize(static_cast<size_t>(FBufSize) + 4);
  Start();
}

bool TKytXmlStmSource::Fill() {
  for (;;) {
    if (FSize <= 0 && FCarry == 0) return false;
    const Int64 want = FSize < FBufSize ? FSize : FBufSize;
    Int64 got = want > 0 ? FStream.Read(FBuffer.data() + FCarry, want) : 0;
    if (got < 0) got = 0;
    FSize = got < want ? 0 : FSize - got;  // a short read means the stream ended early
    size_t n = FCarry + static_cast<size_t>(got);
    FCarry = 0;
    if (n == 0) return false;
    const Byte* b = FBuffer.data();
    WideChar* out = FBufStart.data();
    size_t k = 0;
    if (!FIsUtf8) {
      const WideChar* map = KytAnsiChars();
      size_t i = 0;
      for (; i + 8 <= n; i += 8) {
        UInt64 w;
        std::memcpy(&w, b + i, sizeof w);
        if (w & 0x8080808080808080ull) {
          for (size_t t = 0; t < 8; ++t) out[i + t] = map[b[i + t]];
        } else {
          for (size_t t = 0; t < 8; ++t) out[i + t] = b[i + t];
        }
      }
      for (; i < n; ++i) out[i] = map[b[i]];
      k = n;
    } else {
      // A sequence cut by the end of this fill is kept for the next one,
      // unless no byte follows.
      size_t end = n;
      if (FSize > 0) {
        size_t lead = n;
        for (size_t back = 1; back <= 3 && back <= n; ++back) {
          if ((b[n - back] & 0xC0) != 0x80) {
            lead = n - back;
            break;
          }
        }
        if (lead < n) {
          const size_t need = static_cast<size_t>(KytGetTrailingBytesUTF8(b[lead])) + 1;
          if (need > 1 && need <= 4 && lead + need > n) end = lead;
        }
      }
      const WideChar* map = KytAnsiChars();
      size_t i = 0;
      while (i < end) {
        const Byte c = b[i];
        if (c < 0x80) {
          out[k++] = c;
          ++i;
          continue;
        }
        const size_t extra = static_cast<size_t>(KytGetTrailingBytesUTF8(c));
        char32_t cp = 0;
        bool ok = extra >= 1 && extra <= 3 && i + extra < end;
        if (ok) {
          const Byte c1 = b[i + 1];
          ok = c >= 0xC2 && c <= 0xF4 && (c1 & 0xC0) == 0x80 && !(c == 0xE0 && c1 < 0xA0) &&
               !(c == 0xED && c1 > 0x9F) && !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
          for (size_t t = 2; ok && t <= extra; ++t) ok = (b[i + t] & 0xC0) == 0x80;
        }
        if (!ok) {
          out[k++] = map[c];
          ++i;
          continue;
        }
        cp = c & (0x3F >> extra);
        for (size_t t = 1; t <= extra; ++t) cp = (cp << 6) | (b[i + t] & 0x3F);
        if (cp >= 0x10000) {
          cp -= 0x10000;
          out[k++] = static_cast<WideChar>(0xD800 + (cp >> 10));
          out[k++] = static_cast<WideChar>(0xDC00 + (cp & 0x3FF));
        } else {
          out[k++] = static_cast<WideChar>(cp);
        }
        i += extra + 1;
      }
      if (end < n) {
        std::memmove(FBuffer.data(), b + end, n - end);
        FCarry = n - end;
      }
    }
    if (k == 0) continue;
    FCur = FBufStart.data();
    FEnd = FCur + k;
    return true;
  }
}

TKytXmlUnicodeStmSource::TKytXmlUnicodeStmSource(TStream& aStream, Integer aBufSize)
    : FStream(aStream), FBufSize(aBufSize > 1 ? aBufSize & ~1 : 2) {
  FSize = FStream.Size() - FStream.Position();
  if (FSize < 0) FSize = 0;
  FBuffer.resize(static_cast<size_t>(FBufSize));
  FBufStart.resize(static_cast<size_t>(FBufSize) / 2);
  Start();
}

bool TKytXmlUnicodeStmSource::Fill() {
  while (FSize > 0) {
    const Int64 want = FSize < FBufSize ? FSize : FBufSize;
    Int64 got = FStream.Read(FBuffer.data(), want);
    if (got < 0) got = 0;
    FSize = got < want ? 0 : FSize - got;
    const size_t chars = static_cast<size_t>(got) / 2;
    if (chars == 0) continue;
    for (size_t i = 0; i < chars; ++i)
      FBufStart[i] = static_cast<WideChar>(FBuffer[2 * i] | (FBuffer[2 * i + 1] << 8));
    FCur = FBufStart.data();
    FEnd = FCur + chars;
    return true;
  }
  return false;
}

TKytXmlAnsiStmSource::TKytXmlAnsiStmSource(TStream& aStream, Integer aBufSize)
    : FStream(aStream), FBufSize(aBufSize > 0 ? aBufSize : 1) {
  FSize = FStream.Size() - FStream.Position();
  if (FSize < 0) FSize = 0;
  // Only a plain memory stream is read in place: a class derived from it
  // may read otherwise.
  FInPlace = typeid(aStream) == typeid(TMemoryStream);
  FWholeInput = FInPlace;
  if (!FInPlace) FBuffer.resize(static_cast<size_t>(FBufSize));
  Start();
}

bool TKytXmlAnsiStmSource::Fill() {
  if (FInPlace) {
    if (FSize <= 0) return false;
    auto& m = static_cast<TMemoryStream&>(FStream);
    FCur = m.Memory() + m.Position();
    FEnd = FCur + FSize;
    m.Seek(FSize, TSeekOrigin::soCurrent);
    FSize = 0;
    return true;
  }
  while (FSize > 0) {
    const Int64 want = FSize < FBufSize ? FSize : FBufSize;
    Int64 got = FStream.Read(FBuffer.data(), want);
    if (got < 0) got = 0;
    FSize = got < want ? 0 : FSize - got;  // a short read means the stream ended early
    if (got == 0) continue;
    FCur = FBuffer.data();
    FEnd = FCur + got;
    return true;
  }
  return false;
}

// [SECTION] Tokens and expectations

template <class C>
void TKytXmlSourceT<C>::NewToken() {
  ++FTokenStackTop;
  if (static_cast<size_t>(FTokenStackTop) == FTokenStack.size())
    FTokenStack.push_back(std::make_unique<TKytXmlToken>());
  FToken = FTokenStack[static_cast<size_t>(FTokenStackTop)].get();
  FToken->Clear();
}

template <class C>
void TKytXmlSourceT<C>::DropToken() {
  --FTokenStackTop;
  FToken = FTokenStackTop >= 0 ? FTokenStack[static_cast<size_t>(FTokenStackTop)].get() : nullptr;
}

template <class C>
void TKytXmlSourceT<C>::AppendTokenUnits(const C* aUnits, size_t aCount) {
  if constexpr (std::is_same_v<C, WideChar>) {
    FToken->AppendText(aUnits, aCount);
  } else {
    for (size_t i = 0; i < aCount; ++i) FToken->AppendChar(gAnsi.Chars[aUnits[i]]);
  }
}

template <class C>
void TKytXmlSourceT<C>::ExpectCharFailed(WideChar c) {
  Waiting(std::u16string_view(&c, 1));
}

template <class C>
typename TKytXmlSourceT<C>::TRun TKytXmlSourceT<C>::ExpectXmlName() {
  if (Eof() || !IsNameStart(CurChar)) ParseError(u"Name should began with the letter or symbol \"_\"");
  // A name that ends inside the current window is answered in place.
  const C* start = FCur;
  const C* p = ScanName(FCur + 1, FEnd);
  if (p < FEnd) {
    FCur = p;
    CurChar = *p;
    return {start, nullptr, static_cast<size_t>(p - start)};
  }
  NewToken();
  AppendTokenUnits(start, static_cast<size_t>(p - start));
  FCur = FEnd - 1;
  Next();
  while (!Eof()) {
    const C* e = FEnd;
    p = ScanName(FCur, e);
    AppendTokenUnits(FCur, static_cast<size_t>(p - FCur));
    if (p < e) {
      FCur = p;
      CurChar = *p;
      break;
    }
    FCur = e - 1;
    Next();
  }
  const TRun r = AcceptToken();
  DropToken();
  return r;
}

namespace {
// Masks that keep the first n bytes (n = 0 to 32) of four words.
struct TNameMasks {
  UInt64 Words[33][4] = {};
  constexpr TNameMasks() {
    for (size_t n = 0; n <= 32; ++n)
      for (size_t i = 0; i < 4; ++i) {
        const size_t have = n > 8 * i ? n - 8 * i : 0;
        Words[n][i] = have >= 8 ? ~UInt64(0) : have ? ~UInt64(0) >> (64 - 8 * have) : 0;
      }
  }
};
constexpr TNameMasks kNameMasks;

// The aBytes bytes at p, zero-padded to four words; the window holds at
// least aRoom bytes from p. Kept in vector registers where there are: a
// word read back from a vector just stored stalls.
struct TNameWords {
#if defined(__SSE2__)
  __m128i Lo, Hi;
  TNameWords(const void* p, size_t aBytes, size_t aRoom) {
    if (aRoom >= 32) {
      const auto* mask = reinterpret_cast<const __m128i*>(kNameMasks.Words[aBytes]);
      Lo = _mm_and_si128(_mm_loadu_si128(static_cast<const __m128i*>(p)), _mm_loadu_si128(mask));
      Hi = _mm_and_si128(_mm_loadu_si128(static_cast<const __m128i*>(p) + 1), _mm_loadu_si128(mask + 1));
    } else {
      alignas(16) UInt64 w[4] = {0, 0, 0, 0};
      std::memcpy(w, p, aBytes);
      Lo = _mm_load_si128(reinterpret_cast<const __m128i*>(w));
      Hi = _mm_load_si128(reinterpret_cast<const __m128i*>(w) + 1);
    }
  }
  bool operator==(const UInt64 (&anOther)[4]) const {
    const auto* o = reinterpret_cast<const __m128i*>(anOther);
    const __m128i eq = _mm_and_si128(_mm_cmpeq_epi8(Lo, _mm_loadu_si128(o)), _mm_cmpeq_epi8(Hi, _mm_loadu_si128(o + 1)));
    return _mm_movemask_epi8(eq) == 0xFFFF;
  }
  void StoreTo(UInt64 (&aWords)[4]) const {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aWords), Lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aWords) + 1, Hi);
  }
  UInt64 Hash(size_t aBytes) const {
    const __m128i x = _mm_xor_si128(Lo, Hi);
    const auto a = static_cast<UInt64>(_mm_cvtsi128_si64(x));
    const auto b = static_cast<UInt64>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(x, x)));
    return ((a ^ aBytes) * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
  }
#else
  UInt64 W[4];
  TNameWords(const void* p, size_t aBytes, size_t aRoom) {
    if (aRoom >= sizeof W) {
      std::memcpy(W, p, sizeof W);
      const UInt64* mask = kNameMasks.Words[aBytes];
      W[0] &= mask[0], W[1] &= mask[1], W[2] &= mask[2], W[3] &= mask[3];
    } else {
      W[0] = W[1] = W[2] = W[3] = 0;
      std::memcpy(W, p, aBytes);
    }
  }
  bool operator==(const UInt64 (&anOther)[4]) const {
    return ((W[0] ^ anOther[0]) | (W[1] ^ anOther[1]) | (W[2] ^ anOther[2]) | (W[3] ^ anOther[3])) == 0;
  }
  void StoreTo(UInt64 (&aWords)[4]) const { std::memcpy(aWords, W, sizeof W); }
  UInt64 Hash(size_t aBytes) const {
    return (((W[0] ^ W[2]) ^ aBytes) * 0x9E3779B97F4A7C15ull) ^ ((W[1] ^ W[3]) * 0xC2B2AE3D27D4EB4Full);
  }
#endif
};
}  // namespace

template <class C>
[[gnu::always_inline]] inline Integer TKytXmlSourceT<C>::ExpectXmlNameID(TKytXmlNameTable* aNames) {
  // The name that followed the last two names the last time they came in
  // this order is tried first: markup repeats itself, and a name confirmed
  // in place needs neither scanning nor a lookup.
  TNameGuess* guess = nullptr;
  if (FNameCacheTable == aNames) {
    guess = &FGuesses[((static_cast<Cardinal>(FLastNames[0]) * 0x9E3779B1u) ^
                       (static_cast<Cardinal>(FLastNames[1]) * 0x85EBCA6Bu)) >> (32 - kGuessBits)];
    const size_t n = guess->Size;
    const size_t room = static_cast<size_t>(FEnd - FCur);
    if (n && room > n && TNameWords(FCur, n * sizeof(C), room * sizeof(C)) == guess->Words && !IsNameChar(FCur[n])) {
      FLastName = FCur;
      FLastNameSize = n;
      FCur += n;
      CurChar = *FCur;
      return NameRead(guess->ID);
    }
  }
  return ReadNameID(aNames, guess);
}

template <class C>
Integer TKytXmlSourceT<C>::ReadNameID(TKytXmlNameTable* aNames, TNameGuess* aGuess) {
  const TRun name = ExpectXmlName();
  FLastName = name.Units;
  FLastNameSize = name.Size;
  Integer id;
  if (name.Units) {
    id = CachedNameID(name.Units, name.Size, aNames);
    if (aGuess && name.Size * sizeof(C) <= kNameCacheBytes) {
      TNameWords(name.Units, name.Size * sizeof(C), static_cast<size_t>(FEnd - name.Units) * sizeof(C))
          .StoreTo(aGuess->Words);
      aGuess->Size = static_cast<Byte>(name.Size);
      aGuess->ID = id;
    }
  } else {
    const std::u16string_view text(name.Wide, name.Size);
    id = aNames->GetIDOfHashed(text, TKytXmlNameTable::HashName(text));
  }
  return NameRead(id);
}

template <class C>
Integer TKytXmlSourceT<C>::NameIDOf(const C* aName, size_t aSize, TKytXmlNameTable* aNames) {
  FNameScratch.clear();
  AppendUnits(FNameScratch, aName, aSize);
  return aNames->GetIDOfHashed(FNameScratch, TKytXmlNameTable::HashName(FNameScratch));
}

template <class C>
inline Integer TKytXmlSourceT<C>::CachedNameID(const C* aName, size_t aSize, TKytXmlNameTable* aNames) {
  const size_t bytes = aSize * sizeof(C);
  if (bytes > kNameCacheBytes) return NameIDOf(aName, aSize, aNames);
  if (FNameCacheTable != aNames) {
    FNameCache = std::make_unique<TNameCacheEntry[]>(kNameCacheSize);
    FGuesses = std::make_unique<TNameGuess[]>(size_t(1) << kGuessBits);
    FNameCacheTable = aNames;
  }
  // The name's bytes, zero-padded to four words: read as whole words where
  // the window holds them, the bytes past the name masked off.
  const TNameWords words(aName, bytes, static_cast<size_t>(FEnd - aName) * sizeof(C));
  constexpr int kSetBits = std::countr_zero(kNameCacheSize / 2);
  TNameCacheEntry* const set = &FNameCache[((words.Hash(bytes) * 0xFF51AFD7ED558CCDull) >> (64 - kSetBits)) * 2];
  for (int way = 0; way < 2; ++way) {
    const TNameCacheEntry& e = set[way];
    if (words == e.Words && e.Bytes == bytes) return e.ID;
  }
  const Integer id = NameIDOf(aName, aSize, aNames);
  set[1] = set[0];
  words.StoreTo(set[0].Words);
  set[0].Bytes = static_cast<Cardinal>(bytes);
  set[0].ID = id;
  return id;
}

template <class C>
void TKytXmlSourceT<C>::ExpectEndName(std::u16string_view aText, const C* aUnits, size_t aSize) {
  const size_t room = static_cast<size_t>(FEnd - FCur);
  if (aUnits && room > aSize) {
    bool same;
    if (aSize * sizeof(C) <= kNameCacheBytes) {
      UInt64 start[4];
      TNameWords(aUnits, aSize * sizeof(C), static_cast<size_t>(FEnd - aUnits) * sizeof(C)).StoreTo(start);
      same = TNameWords(FCur, aSize * sizeof(C), room * sizeof(C)) == start;
    } else {
      same = std::memcmp(FCur, aUnits, aSize * sizeof(C)) == 0;
    }
    if (same) {
      FCur += aSize;
      CurChar = *FCur;
      return;
    }
  }
  ExpectText(aText);
}

template <class C>
void TKytXmlSourceT<C>::ExpectText(std::u16string_view aText) {
  // Spelled exactly as expected and inside the window: no case to fold.
  if (static_cast<size_t>(FEnd - FCur) > aText.size()) {
    size_t i = 0;
    while (i < aText.size() && UnitChar(FCur[i]) == aText[i]) ++i;
    if (i == aText.size()) {
      FCur += aText.size();
      CurChar = *FCur;
      return;
    }
  }
  for (size_t i = 0; i < aText.size(); ++i) {
    if (Eof() || KytUnicodeUpperChar(UnitChar(CurChar)) != KytUnicodeUpperChar(aText[i]))
      Waiting(aText.substr(i));
    Next();
  }
}

template <class C>
Integer TKytXmlSourceT<C>::ExpectDecimalInteger() {
  Int64 v = 0;
  bool any = false;
  while (!Eof() && CurChar >= u'0' && CurChar <= u'9') {
    v = v * 10 + (CurChar - u'0');
    if (v > std::numeric_limits<Integer>::max()) ParseError(u"Waiting number");
    any = true;
    Next();
  }
  if (!any) ParseError(u"Waiting number");
  return static_cast<Integer>(v);
}

template <class C>
Integer TKytXmlSourceT<C>::ExpectHexInteger() {
  UInt64 v = 0;
  bool any = false;
  for (; !Eof(); Next()) {
    const WideChar c = CurChar;
    unsigned d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else break;
    v = v * 16 + d;
    if (v > 0xFFFFFFFFull) ParseError(u"Waiting hexadecimal number");
    any = true;
  }
  if (!any) ParseError(u"Waiting hexadecimal number");
  return static_cast<Integer>(static_cast<Cardinal>(v));
}

template <class C>
char32_t TKytXmlSourceT<C>::ExpectXmlEntity() {
  // The five predefined entities, when they lie inside the window, are
  // read in place; anything else takes the general path below.
  if (FEnd - FCur >= 8) {
    static constexpr struct {
      std::u16string_view Text;
      WideChar Char;
    } kNamed[] = {{u"amp;", u'&'}, {u"lt;", u'<'}, {u"gt;", u'>'}, {u"quot;", u'"'}, {u"apos;", u'\''}};
    for (const auto& n : kNamed) {
      size_t i = 0;
      while (i < n.Text.size() && static_cast<WideChar>(FCur[1 + i]) == n.Text[i]) ++i;
      if (i == n.Text.size()) {
        FCur += 1 + n.Text.size();
        CurChar = *FCur;
        return n.Char;
      }
    }
  }
  if (!Next()) ParseError(u"Waiting \"#\" or managing symbol name");
  if (CurChar == u'#') {
    if (!Next()) ParseError(u"Waiting number");
    // A reference beyond the last code point is refused like an unreadable
    // number; one above U+FFFF stands for a surrogate pair.
    Cardinal n;
    if (CurChar == u'x') {
      Next();
      n = static_cast<Cardinal>(ExpectHexInteger());
      if (n > UNI_MAX_UTF16) ParseError(u"Waiting hexadecimal number");
    } else {
      n = static_cast<Cardinal>(ExpectDecimalInteger());
      if (n > UNI_MAX_UTF16) ParseError(u"Waiting number");
    }
    ExpectChar(u';');
    return n;
  }
  const TRun name = ExpectXmlName();
  WideChar r;
  if (RunIs(name, u"amp")) r = u'&';
  else if (RunIs(name, u"quot")) r = u'"';
  else if (RunIs(name, u"lt")) r = u'<';
  else if (RunIs(name, u"gt")) r = u'>';
  else if (RunIs(name, u"apos")) r = u'\'';
  else r = 0;
  ExpectChar(u';');
  if (!r) ParseError(u"Incorrect name of a managing symbol");
  return r;
}

template <class C>
typename TKytXmlSourceT<C>::TRun TKytXmlSourceT<C>::ExpectQuotedText(WideChar aQuote) {
  Next();
  const C quote = static_cast<C>(aQuote);
  // A value without entities whose closing quote is not the window's last
  // character is answered in place.
  const C* start = FCur;
  const C* p = ScanQuoted(FCur, FEnd, quote);
  if (FEnd - p > 1 && *p == quote) {
    FCur = p + 1;
    CurChar = *FCur;
    return {start, nullptr, static_cast<size_t>(p - start)};
  }
  NewToken();
  TokenRunTo(quote);
  if (Eof()) Waiting(std::u16string_view(&aQuote, 1));
  Next();
  const TRun r = AcceptToken();
  DropToken();
  return r;
}

template <class C>
typename TKytXmlSourceT<C>::TRun TKytXmlSourceT<C>::ParseTo(std::u16string_view aText) {
  NewToken();
  const WideChar last = aText.back();
  while (!Eof()) {
    const WideChar c = UnitChar(CurChar);
    AppendTokenChar(c);
    Next();
    if (c == last) {
      const std::u16string_view v = FToken->Value();
      if (v.size() >= aText.size() && v.substr(v.size() - aText.size()) == aText) {
        FToken->SetLength(v.size() - aText.size());
        const TRun r = AcceptToken();
        DropToken();
        return r;
      }
    }
  }
  Waiting(aText);
}

template <class C>
void TKytXmlSourceT<C>::ParseAttrs(TKytXmlNode* aNode, TKytXmlNameTable* aNames) {
  SkipBlanks();
  if (Eof() || !IsNameStart(CurChar)) return;
  const bool fresh = aNode->FAttrs.empty();
  if (++FStamp == 0) {  // the stamps wrapped: forget them all
    std::fill(FAttrStamp.begin(), FAttrStamp.end(), 0);
    FStamp = 1;
  }
  // A fresh node's attributes are gathered first and handed over at once,
  // also when an error ends the list, so that they take one block.
  // The entries handed over are left empty, so they need no destruction.
  struct TFlush {
    TKytXmlNode* Node;
    std::vector<TKytXmlAttrData>& Buf;
    size_t& Used;
    ~TFlush() {
      Node->FAttrs.AppendMoved(Buf.data(), Used);
      Used = 0;
    }
  } flush{aNode, FAttrBuf, FAttrUsed};
  while (!Eof() && IsNameStart(CurChar)) {
    const Integer id = ExpectXmlNameID(aNames);
    SkipBlanks();
    ExpectChar(u'=');
    SkipBlanks();
    if (Eof()) ParseError(u"Waiting attribute value");
    if (CurChar != u'\'' && CurChar != u'"') ParseError(u"Waiting string constant");
    const TRun text = ExpectQuotedText(CurChar);
    if (!fresh || id < 0) {
      aNode->SetVarAttr(id, RunValue(text));
    } else {
      // Same as SetVarAttr: a repeated name replaces the value in place.
      const size_t k = static_cast<size_t>(id);
      if (k >= FAttrStamp.size()) {
        FAttrStamp.resize(k + 1 + k / 2, 0);
        FAttrSlot.resize(FAttrStamp.size(), 0);
      }
      if (FAttrStamp[k] == FStamp) {
        FAttrBuf[static_cast<size_t>(FAttrSlot[k])].Value = RunValue(text);
      } else {
        FAttrStamp[k] = FStamp;
        FAttrSlot[k] = static_cast<Integer>(FAttrUsed);
        // The value is built where it stays: read back at once, a value
        // just written in pieces would stall the load.
        if (FAttrUsed == FAttrBuf.size()) FAttrBuf.emplace_back();
        TKytXmlAttrData& a = FAttrBuf[FAttrUsed++];
        a.NameID = id;
        std::destroy_at(&a.Value);
        new (&a.Value) Variant(RunValue(text));
      }
    }
    SkipBlanks();
  }
}

template <class C>
typename TKytXmlSourceT<C>::TRun TKytXmlSourceT<C>::ReadTextRun() {
  if (Eof()) return {};
  const C* start = FCur;
  const C* p = ScanText(FCur, FEnd);
  if (p < FEnd && *p == u'<') {
    // The run lies in the window and holds no entity: answered in place.
    FCur = p;
    CurChar = *p;
    return {start, nullptr, static_cast<size_t>(p - start)};
  }
  if constexpr (std::is_same_v<C, Byte>) {
    // Bytes are collected as bytes for as long as every entity stands for a
    // character that has one.
    FByteRun.clear();
    for (;;) {
      FByteRun.insert(FByteRun.end(), start, p);
      if (p == FEnd) {
        FCur = FEnd - 1;
        if (!Next()) break;
      } else {
        FCur = p;
        CurChar = *p;
        if (CurChar == u'<') break;
        const char32_t c = ExpectXmlEntity();
        const int b = c < 0x80 ? static_cast<int>(c) : c < 0x10000 ? KytAnsiByteOf(static_cast<WideChar>(c)) : -1;
        if (b < 0) {
          NewToken();
          AppendTokenUnits(FByteRun.data(), FByteRun.size());
          AppendTokenCodePoint(c);
          return ContinueTextRun();
        }
        FByteRun.push_back(static_cast<Byte>(b));
        if (Eof()) break;
      }
      start = FCur;
      p = ScanText(FCur, FEnd);
    }
    return {FByteRun.data(), nullptr, FByteRun.size()};
  } else {
    NewToken();
    AppendTokenUnits(start, static_cast<size_t>(p - start));
    FCur = p;
    CurChar = p < FEnd ? *p : 0;
    if (p == FEnd) {
      FCur = FEnd - 1;
      Next();
    }
    return ContinueTextRun();
  }
}

template <class C>
void TKytXmlSourceT<C>::TokenRunTo(C aQuote) {
  while (!Eof()) {
    const C* e = FEnd;
    const C* p = aQuote ? ScanQuoted(FCur, e, aQuote) : ScanText(FCur, e);
    AppendTokenUnits(FCur, static_cast<size_t>(p - FCur));
    if (p == e) {
      FCur = e - 1;
      Next();
      continue;
    }
    FCur = p;
    CurChar = *p;
    if (aQuote && CurChar == aQuote) return;
    if (CurChar == u'<') {
      if (aQuote) ParseError(u"Symbol \"<\" cannot used in attribute values");
      return;
    }
    AppendTokenCodePoint(ExpectXmlEntity());
  }
}

template <class C>
typename TKytXmlSourceT<C>::TRun TKytXmlSourceT<C>::ContinueTextRun() {
  // The token holds the run up to the current unit.
  TokenRunTo(0);
  const TRun r = AcceptToken();
  DropToken();
  return r;
}

template class TKytXmlSourceT<WideChar>;
template class TKytXmlSourceT<Byte>;

// [SECTION] Content

// The content of nested elements is read in one loop over a stack of the
// open elements rather than by recursion, so that the depth of the input
// costs no stack (every other walk over a tree is iterative too).
template <class C>
void TKytXmlNodeList::ParseXML(TKytXmlSourceT<C>& aXML, TKytXmlNameTable* aNames, bool aPreserveWhiteSpace) {
  // The open elements, innermost last, each held by its parent's list, with
  // the units of its start tag's name where the end tag may be matched
  // against them.
  struct TOpen {
    TKytXmlElement* Element;
    const C* Name;
    size_t Size;
  };
  std::vector<TOpen> open;
  TKytXmlNodeList* list = this;
  const bool exactNames = aNames->CaseSensitive();
  for (;;) {
    if (aXML.Eof()) {
      if (open.empty()) return;
      aXML.ExpectChar(u'/');  // an element is still open: its end tag is missing
    }
    // Text run.
    if (aXML.CurChar != u'<') {
      const TKytXmlRun<C> run = aXML.ReadTextRun();
      const size_t end = TrimmedSize(run);
      if (end > 0 || aPreserveWhiteSpace) list->AddNew(RunTextNode(aNames, run, end));
    } else if (aPreserveWhiteSpace) {
      list->AddNew(TKytXmlText::FromText(aNames, {}));
    }
    if (aXML.Eof()) continue;
    // Markup: the source stands on "<"; a lone "<" at the very end is dropped.
    if (!aXML.Next()) continue;
    switch (aXML.CurChar) {
      case u'/': {
        // At the outermost level an end tag ends parsing; the source stays on "/".
        if (open.empty()) return;
        aXML.ExpectChar(u'/');
        const TOpen& o = open.back();
        aXML.ExpectEndName(aNames->NameOf(o.Element->FNameID), o.Name, o.Size);
        aXML.SkipBlanks();
        aXML.ExpectChar(u'>');
        open.pop_back();
        list = open.empty() ? this : open.back().Element->FChilds;
        break;
      }
      case u'?': {
        aXML.Next();
        const Integer id = aXML.ExpectXmlNameID(aNames);
        auto* pi = new TKytXmlProcessingInstruction(aNames, id, {});
        list->AddNew(pi);
        if (id == aNames->FXmlID) {
          aXML.ParseAttrs(pi, aNames);
          aXML.ExpectText(u"?>");
        } else {
          aXML.SkipBlanks();
          pi->FData = RunText(aXML.ParseTo(u"?>"));
        }
        break;
      }
      case u'!':
        if (!aXML.Next()) break;
        if (aXML.CurChar == u'-') {
          aXML.ExpectText(u"--");
          list->AddNew(new TKytXmlComment(aNames, RunText(aXML.ParseTo(u"-->"))));
        } else if (aXML.CurChar == u'[') {
          aXML.ExpectText(u"[CDATA[");
          list->AddNew(new TKytXmlCDATASection(aNames, RunText(aXML.ParseTo(u"]]>"))));
        } else {
          aXML.ExpectText(u"DOCTYPE");
          aXML.ParseTo(u">");
        }
        break;
      default: {
        const Integer id = aXML.ExpectXmlNameID(aNames);
        // Where the start tag spelled the name (before the attributes' names).
        const C* const nameUnits = exactNames ? aXML.LastNameUnits() : nullptr;
        const size_t nameSize = aXML.LastNameSize();
        if (aXML.Eof()) ParseError(u"Setting of element isn't finished");
        const WideChar c = aXML.CurChar;
        if (c > u' ' && c != u'/' && c != u'>') ParseError(u"Invalid symbol in the element name");
        if (open.size() >= static_cast<size_t>(KytXmlMaxDepth)) ParseError(u"Document is nested too deeply");
        auto* element = new TKytXmlElement(aNames, id);
        list->AddNew(element);
        aXML.ParseAttrs(element, aNames);
        if (!aXML.Eof() && aXML.CurChar == u'/') {
          aXML.ExpectEmptyTagEnd();
          break;
        }
        aXML.ExpectChar(u'>');
        open.push_back({element, nameUnits, nameSize});
        list = element->GetChilds();
        break;
      }
    }
  }
}

template void TKytXmlNodeList::ParseXML(TKytXmlSourceT<WideChar>&, TKytXmlNameTable*, bool);
template void TKytXmlNodeList::ParseXML(TKytXmlSourceT<Byte>&, TKytXmlNameTable*, bool);

// [SECTION] Loading

void TKytXmlDocument::LoadXML(const TKytString& aXML) {
  if (KytXmlIsInBinaryFormat(aXML)) {
    LoadBinaryXML(aXML);
    return;
  }
  ClearForLoad();
  TKytSmallArenaScope arena(LoadArena());
  TKytXmlStrSource source(aXML);
  GetChilds()->ParseXML(source, FNames, FPreserveWhiteSpace);
  ApplyDefaultEncodingMark();
}

void TKytXmlDocument::Load(TStream& aStream) {
  ClearForLoad();
  if (aStream.Size() > 14) {
    char sig[14];
    const Int64 got = aStream.Read(sig, 14);
    if (got == 14 && AnsiToKyt(std::string_view(sig, 14)) == KytBinXmlSignature) {
      ReplaceNameTable();
      TKytSmallArenaScope arena(LoadArena());
      TKytStmXmlReader reader(aStream, KytXmlStreamBufSize);
      KytLoadBinXml(reader, this);
      return;
    }
    if (got > 0) aStream.Seek(-got, TSeekOrigin::soCurrent);
  }
  FBOM = KytReadBOM(&aStream, false);
  if (FBOM == bomNone) {
    // ANSI bytes are scanned as they are, one byte a character.
    TKytXmlAnsiStmSource source(aStream, KytXmlStreamBufSize);
    ApplyDefaultEncodingMark();
    TKytSmallArenaScope arena(LoadArena());
    GetChilds()->ParseXML(source, FNames, FPreserveWhiteSpace);
    return;
  }
  std::unique_ptr<TKytXmlSource> source;
  switch (FBOM) {
    case bomUTF8:
      source = std::make_unique<TKytXmlStmSource>(aStream, true, KytXmlStreamBufSize);
      break;
    case bomUTF16LE:
      source = std::make_unique<TKytXmlUnicodeStmSource>(aStream, KytXmlStreamBufSize);
      break;
    default:
      ParseError(u"This encoding isn't supported");
  }
  TKytSmallArenaScope arena(LoadArena());
  GetChilds()->ParseXML(*source, FNames, FPreserveWhiteSpace);
}

void TKytXmlDocument::Load(const TKytString& aFileName) {
  TKytFileStream stream(aFileName, 0);
  Load(stream);
}

}  // namespace kyt
