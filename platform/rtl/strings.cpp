/*
 * Converts text between UTF-16, UTF-8 and the ANSI code page, and between text and numbers,
 * booleans or formatted messages. Parsing is layered: ParseInt64 and the Try functions decide what
 * is valid and report failure through their result, the Def forms turn failure into a default, and
 * the plain StrTo forms turn it into EConvertError with a message built by Format. Format in turn
 * relies on IntToStr, FloatToStr and Utf8ToKyt. Nothing is remembered between calls.
 */
#include "platform/rtl/strings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/rtl/exceptions.h"

namespace kyt {

// [SECTION] UTF conversions

TKytString Utf8ToKyt(std::string_view s) {
  TKytString out;
  out.reserve(s.size());
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t minCp = 0;
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; minCp = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; minCp = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; minCp = 0x10000; }
    // A byte that matches no lead pattern leaves len at 0, so a stray continuation byte fails
    // here, as does a sequence cut off by the end of the input.
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // Well-formed bits can still be invalid: C0 80 decodes to 0, below the two-byte minimum 0x80,
    // and surrogate values may not be encoded in UTF-8.
    if (ok && (cp < minCp || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips one byte, not the whole claimed length, so that valid text after a broken lead byte
      // survives: E2 41 gives U+FFFD and then "A".
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // Splits the 20 bits left after the subtraction into a surrogate pair: U+1F600 leaves
      // 0xF600, which gives D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string KytToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // Both halves of a pair are needed; a high surrogate at the end of the text or before another
    // character falls to the next branch, as does a lone low one.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      // Three-byte form, for example U+20AC becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined positions,
// which map to the C1 control of the same value.
TKytString AnsiToKyt(std::string_view ansi) {
  TKytString out;
  out.reserve(ansi.size());
  for (char ch : ansi) {
    out.push_back(AnsiCharOf(static_cast<unsigned char>(ch)));
  }
  return out;
}

AnsiString KytToAnsi(std::u16string_view text) {
  AnsiString out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    // Searches the 0x80..0x9F block backwards through AnsiCharOf, so both directions share one
    // table: U+20AC is found at k = 0 and becomes byte 0x80. A surrogate pair gives two question
    // marks, one for each half.
    char mapped = '?';
    for (int k = 0; k < 32; ++k) {
      if (AnsiCharOf(static_cast<unsigned char>(0x80 + k)) == c) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    }
    out.push_back(mapped);
  }
  return out;
}

// [SECTION] Integers

TKytString IntToStr(Int64 value) {
  std::string s = std::to_string(value);
  return TKytString(s.begin(), s.end());
}

TKytString IntToHex(Int64 value, int digits) {
  char buf[32];
  // digits is a minimum, not a limit: 255 with 4 digits gives 00FF, while -1 always shows its 16
  // digits of two's complement.
  std::snprintf(buf, sizeof buf, "%0*llX", digits, static_cast<unsigned long long>(value));
  std::string s(buf);
  return TKytString(s.begin(), s.end());
}

// Shared parser of both integer widths. lo and hi bound the result, and hi also selects the width
// at which hexadecimal input wraps. value is written only on success.
static bool ParseInt64(std::u16string_view t, Int64& value, Int64 lo, Int64 hi) {
  size_t i = 0, n = t.size();
  while (i < n && (t[i] == u' ' || t[i] == u'\t')) ++i;
  while (n > i && (t[n - 1] == u' ' || t[n - 1] == u'\t')) --n;
  if (i >= n) return false;
  bool neg = false;
  if (t[i] == u'-' || t[i] == u'+') {
    neg = t[i] == u'-';
    ++i;
  }
  int base = 10;
  if (i < n && t[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
    base = 16;
    i += 2;
  } else if (i < n && (t[i] == u'x' || t[i] == u'X')) {
    base = 16;
    ++i;
  }
  // A sign or hexadecimal prefix without digits, such as "-" or "$", is not a number.
  if (i >= n) return false;
  // Hexadecimal input may fill all bits (e.g. $FFFFFFFF is -1 in 32 bits).
  unsigned __int128 acc = 0;
  for (; i < n; ++i) {
    char16_t c = t[i];
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return false;
    acc = acc * base + d;
    // Checked after each digit, so acc stays near 64 bits and the next multiplication cannot wrap
    // the 128-bit accumulator, however long the input is.
    if (acc > (static_cast<unsigned __int128>(1) << 64)) return false;
  }
  __int128 v;
  if (base == 16) {
    // Reinterpret the bit pattern at the width of the target.
    unsigned __int128 width = (hi == std::numeric_limits<Integer>::max()) ? (static_cast<unsigned __int128>(1) << 32)
                                                                          : (static_cast<unsigned __int128>(1) << 64);
    if (acc >= width) return false;
    v = static_cast<__int128>(acc);
    // The upper half of the bit range stands for negative numbers: $80000000 becomes -2147483648
    // for Integer but stays 2147483648 for Int64. A leading minus is applied after this step.
    if (v > hi) v -= static_cast<__int128>(width);
    if (neg) v = -v;
  } else {
    v = neg ? -static_cast<__int128>(acc) : static_cast<__int128>(acc);
  }
  if (v < lo || v > hi) return false;
  value = static_cast<Int64>(v);
  return true;
}

bool TryStrToInt(std::u16string_view text, Integer& value) {
  // Parsed into a 64-bit local first, which leaves the caller's value untouched on failure.
  Int64 v;
  if (!ParseInt64(text, v, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max())) return false;
  value = static_cast<Integer>(v);
  return true;
}

bool TryStrToInt64(std::u16string_view text, Int64& value) {
  return ParseInt64(text, value, std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max());
}

Integer StrToInt(std::u16string_view text) {
  Integer v;
  if (!TryStrToInt(text, v)) throw EConvertError(Format(u"'%s' is not a valid integer value", {TKytString(text)}));
  return v;
}

Int64 StrToInt64(std::u16string_view text) {
  Int64 v;
  if (!TryStrToInt64(text, v)) throw EConvertError(Format(u"'%s' is not a valid integer value", {TKytString(text)}));
  return v;
}

Integer StrToIntDef(std::u16string_view text, Integer def) {
  Integer v;
  return TryStrToInt(text, v) ? v : def;
}

// [SECTION] Booleans

bool TryStrToBool(std::u16string_view text, bool& value) {
  TKytString t = Trim(text);
  if (SameText(t, u"True")) {
    value = true;
    return true;
  }
  if (SameText(t, u"False")) {
    value = false;
    return true;
  }
  // Integers are tried before floats because only the integer parser knows the hexadecimal
  // prefixes; "0.5" fails here and is accepted as true below.
  Int64 i;
  if (TryStrToInt64(t, i)) {
    value = i != 0;
    return true;
  }
  double d;
  if (TryStrToFloat(t, d)) {
    value = d != 0;
    return true;
  }
  return false;
}

bool StrToBool(std::u16string_view text) {
  bool v;
  if (!TryStrToBool(text, v)) throw EConvertError(Format(u"'%s' is not a valid boolean value", {TKytString(text)}));
  return v;
}

bool StrToBoolDef(std::u16string_view text, bool def) {
  bool v;
  return TryStrToBool(text, v) ? v : def;
}

TKytString BoolToStr(bool value, bool UseBoolStrs) {
  if (UseBoolStrs) return value ? u"True" : u"False";
  return value ? u"-1" : u"0";
}

// [SECTION] Floats

TKytString FloatToStr(double value) {
  char buf[64];
  // Shortest text that reads back to the same double (up to 17 digits),
  // without a trailing exponent for ordinary magnitudes.
  for (int prec = 15; prec <= 17; ++prec) {
    // 0.1 already reads back equal at 15 digits, while the sum 0.1 + 0.2 needs 17 and gives
    // 0.30000000000000004. A NaN never compares equal, so the loop simply runs out.
    std::snprintf(buf, sizeof buf, "%.*g", prec, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  std::string s(buf);
  return TKytString(s.begin(), s.end());
}

bool TryStrToFloat(std::u16string_view text, double& value) {
  TKytString t = Trim(text);
  if (t.empty() || t.size() > 400) return false;
  std::string a;
  for (char16_t c : t) {
    // Must come before the narrowing cast, which would drop the high byte and turn U+0131 into the
    // digit "1".
    if (c > 0x7F) return false;
    a.push_back(static_cast<char>(c));
  }
  // Hexadecimal floats, infinities and NaNs are not accepted as text.
  for (char c : a) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  }
  char* end = nullptr;
  double v = std::strtod(a.c_str(), &end);
  // strtod stops at the first character it cannot use, so text such as "1-2" or "1e5.0" is refused
  // unless all of it was consumed.
  if (end != a.c_str() + a.size()) return false;
  value = v;
  return true;
}

double StrToFloat(std::u16string_view text) {
  double v;
  if (!TryStrToFloat(text, v))
    throw EConvertError(Format(u"'%s' is not a valid floating point value", {TKytString(text)}));
  return v;
}

// [SECTION] Case and comparison

TKytString UpperCase(std::u16string_view s) {
  TKytString r(s);
  for (auto& c : r)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return r;
}

TKytString LowerCase(std::u16string_view s) {
  TKytString r(s);
  for (auto& c : r)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return r;
}

int CompareStr(std::u16string_view a, std::u16string_view b) {
  // Compares UTF-16 code units, not characters in a language's order, and reduces the result to
  // -1, 0 or 1.
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareText(std::u16string_view a, std::u16string_view b) {
  // Folds to upper case, which decides where the characters between "Z" and "a" sort: "_" comes
  // after every letter. When the common part is equal, the shorter text is the smaller.
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::u16string_view a, std::u16string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

// Control characters count as blanks too, so the Trim functions also remove tabs and line ends; a
// no-break space stays.
static bool IsBlank(char16_t c) { return c <= u' '; }

TKytString Trim(std::u16string_view s) {
  size_t i = 0, n = s.size();
  while (i < n && IsBlank(s[i])) ++i;
  while (n > i && IsBlank(s[n - 1])) --n;
  return TKytString(s.substr(i, n - i));
}

TKytString TrimLeft(std::u16string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return TKytString(s.substr(i));
}

TKytString TrimRight(std::u16string_view s) {
  size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return TKytString(s.substr(0, n));
}

int Pos(std::u16string_view sub, std::u16string_view s) {
  // An empty sub counts as absent, whereas find would report a match at the start.
  if (sub.empty()) return 0;
  size_t p = s.find(sub);
  return p == std::u16string_view::npos ? 0 : static_cast<int>(p) + 1;
}

TKytString StringReplaceAll(std::u16string_view s, std::u16string_view from, std::u16string_view to) {
  // An empty pattern would match at the same place forever, as i would not advance.
  if (from.empty()) return TKytString(s);
  TKytString out;
  size_t i = 0;
  while (true) {
    size_t p = s.find(from, i);
    if (p == std::u16string_view::npos) break;
    out.append(s.substr(i, p - i));
    out.append(to);
    // Continues behind the match in the source, so inserted text is not searched again: replacing
    // "a" by "aa" in "aaa" ends with six letters.
    i = p + from.size();
  }
  out.append(s.substr(i));
  return out;
}

// [SECTION] Format

TKytString Format(std::u16string_view fmt, std::initializer_list<TFormatArg> args) {
  TKytString out;
  auto it = args.begin();
  // Hands out the arguments strictly in order; surplus ones are ignored.
  auto next = [&]() -> const TFormatArg& {
    if (it == args.end()) throw EConvertError("Format: missing argument");
    return *it++;
  };
  for (size_t i = 0; i < fmt.size(); ++i) {
    char16_t c = fmt[i];
    if (c != u'%') {
      out.push_back(c);
      continue;
    }
    // A lone percent sign at the end is dropped.
    if (++i >= fmt.size()) break;
    if (fmt[i] == u'%') {
      out.push_back(u'%');
      continue;
    }
    // Zeros are read as flags before the width, so "%05d" means zero padding to width 5, while
    // "%10s" has width 10 and no flag.
    bool left = false, zero = false;
    while (i < fmt.size() && (fmt[i] == u'-' || fmt[i] == u'0')) {
      (fmt[i] == u'-' ? left : zero) = true;
      ++i;
    }
    int width = 0;
    while (i < fmt.size() && fmt[i] >= u'0' && fmt[i] <= u'9') width = width * 10 + (fmt[i++] - u'0');
    int prec = -1;
    if (i < fmt.size() && fmt[i] == u'.') {
      prec = 0;
      ++i;
      while (i < fmt.size() && fmt[i] >= u'0' && fmt[i] <= u'9') prec = prec * 10 + (fmt[i++] - u'0');
    }
    if (i >= fmt.size()) break;
    char16_t conv = fmt[i];
    const TFormatArg& a = next();
    TKytString piece;
    char buf[128];
    switch (conv) {
      case u's':
        // Accepts each argument type; the last branch can rely on double, the one alternative
        // left.
        if (auto* s = std::get_if<TKytString>(&a)) piece = *s;
        else if (auto* n = std::get_if<Int64>(&a)) piece = IntToStr(*n);
        else piece = FloatToStr(std::get<double>(a));
        break;
      case u'd':
      case u'u':
      case u'x':
      case u'X': {
        auto* n = std::get_if<Int64>(&a);
        if (!n) throw EConvertError("Format: integer argument expected");
        // Only the hexadecimal form is cut to 32 bits, so -1 prints as FFFFFFFF; %d and %u use all
        // 64.
        if (conv == u'd') std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(*n));
        else if (conv == u'u') std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(*n));
        else std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(*n) & 0xFFFFFFFFull);
        piece = Utf8ToKyt(buf);
        break;
      }
      case u'f':
      case u'g':
      case u'e': {
        double v;
        if (auto* d = std::get_if<double>(&a)) v = *d;
        else if (auto* n = std::get_if<Int64>(&a)) v = static_cast<double>(*n);
        else throw EConvertError("Format: number argument expected");
        char pattern[8] = {'%', '.', '*', static_cast<char>(conv), 0};
        // Without a precision 2 is used, which means two decimals for %f but two significant
        // digits for %g.
        std::snprintf(buf, sizeof buf, pattern, prec < 0 ? 2 : prec, v);
        piece = Utf8ToKyt(buf);
        break;
      }
      default:
        throw EConvertError("Format: unknown conversion");
    }
    // Width only pads and does not shorten; the "-" flag wins over "0".
    if (static_cast<int>(piece.size()) < width) {
      size_t pad = width - piece.size();
      if (left) piece.append(pad, u' ');
      else piece.insert(size_t(0), pad, zero ? u'0' : u' ');
    }
    out += piece;
  }
  return out;
}

}  // namespace kyt
