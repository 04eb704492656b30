// Unicode and string helpers of the XML library and the cabinet layer:
// upper-casing through the case table, strict and lenient UTF-16/UTF-8
// conversion, byte-order marks, the letter and digit classes of names, and
// two small string tests.
#pragma once

#include <cstdint>

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

namespace kyt {

// [SECTION] Byte-order marks

enum TKytBOM : Byte {
  bomNone = 0,
  bomUTF32BE = 1,
  bomUTF32LE = 2,
  bomUTF16BE = 3,
  bomUTF16LE = 4,
  bomUTF8 = 5,
  bomUTF7 = 6,
};

inline constexpr Byte CUTF32BE[4] = {0x00, 0x00, 0xFE, 0xFF};
inline constexpr Byte CUTF32LE[4] = {0xFF, 0xFE, 0x00, 0x00};
inline constexpr Byte CUTF16BE[2] = {0xFE, 0xFF};
inline constexpr Byte CUTF16LE[2] = {0xFF, 0xFE};
inline constexpr Byte CUTF8[3] = {0xEF, 0xBB, 0xBF};
inline constexpr Byte CUTF7[3] = {0x2B, 0x2F, 0x76};

// The mark at the stream's position (nothing for a null stream). The stream
// is left just past the mark, or where it was when ARestorePos is set, when
// no mark is found, and for bomUTF7 (whose mark bytes belong to the text).
TKytBOM KytReadBOM(TStream* AStream, bool ARestorePos);
TKytBOM KytReadBOMEx(TStream* AStream, Integer& ABomLen, bool ARestorePos);
// Writes the mark bytes; nothing for bomNone and bomUTF7.
void KytWriteBOM(TStream& AStream, TKytBOM abom);

// [SECTION] UTF conversions

enum ConversionResult { conversionOK = 0, sourceExhausted = 1, targetExhausted = 2, sourceIllegal = 3 };
enum ConversionFlags { strictConversion = 0, lenientConversion = 1 };

inline constexpr char32_t UNI_REPLACEMENT_CHAR = 0xFFFD;
inline constexpr char32_t UNI_MAX_BMP = 0xFFFF;
inline constexpr char32_t UNI_MAX_UTF16 = 0x10FFFF;
inline constexpr char32_t UNI_SUR_HIGH_START = 0xD800;
inline constexpr char32_t UNI_SUR_HIGH_END = 0xDBFF;
inline constexpr char32_t UNI_SUR_LOW_START = 0xDC00;
inline constexpr char32_t UNI_SUR_LOW_END = 0xDFFF;
inline constexpr int halfShift = 10;
inline constexpr char32_t halfBase = 0x10000;
inline constexpr char32_t halfMask = 0x3FF;
inline constexpr char32_t byteMask = 0xBF;
inline constexpr char32_t byteMark = 0x80;
inline constexpr Byte firstByteMark[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
inline constexpr char32_t offsetsFromUTF8[6] = {0x00000000, 0x00003080, 0x000E2080,
                                                0x03C82080, 0xFA082080, 0x82082080};

// Number of continuation bytes that a UTF-8 byte announces (0 to 5).
Integer KytGetTrailingBytesUTF8(Byte AByte);

// target: UTF-8 bytes. With BOM, EF BB BF is put in front unless already
// there. Problems are reported only through the result; the target keeps
// what was converted before one.
ConversionResult KytConvertUTF16toUTF8(std::u16string_view source, AnsiString& target, ConversionFlags flags,
                                       bool BOM);
// With BOM, U+FEFF is put in front unless already there.
ConversionResult KytConvertUTF8toUTF16(std::string_view source, TKytString& target, ConversionFlags flags,
                                       bool BOM);
// UTF-8 text when Source carries the UTF-8 mark and converts, otherwise
// Source read in the ANSI code page.
TKytString KytConvertUTF8String(std::string_view Source);

// [SECTION] Upper-casing

// One row of the case table: status (C 1, S 2, F 4, T 8), the character and
// its folded form (one to three characters, unused ones 0).
struct TKytCaseEntry {
  Byte Status;
  WideChar Char;
  WideChar Folded[3];
};

// The rows of the case table in table order.
const TKytCaseEntry* KytCaseTable(Integer& ACount);

WideChar KytUnicodeUpperChar(WideChar C);
TKytString KytUnicodeUpper(std::u16string_view S);
// Forwarders kept for the pack's other units.
WideChar KytUpperCaseChar(WideChar C);
WideChar KytWideUpperCaseChar(WideChar C);
TKytString KytUpperCase(std::u16string_view Str);
TKytString KytWideUpperCase(std::u16string_view Str);

// [SECTION] Character classes

// The letter test of names (general category L of the Basic Multilingual
// Plane) and the decimal digit test (category Nd).
bool KytIsLetter(WideChar C);
bool KytIsDigit(WideChar C);

// [SECTION] ANSI bytes

// The characters of the 256 ANSI bytes, as AnsiToKyt reads them; the
// mapping is one to one.
const WideChar* KytAnsiChars();
// The characters of aCount ANSI bytes into aOut (room for aCount).
void KytAnsiToChars(const Byte* aBytes, size_t aCount, WideChar* aOut);
// The ANSI byte that reads as c, or -1 when there is none.
int KytAnsiByteOf(WideChar c);
// aText as ANSI bytes into aOut; false (aOut then undefined) when a
// character has no byte.
bool KytTextToAnsiExact(std::u16string_view aText, std::string& aOut);

// [SECTION] String tests

// True for the empty text and for a text of blanks (code 32) only.
bool KytEmpty(std::u16string_view aValue);
// aValue with "\" appended unless it ends with one; "\" for an empty or
// all-blank text.
TKytString KytSlashAdd(std::u16string_view aValue);

}  // namespace kyt
