// Text helpers: UTF-16/UTF-8 conversion for the C++ side, integer and text
// conversions with the platform's rules, case helpers and a small Format.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "platform/rtl/types.h"

namespace kyt {

// Lenient conversions for the C++ side: invalid sequences become U+FFFD.
TKytString Utf8ToKyt(std::string_view utf8);
std::string KytToUtf8(std::u16string_view text);
// Convenience for literals and messages written in UTF-8 source.
inline TKytString KS(std::string_view utf8) { return Utf8ToKyt(utf8); }

// Windows-1252 (the ANSI code page of this platform). Characters that the
// code page cannot hold become '?'.
TKytString AnsiToKyt(std::string_view ansi);
AnsiString KytToAnsi(std::u16string_view text);
// The character of one ANSI byte, as AnsiToKyt reads it (bytes that the code
// page leaves undefined stand for themselves).
constexpr char16_t AnsiCharOf(unsigned char aByte) {
  constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  return aByte >= 0x80 && aByte < 0xA0 && kHigh[aByte - 0x80] ? kHigh[aByte - 0x80] : aByte;
}

TKytString IntToStr(Int64 value);
TKytString IntToHex(Int64 value, int digits);
// Decimal, optionally signed, surrounding blanks allowed; "$", "0x" or "x"
// introduces hexadecimal. Raises EConvertError "'%s' is not a valid integer
// value" for anything else, including overflow of 32 bits.
Integer StrToInt(std::u16string_view text);
Int64 StrToInt64(std::u16string_view text);
Integer StrToIntDef(std::u16string_view text, Integer def);
bool TryStrToInt(std::u16string_view text, Integer& value);
bool TryStrToInt64(std::u16string_view text, Int64& value);

// "True" and "False" in any case, or a number (0 is false, any other value
// true); surrounding blanks allowed. StrToBool raises EConvertError
// "'%s' is not a valid boolean value" for anything else. BoolToStr answers
// "-1" / "0", or "True" / "False" with UseBoolStrs.
bool StrToBool(std::u16string_view text);
bool StrToBoolDef(std::u16string_view text, bool def);
bool TryStrToBool(std::u16string_view text, bool& value);
TKytString BoolToStr(bool value, bool UseBoolStrs = false);

// Floats in the invariant form ('.' as decimal separator).
TKytString FloatToStr(double value);
bool TryStrToFloat(std::u16string_view text, double& value);
double StrToFloat(std::u16string_view text);  // EConvertError "'%s' is not a valid floating point value"

// ASCII-only case mapping and comparison, as the platform's UpperCase,
// LowerCase, CompareText and SameText.
TKytString UpperCase(std::u16string_view s);
TKytString LowerCase(std::u16string_view s);
int CompareStr(std::u16string_view a, std::u16string_view b);
int CompareText(std::u16string_view a, std::u16string_view b);
bool SameText(std::u16string_view a, std::u16string_view b);
TKytString Trim(std::u16string_view s);
TKytString TrimLeft(std::u16string_view s);
TKytString TrimRight(std::u16string_view s);
// 1-based position of sub in s, 0 when absent (the platform's Pos).
int Pos(std::u16string_view sub, std::u16string_view s);
TKytString StringReplaceAll(std::u16string_view s, std::u16string_view from, std::u16string_view to);

// One argument of Format: an integer, a float or a text.
using TFormatArg = std::variant<Int64, double, TKytString>;
// Supports %s, %d, %u, %x (with optional width and '-' / '0' flags), %.Nf,
// %g and %%. A missing or mismatched argument raises EConvertError.
TKytString Format(std::u16string_view fmt, std::initializer_list<TFormatArg> args);

}  // namespace kyt
