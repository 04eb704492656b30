/*
 * Converts variant values to the text form used in XML and parses such text back into numbers,
 * dates and bytes. KytVarToXSTR is the dispatcher: it picks a conversion by the variant's type and
 * hands floats, dates and byte arrays to the helpers above it. Its result is not escaped;
 * replacing markup characters is the separate job of KytAppendTextToXML and KytTextToXML. The
 * float functions read the decimal separator from the global FormatSettings on each call, while
 * the date and Base64 formats do not depend on the locale.
 */
#include "xml/xmlvalues.h"

#include <cstdio>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace kyt {

// Indexed by a 6-bit value; Base64Value is its inverse, so the two must change together.
static const char Base64Map[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

TKytString KytFloatToXSTR(double v) {
  TKytString s = FloatToStrLocale(v);
  const char16_t sep = FormatSettings.DecimalSeparator;
  if (sep != u'.')
    for (auto& c : s)
      if (c == sep) c = u'.';
  return s;
}

// Accepts a point or a comma whatever the locale: the first separator that is not the locale's is
// replaced before the locale-aware parse, so "1.5" becomes "1,5" where the comma is the separator.
// Text that still does not parse raises EConvertError.
double KytXSTRToFloat(std::u16string_view s) {
  const char16_t sep = FormatSettings.DecimalSeparator;
  TKytString t(s);
  size_t at;
  if (sep == u'.')
    at = t.find(u',');
  else if (sep == u',')
    at = t.find(u'.');
  else {
    at = t.find(u',');
    if (at == TKytString::npos) at = t.find(u'.');
  }
  if (at != TKytString::npos) t[at] = sep;
  double d;
  if (!TryStrToFloatLocale(t, d)) throw EConvertError(Format(u"'%s' is not a valid floating point value", {t}));
  return d;
}

// The time parts are joined by dashes too, as in 2024-03-05T14-07-09, and milliseconds are
// dropped. KytXSTRToDateTime expects these same separators.
TKytString KytDateTimeToXSTR(TDateTime d) {
  int y, m, day, h, n, s, ms;
  DecodeDateTime(d, y, m, day, h, n, s, ms);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4d-%.2d-%.2dT%.2d-%.2d-%.2d", y, m, day, h, n, s);
  std::string r(buf);
  return TKytString(r.begin(), r.end());
}

TDateTime KytXSTRToDateTime(std::u16string_view s) {
  static const char16_t stops[6] = {u'-', u'-', u'T', u'-', u'-', u'-'};
  int fields[6] = {0, 0, 0, 0, 0, 0};
  size_t i = 0;
  for (int f = 0; f < 6; ++f) {
    long long v = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
      // Further digits are skipped once v reaches 100000000, so v stays at most 999999999 and fits
      // the int cast below.
      if (v < 100000000) v = v * 10 + (s[i] - u'0');
      ++i;
    }
    // A field counts when its stop character or the end of the text follows.
    if (i < s.size() && s[i] != stops[f]) {
      // The field before an unexpected character stays 0, and so do all later ones.
      i = s.size();
      break;
    }
    fields[f] = static_cast<int>(v);
    if (i < s.size()) ++i;
  }
  return EncodeDateTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], 0);
}

TKytString KytBinToBase64(const void* aBin, Integer aSize, Integer aMaxLineLength) {
  const Byte* p = static_cast<const Byte*>(aBin);
  const size_t n = aSize > 0 ? static_cast<size_t>(aSize) : 0;
  const size_t encLen = (n + 2) / 3 * 4;
  TKytString out;
  const size_t L = aMaxLineLength > 0 ? static_cast<size_t>(aMaxLineLength) : 0;
  out.reserve(encLen + (L ? encLen / L * 2 + 2 : 0));
  size_t nextBreak = L;  // 1-based position of the next CR LF
  auto put = [&](char c) {
    if (L && out.size() + 1 == nextBreak) {
      out += u"\r\n";
      // The step includes the CR LF itself, because out.size() counts it: for a length of 76 the
      // breaks start at positions 76, 154 and 232.
      nextBreak += L + 2;
    }
    out.push_back(static_cast<char16_t>(c));
  };
  for (size_t i = 0; i < n; i += 3) {
    const unsigned b0 = p[i];
    const unsigned b1 = i + 1 < n ? p[i + 1] : 0;
    const unsigned b2 = i + 2 < n ? p[i + 2] : 0;
    put(Base64Map[b0 >> 2]);
    put(Base64Map[((b0 & 3) << 4) | (b1 >> 4)]);
    // Missing input bytes were read as 0 and show as "=": the single byte 0x4D gives "TQ==".
    put(i + 1 < n ? Base64Map[((b1 & 15) << 2) | (b2 >> 6)] : '=');
    put(i + 2 < n ? Base64Map[b2 & 63] : '=');
  }
  return out;
}

static int Base64Value(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c - u'A';
  if (c >= u'a' && c <= u'z') return c - u'a' + 26;
  if (c >= u'0' && c <= u'9') return c - u'0' + 52;
  if (c == u'+') return 62;
  if (c == u'/') return 63;
  return 0;
}

AnsiString KytBase64ToBin(std::u16string_view aBase64) {
  TKytString s;
  s.reserve(aBase64.size());
  for (char16_t c : aBase64)
    if (c > 32) s.push_back(c);
  const size_t n = s.size();
  if (n <= 3) return {};
  // An upper bound for the output, less the final padding: "TQ==" gives 3 - 2 = 1 byte.
  size_t size = (n + 3) / 4 * 3;
  if (s[n - 2] == u'=')
    size -= 2;
  else if (s[n - 1] == u'=')
    size -= 1;
  AnsiString out;
  out.reserve(size);
  for (size_t i = 0; i < n && out.size() < size; i += 4) {
    char16_t g[4];
    for (int k = 0; k < 4; ++k) g[k] = i + k < n ? s[i + k] : u'A';
    const unsigned v = (Base64Value(g[0]) << 18) | (Base64Value(g[1]) << 12) | (Base64Value(g[2]) << 6) |
                       Base64Value(g[3]);
    // Padding is also honoured inside the text, so "TQ==TQ==" decodes to two bytes although size
    // is 4.
    int count = g[2] == u'=' ? 1 : g[3] == u'=' ? 2 : 3;
    const char bytes[3] = {static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
    for (int k = 0; k < count && out.size() < size; ++k) out.push_back(bytes[k]);
  }
  return out;
}

void KytAppendTextToXML(TKytString& aOut, std::u16string_view aText) {
  const char16_t* p = aText.data();
  const char16_t* end = p + aText.size();
  const char16_t* run = p;
  for (; p != end; ++p) {
    const char16_t c = *p;
    // All four escaped characters are at or below ">", so the first test passes most letters at
    // once. Unescaped stretches are copied as whole runs. The apostrophe is left alone, so
    // attribute values written with this need double quotes.
    if (c > u'>' || (c != u'"' && c != u'&' && c != u'<' && c != u'>')) continue;
    aOut.append(run, p);
    switch (c) {
      case u'"': aOut += u"&quot;"; break;
      case u'&': aOut += u"&amp;"; break;
      case u'<': aOut += u"&lt;"; break;
      default: aOut += u"&gt;"; break;
    }
    run = p + 1;
  }
  aOut.append(run, end);
}

TKytString KytTextToXML(std::u16string_view aText) {
  TKytString r;
  r.reserve(aText.size());
  KytAppendTextToXML(r, aText);
  return r;
}

TKytString KytVarToXSTR(const Variant& v) {
  switch (v.VType()) {
    case varNull: return u"{{null}}";
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64:
      return IntToStr(v.RawInt());
    case varSingle: return KytFloatToXSTR(v.RawSingle());
    case varDouble: return KytFloatToXSTR(v.RawDouble());
    // The raw currency is an integer count of ten-thousandths: 12345 becomes 1.2345.
    case varCurrency: return KytFloatToXSTR(static_cast<double>(v.RawCurrency()) / 10000.0);
    case varDate: return KytDateTimeToXSTR(v.RawDouble());
    case varOleStr: case varUString: return TKytString(v.WideText());
    case varString: return AnsiToKyt(v.AnsiText());
    case varBoolean: return v.RawInt() ? u"1" : u"0";
    default:
      if (v.IsByteArray()) {
        auto b = v.ByteArray();
        return KytBinToBase64(b.data(), static_cast<Integer>(b.size()), 0);
      }
      return VarToStr(v);
  }
}

}  // namespace kyt
