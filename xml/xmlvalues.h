// Text forms of the values the XML library stores: variants, floats, dates,
// Base64, and the escaping of text and attribute values.
#pragma once

#include "platform/rtl/types.h"
#include "platform/rtl/variants.h"

namespace kyt {

// The text a value is written as in XML and read as element or text-node
// text: "{{null}}" for varNull, digits for integers, "0"/"1" for Booleans,
// Base64 for byte arrays, the platform's conversion for anything else.
TKytString KytVarToXSTR(const Variant& v);

// The platform's shortest general form (up to 15 significant digits) with
// "." as the decimal separator, whatever the locale's.
TKytString KytFloatToXSTR(double v);
// Reads both "1.5" and "1,5". Raises EConvertError for other texts.
double KytXSTRToFloat(std::u16string_view s);

// "yyyy-mm-ddThh-nn-ss"; milliseconds are dropped.
TKytString KytDateTimeToXSTR(TDateTime d);
// Six digit runs, each ended by its stop character ("-", "-", "T", "-", "-",
// "-") or by the end of the text; a wrong stop character leaves that field
// and the remaining ones 0. Impossible values raise EConvertError.
TDateTime KytXSTRToDateTime(std::u16string_view s);

// Standard Base64. With aMaxLineLength L >= 1 a CR LF pair is put at
// positions L, 2L+2, 3L+4, ... of the growing text while it is that long.
TKytString KytBinToBase64(const void* aBin, Integer aSize, Integer aMaxLineLength);
// Ignores characters of code 32 or less; the bytes as an 8-bit string.
AnsiString KytBase64ToBin(std::u16string_view aBase64);

// Escapes '"', '&', '<' and '>'; every other character is copied.
TKytString KytTextToXML(std::u16string_view aText);
// The same, appended to aOut.
void KytAppendTextToXML(TKytString& aOut, std::u16string_view aText);

}  // namespace kyt
