/*
 * Recognises byte-order marks, converts between UTF-16, UTF-8 and ANSI bytes, upper-cases text and
 * tests characters. The UTF converters work one character at a time, stop at the first problem and
 * report it through their result. Upper-casing and the ANSI functions each share a lookup table
 * that is built on the first call and only read afterwards. Upper-casing and ANSI mapping go code
 * unit by code unit, so they keep the length of the text.
 */
#include "xml/unicode.h"

#include <array>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/rtl/strings.h"

namespace kyt {

namespace {
#include "xml/unicode_tables.inc"

// A stray continuation byte (0x80 to 0xBF) also gives 0, and 0xF8 and above give 4 or 5;
// IsLegalUTF8 refuses both cases later.
constexpr Byte trailingBytesForUTF8(Byte b) {
  return b < 0xC0 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : b < 0xF8 ? 3 : b < 0xFC ? 4 : 5;
}

// Statuses that take part in upper-casing: C, S and T.
constexpr Byte kUpperStatusMask = 1 | 2 | 8;
}  // namespace

// [SECTION] Byte-order marks

TKytBOM KytReadBOMEx(TStream* AStream, Integer& ABomLen, bool ARestorePos) {
  ABomLen = 0;
  if (!AStream) return bomNone;
  const Int64 start = AStream->Position();
  Byte b[4] = {0, 0, 0, 0};
  const Int64 got = AStream->Read(b, 4);
  TKytBOM bom = bomNone;
  auto has = [&](const Byte* mark, int len) {
    // Without this test the zeros that b starts with could complete a mark: a stream holding just
    // FF FE would pass for UTF-32LE.
    if (got < len) return false;
    for (int i = 0; i < len; ++i)
      if (b[i] != mark[i]) return false;
    return true;
  };
  // The UTF-32 marks go first because FF FE 00 00 begins with the UTF-16LE mark FF FE and would
  // otherwise be taken for it.
  if (has(CUTF32BE, 4)) { bom = bomUTF32BE; ABomLen = 4; }
  else if (has(CUTF32LE, 4)) { bom = bomUTF32LE; ABomLen = 4; }
  else if (has(CUTF16BE, 2)) { bom = bomUTF16BE; ABomLen = 2; }
  else if (has(CUTF16LE, 2)) { bom = bomUTF16LE; ABomLen = 2; }
  else if (has(CUTF8, 3)) { bom = bomUTF8; ABomLen = 3; }
  else if (has(CUTF7, 3)) { bom = bomUTF7; ABomLen = 3; }
  // Up to four bytes were read whatever the mark's length, so the position is set in either
  // branch; after a UTF-8 mark it moves back from start + 4 to start + 3.
  if (ARestorePos || bom == bomNone || bom == bomUTF7)
    AStream->SetPosition(start);
  else
    AStream->SetPosition(start + ABomLen);
  return bom;
}

TKytBOM KytReadBOM(TStream* AStream, bool ARestorePos) {
  Integer len;
  return KytReadBOMEx(AStream, len, ARestorePos);
}

void KytWriteBOM(TStream& AStream, TKytBOM abom) {
  switch (abom) {
    case bomUTF32BE: AStream.WriteBuffer(CUTF32BE, 4); break;
    case bomUTF32LE: AStream.WriteBuffer(CUTF32LE, 4); break;
    case bomUTF16BE: AStream.WriteBuffer(CUTF16BE, 2); break;
    case bomUTF16LE: AStream.WriteBuffer(CUTF16LE, 2); break;
    case bomUTF8: AStream.WriteBuffer(CUTF8, 3); break;
    default: break;
  }
}

// [SECTION] UTF conversions

Integer KytGetTrailingBytesUTF8(Byte AByte) { return trailingBytesForUTF8(AByte); }

ConversionResult KytConvertUTF16toUTF8(std::u16string_view source, AnsiString& target, ConversionFlags flags,
                                       bool BOM) {
  target.clear();
  target.reserve(source.size() + 3);
  ConversionResult result = conversionOK;
  const size_t n = source.size();
  for (size_t i = 0; i < n; ++i) {
    char32_t ch = source[i];
    if (ch >= UNI_SUR_HIGH_START && ch <= UNI_SUR_HIGH_END) {
      if (i + 1 < n) {
        char32_t ch2 = source[i + 1];
        if (ch2 >= UNI_SUR_LOW_START && ch2 <= UNI_SUR_LOW_END) {
          // D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = U+1F600. The extra step of i passes
          // over the low half. In lenient mode an unpaired surrogate skips this and is encoded as
          // three bytes of its own.
          ch = ((ch - UNI_SUR_HIGH_START) << halfShift) + (ch2 - UNI_SUR_LOW_START) + halfBase;
          ++i;
        } else if (flags == strictConversion) {
          result = sourceIllegal;
          break;
        }
      }
      // A high surrogate as the last unit is written on its own.
    } else if (flags == strictConversion && ch >= UNI_SUR_LOW_START && ch <= UNI_SUR_LOW_END) {
      result = sourceIllegal;
      break;
    }
    int bytes = ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
    char buf[4];
    // Fills the bytes from last to first, six bits each, and leaves the top bits for the lead
    // byte. U+20AC takes three: AC, then 82, then 2 | E0 = E2, giving E2 82 AC.
    switch (bytes) {
      case 4: buf[3] = static_cast<char>((ch | byteMark) & byteMask); ch >>= 6; [[fallthrough]];
      case 3: buf[2] = static_cast<char>((ch | byteMark) & byteMask); ch >>= 6; [[fallthrough]];
      case 2: buf[1] = static_cast<char>((ch | byteMark) & byteMask); ch >>= 6; [[fallthrough]];
      case 1: buf[0] = static_cast<char>(ch | firstByteMark[bytes]); break;
    }
    target.append(buf, bytes);
  }
  // Looks at the converted bytes, so a source that already starts with U+FEFF does not get a
  // second mark. It also runs after a failed conversion.
  if (BOM && !(target.size() >= 3 && Byte(target[0]) == 0xEF && Byte(target[1]) == 0xBB && Byte(target[2]) == 0xBF))
    target.insert(0, "\xEF\xBB\xBF");
  return result;
}

// Walks back from the last byte, so in case 2 the variable a holds the second byte, where the lead
// byte may narrow the range: E0 80 and F0 80 would be overlong forms, F4 90 would pass U+10FFFF.
// Leads C0, C1 and above F4 are refused at the end. Encoded surrogates such as ED A0 80 pass here;
// the caller refuses them in strict mode.
static bool IsLegalUTF8(const Byte* s, int length) {
  if (length < 1 || length > 4) return false;
  const Byte* p = s + length;
  Byte a;
  switch (length) {
    case 4: if ((a = *--p) < 0x80 || a > 0xBF) return false; [[fallthrough]];
    case 3: if ((a = *--p) < 0x80 || a > 0xBF) return false; [[fallthrough]];
    case 2:
      if ((a = *--p) < 0x80 || a > 0xBF) return false;
      switch (*s) {
        case 0xE0: if (a < 0xA0) return false; break;
        case 0xF0: if (a < 0x90) return false; break;
        case 0xF4: if (a >= 0x90) return false; break;
        default: break;
      }
      [[fallthrough]];
    case 1:
      if (length == 1) return *s < 0x80;
      return *s >= 0xC2 && *s <= 0xF4;
  }
  return false;
}

ConversionResult KytConvertUTF8toUTF16(std::string_view source, TKytString& target, ConversionFlags flags,
                                       bool BOM) {
  target.clear();
  target.reserve(source.size() + 1);
  ConversionResult result = conversionOK;
  const Byte* s = reinterpret_cast<const Byte*>(source.data());
  const size_t n = source.size();
  size_t i = 0;
  while (i < n) {
    const int extra = trailingBytesForUTF8(s[i]);
    // Must come before IsLegalUTF8, which reads extra + 1 bytes. With E2 82 at the end, extra is 2
    // and two bytes remain, so the character is incomplete.
    if (static_cast<size_t>(extra) >= n - i) {
      result = sourceExhausted;
      break;
    }
    if (!IsLegalUTF8(s + i, extra + 1)) {
      result = sourceIllegal;
      break;
    }
    // Adds the bytes with their marker bits still in and subtracts the sum of those markers once:
    // C3 A9 gives (0xC3 << 6) + 0xA9 = 0x3169, less 0x3080 is U+00E9.
    char32_t ch = 0;
    for (int k = 0; k <= extra; ++k) {
      ch += s[i + k];
      if (k < extra) ch <<= 6;
    }
    ch -= offsetsFromUTF8[extra];
    if (ch <= UNI_MAX_BMP) {
      if (ch >= UNI_SUR_HIGH_START && ch <= UNI_SUR_LOW_END && flags == strictConversion) {
        result = sourceIllegal;
        break;
      }
      target.push_back(static_cast<char16_t>(ch));
    } else {
      // U+1F600 leaves 0xF600: the upper ten bits 0x3D give D83D, the lower ten 0x200 give DE00.
      // IsLegalUTF8 has capped ch at U+10FFFF, so the high half stays within its range.
      ch -= halfBase;
      target.push_back(static_cast<char16_t>((ch >> halfShift) + UNI_SUR_HIGH_START));
      target.push_back(static_cast<char16_t>((ch & halfMask) + UNI_SUR_LOW_START));
    }
    i += extra + 1;
  }
  if (BOM && (target.empty() || target[0] != 0xFEFF)) target.insert(target.begin(), char16_t(0xFEFF));
  return result;
}

TKytString KytConvertUTF8String(std::string_view Source) {
  if (Source.size() >= 3 && Byte(Source[0]) == 0xEF && Byte(Source[1]) == 0xBB && Byte(Source[2]) == 0xBF) {
    TKytString w;
    // Only an illegal sequence sends the text to the ANSI reading; one cut off inside its last
    // character is returned without that character.
    if (KytConvertUTF8toUTF16(Source, w, strictConversion, false) != sourceIllegal) {
      // The source's mark was decoded like any other character and is dropped here, except when it
      // is the whole result.
      if (w.size() > 1 && w[0] == 0xFEFF) w.erase(0, 1);
      return w;
    }
  }
  return AnsiToKyt(Source);
}

// [SECTION] Upper-casing

const TKytCaseEntry* KytCaseTable(Integer& ACount) {
  ACount = static_cast<Integer>(sizeof rcc / sizeof rcc[0]);
  return rcc;
}

namespace {
// Folded character -> character of the first row (in table order) of a
// status in the mask whose folded form is that single character. Built on
// first use and kept for the life of the program.
struct TUpperIndex {
  std::array<WideChar, 65536> Map;
  explicit TUpperIndex(Byte mask) {
    for (size_t c = 0; c < Map.size(); ++c) Map[c] = static_cast<WideChar>(c);
    // Map starts as the identity, so it cannot show which entries a row has set; seen does, and
    // makes the first row win when several characters fold to the same one.
    std::array<bool, 65536> seen{};
    for (const auto& e : rcc) {
      if (!(e.Status & mask) || e.Folded[1] != 0) continue;
      const WideChar f = e.Folded[0];
      if (seen[f]) continue;
      seen[f] = true;
      Map[f] = e.Char;
    }
  }
};

const TUpperIndex& UpperIndex() {
  // A function-local static is initialised once even when threads race for it; the 128 KB map lies
  // on the heap.
  static const std::unique_ptr<TUpperIndex> index = std::make_unique<TUpperIndex>(kUpperStatusMask);
  return *index;
}
}  // namespace

WideChar KytUnicodeUpperChar(WideChar C) { return UpperIndex().Map[C]; }

TKytString KytUnicodeUpper(std::u16string_view S) {
  const auto& map = UpperIndex().Map;
  TKytString r(S);
  for (auto& c : r) c = map[c];
  return r;
}

WideChar KytUpperCaseChar(WideChar C) { return KytUnicodeUpperChar(C); }
WideChar KytWideUpperCaseChar(WideChar C) { return KytUnicodeUpperChar(C); }
TKytString KytUpperCase(std::u16string_view Str) { return KytUnicodeUpper(Str); }
TKytString KytWideUpperCase(std::u16string_view Str) { return KytUnicodeUpper(Str); }

// [SECTION] Character classes

bool KytIsLetter(WideChar C) { return (kCharClassBits[C >> 4] >> (2 * (C & 15))) & 1; }
// Each entry holds sixteen characters at two bits each, the lower for letters and the upper for
// digits. For '5' (0x35) that is entry 3, shifted by 10.
bool KytIsDigit(WideChar C) { return (kCharClassBits[C >> 4] >> (2 * (C & 15))) & 2; }

// [SECTION] String tests

bool KytEmpty(std::u16string_view aValue) {
  for (char16_t c : aValue)
    if (c != u' ') return false;
  return true;
}

TKytString KytSlashAdd(std::u16string_view aValue) {
  // Returning here also keeps back() below from being called on an empty string.
  if (KytEmpty(aValue)) return u"\\";
  TKytString r(aValue);
  if (r.back() != u'\\') r.push_back(u'\\');
  return r;
}

// [SECTION] ANSI bytes

namespace {
struct TAnsiTables {
  WideChar Chars[256];
  Byte High[0x2200 - 0x100];  // bytes of the characters U+0100..U+21FF, 0 for none
  TAnsiTables() : High{} {
    for (int b = 0; b < 256; ++b) {
      Chars[b] = AnsiCharOf(static_cast<unsigned char>(b));
      // Characters below 0x100 need no entry, since ByteOf answers them from Chars alone.
      if (Chars[b] >= 0x100 && Chars[b] < 0x2200) High[Chars[b] - 0x100] = static_cast<Byte>(b);
    }
  }
};
const TAnsiTables& AnsiTables() {
  static const TAnsiTables tables;
  return tables;
}

int ByteOf(const TAnsiTables& t, WideChar c) {
  // A low character counts only if the byte of the same value reads as it. Where byte 0x80 reads
  // as U+20AC, U+0080 gives -1, while U+20AC finds 0x80 at High[0x1FAC].
  if (c < 0x100) return t.Chars[c] == c ? c : -1;
  if (c < 0x2200 && t.High[c - 0x100]) return t.High[c - 0x100];
  return -1;
}
}  // namespace

const WideChar* KytAnsiChars() { return AnsiTables().Chars; }

void KytAnsiToChars(const Byte* aBytes, size_t aCount, WideChar* aOut) {
  const WideChar* map = AnsiTables().Chars;
  size_t i = 0;
#if defined(__SSE2__)
  // ASCII stands for itself: sixteen bytes at a time while there is no other.
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= aCount; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aBytes + i));
    // The mask is nonzero when some byte is 0x80 or above; that whole block then goes through the
    // table.
    if (_mm_movemask_epi8(v)) {
      for (size_t k = 0; k < 16; ++k) aOut[i + k] = map[aBytes[i + k]];
      continue;
    }
    // Interleaving with zero bytes widens each byte to a little-endian unit: 41 becomes 41 00,
    // U+0041.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut + i), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut + i + 8), _mm_unpackhi_epi8(v, zero));
  }
#endif
  // Takes the tail, the last 4 of 20 bytes for instance, or the whole input when SSE2 is not
  // compiled in.
  for (; i < aCount; ++i) aOut[i] = map[aBytes[i]];
}

int KytAnsiByteOf(WideChar c) { return ByteOf(AnsiTables(), c); }

bool KytTextToAnsiExact(std::u16string_view aText, std::string& aOut) {
  aOut.resize(aText.size());
  const TAnsiTables& t = AnsiTables();
  for (size_t i = 0; i < aText.size(); ++i) {
    const WideChar c = aText[i];
    const int b = c < 0x80 ? c : ByteOf(t, c);
    // Surrogates lie above the range ByteOf covers, so text with characters beyond the BMP fails
    // here, with aOut already resized and partly filled.
    if (b < 0) return false;
    aOut[i] = static_cast<char>(b);
  }
  return true;
}

}  // namespace kyt
