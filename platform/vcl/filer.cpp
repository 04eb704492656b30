/*
 * Splits form text into tokens, reads typed values from them and writes values back as such text.
 * The parser holds one token ahead: its constructor fetches the first, and a reading method checks
 * the current token, takes its value and then moves on. Syntax errors leave as EParserError with
 * the line reached. Custom properties run through DefineProperties, where the reader answers only
 * to the name it was asked for and the writer puts out those that have data. The writer's list
 * depth steers line breaks, so list begins and ends must pair up.
 */
#include "platform/vcl/filer.h"

#include <cmath>

#include "platform/rtl/strings.h"
#include "platform/vcl/classes.h"

namespace kyt {

// [SECTION] TFormParser

TFormParser::TFormParser(TKytString text) : FText(std::move(text)) { NextToken(); }

// Base classes are initialised before members, so Format still sees Text before it is moved into
// FText.
EParserError::EParserError(TKytString Text, Integer Line)
    : Exception(Format(u"%s on line %d", {Text, Int64(Line)})), FText(std::move(Text)), FLine(Line) {}

void TFormParser::Error(const TKytString& message) const { throw EParserError(message, FLine); }

static bool IsIdentStart(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
static bool IsIdentChar(char16_t c) { return IsIdentStart(c) || (c >= u'0' && c <= u'9'); }
static int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The first character picks the kind of token. FTokenInt, FTokenFloat and FTokenChar are set only
// for their own kind, so check the kind before using them.
TFormToken TFormParser::NextToken() {
  const size_t n = FText.size();
  // Blanks and line breaks.
  while (FPos < n && FText[FPos] <= u' ') {
    if (FText[FPos] == u'\n') ++FLine;
    ++FPos;
  }
  FTokenString.clear();
  if (FPos >= n) return FToken = TFormToken::toEOF;
  char16_t c = FText[FPos];
  if (IsIdentStart(c)) {
    size_t start = FPos;
    // A dot joins only when an identifier follows: Font.Size is one symbol, while Font. gives the
    // symbol Font and then a dot as a character token.
    while (FPos < n && (IsIdentChar(FText[FPos]) || (FText[FPos] == u'.' && FPos + 1 < n && IsIdentStart(FText[FPos + 1]))))
      ++FPos;
    FTokenString = FText.substr(start, FPos - start);
    return FToken = TFormToken::toSymbol;
  }
  if (c == u'\'' || c == u'#') {
    // A string: quoted runs and #nn character codes, in any sequence.
    while (FPos < n && (FText[FPos] == u'\'' || FText[FPos] == u'#')) {
      if (FText[FPos] == u'#') {
        ++FPos;
        // Both digit loops stop once code exceeds 0xFFFF, so it cannot overflow and is rejected
        // below: #99999999 stops at 99999.
        Int64 code = 0;
        bool any = false;
        if (FPos < n && FText[FPos] == u'$') {
          ++FPos;
          while (FPos < n && HexDigit(FText[FPos]) >= 0 && code <= 0xFFFF) code = code * 16 + HexDigit(FText[FPos++]), any = true;
        } else {
          while (FPos < n && FText[FPos] >= u'0' && FText[FPos] <= u'9' && code <= 0xFFFF)
            code = code * 10 + (FText[FPos++] - u'0'), any = true;
        }
        if (!any || code > 0xFFFF) Error(u"Invalid character code");
        FTokenString.push_back(static_cast<char16_t>(code));
      } else {
        ++FPos;
        while (true) {
          if (FPos >= n || FText[FPos] == u'\n' || FText[FPos] == u'\r') Error(u"Unterminated string");
          if (FText[FPos] == u'\'') {
            if (FPos + 1 < n && FText[FPos + 1] == u'\'') {
              FTokenString.push_back(u'\'');
              FPos += 2;
              continue;
            }
            ++FPos;
            break;
          }
          FTokenString.push_back(FText[FPos++]);
        }
      }
    }
    return FToken = TFormToken::toString;
  }
  if (c == u'$') {
    ++FPos;
    size_t start = FPos;
    UInt64 v = 0;
    while (FPos < n && HexDigit(FText[FPos]) >= 0) {
      if (FPos - start >= 16) Error(u"Number too large");
      v = v * 16 + static_cast<UInt64>(HexDigit(FText[FPos++]));
    }
    if (FPos == start) Error(u"Invalid hexadecimal number");
    FTokenString = FText.substr(start - 1, FPos - start + 1);
    // Eight digits fill 32 bits: $FFFFFFFF reads as -1, as integer properties do.
    FTokenInt = (FPos - start <= 8) ? static_cast<Int64>(static_cast<Integer>(static_cast<Cardinal>(v)))
                                    : static_cast<Int64>(v);
    return FToken = TFormToken::toInteger;
  }
  // A sign belongs to the number only when a digit follows, which leaves the '+' between strings
  // as a character token.
  if ((c >= u'0' && c <= u'9') || ((c == u'-' || c == u'+') && FPos + 1 < n && FText[FPos + 1] >= u'0' &&
                                   FText[FPos + 1] <= u'9')) {
    size_t start = FPos++;
    bool isFloat = false;
    while (FPos < n) {
      char16_t d = FText[FPos];
      if (d >= u'0' && d <= u'9') {
        ++FPos;
      } else if (d == u'.' && !isFloat) {
        isFloat = true;
        ++FPos;
      } else if ((d == u'e' || d == u'E') && FPos + 1 < n) {
        isFloat = true;
        ++FPos;
        // The test of FPos + 1 < n above keeps this read inside the text. The scan is loose, and
        // TryStrToFloat judges the whole text afterwards.
        if (FText[FPos] == u'-' || FText[FPos] == u'+') ++FPos;
      } else {
        break;
      }
    }
    FTokenString = FText.substr(start, FPos - start);
    if (isFloat) {
      if (!TryStrToFloat(FTokenString, FTokenFloat)) Error(u"Invalid floating point number");
      return FToken = TFormToken::toFloat;
    }
    if (!TryStrToInt64(FTokenString, FTokenInt)) Error(u"Invalid integer number");
    return FToken = TFormToken::toInteger;
  }
  FTokenChar = c;
  FTokenString.assign(1, c);
  ++FPos;
  return FToken = TFormToken::toChar;
}

// Reads raw characters instead of tokens, since hex data would otherwise split into numbers and
// symbols. It works because after the '{' token FPos stands just behind the brace. Blanks may fall
// anywhere: 0A 1F gives 10 and 31, and {} gives no bytes.
std::vector<Byte> TFormParser::ReadBinaryBlock() {
  CheckChar(u'{');
  std::vector<Byte> bytes;
  int high = -1;  // the first digit of a pair, or -1
  const size_t n = FText.size();
  while (true) {
    if (FPos >= n) Error(u"'}' expected");
    const char16_t c = FText[FPos++];
    if (c == u'}') break;
    if (c == u'\n') ++FLine;
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') continue;
    const int digit = HexDigit(c);
    if (digit < 0) Error(u"Invalid binary value");
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(static_cast<Byte>(high * 16 + digit));
      high = -1;
    }
  }
  if (high >= 0) Error(u"Invalid binary value");
  NextToken();
  return bytes;
}

bool TFormParser::TokenSymbolIs(const TKytString& s) const {
  return FToken == TFormToken::toSymbol && SameText(FTokenString, s);
}

void TFormParser::CheckToken(TFormToken t) {
  if (FToken == t) return;
  switch (t) {
    case TFormToken::toSymbol: Error(u"Identifier expected");
    case TFormToken::toString: Error(u"String expected");
    case TFormToken::toInteger:
    case TFormToken::toFloat: Error(u"Number expected");
    default: Error(u"Unexpected token");
  }
}

void TFormParser::CheckChar(char16_t c) {
  if (!IsChar(c)) Error(Format(u"'%s' expected", {TKytString(1, c)}));
}

// [SECTION] TReader

bool TReader::ReadDefinedProperty(TPersistent* Instance, const TKytString& Name) {
  // FPropName is set for this call: DefineProperties offers its names to DefineProperty, which
  // reads the first that matches. False means nothing matched and the value is still unread.
  FPropName = &Name;
  FHandled = false;
  Instance->DefineProperties(this);
  FPropName = nullptr;
  return FHandled;
}

void TReader::DefineProperty(const TKytString& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
  if (FPropName && !FHandled && SameText(Name, *FPropName) && ReadData) {
    FHandled = true;
    ReadData(*this);
  }
}

Integer TReader::ReadInteger() {
  FParser.CheckToken(TFormToken::toInteger);
  Int64 v = FParser.TokenInt();
  // Checked before NextToken, which may move FLine on to a later line than the number's.
  if (v < INT32_MIN || v > INT32_MAX) FParser.Error(u"Integer out of range");
  FParser.NextToken();
  return static_cast<Integer>(v);
}

Int64 TReader::ReadInt64() {
  FParser.CheckToken(TFormToken::toInteger);
  Int64 v = FParser.TokenInt();
  FParser.NextToken();
  return v;
}

double TReader::ReadFloat() {
  double v;
  if (FParser.Token() == TFormToken::toInteger) v = static_cast<double>(FParser.TokenInt());
  else if (FParser.Token() == TFormToken::toFloat) v = FParser.TokenFloat();
  else FParser.Error(u"Number expected");
  FParser.NextToken();
  return v;
}

TKytString TReader::ReadString() {
  FParser.CheckToken(TFormToken::toString);
  TKytString s = FParser.TokenString();
  FParser.NextToken();
  // '+' joins strings continued on the next line.
  while (FParser.IsChar(u'+')) {
    FParser.NextToken();
    FParser.CheckToken(TFormToken::toString);
    s += FParser.TokenString();
    FParser.NextToken();
  }
  return s;
}

bool TReader::ReadBoolean() {
  TKytString id = ReadIdent();
  if (SameText(id, u"True")) return true;
  if (SameText(id, u"False")) return false;
  FParser.Error(u"Invalid property value");
}

TKytString TReader::ReadIdent() {
  FParser.CheckToken(TFormToken::toSymbol);
  TKytString s = FParser.TokenString();
  FParser.NextToken();
  return s;
}

void TReader::ReadListBegin() {
  FParser.CheckChar(u'(');
  FParser.NextToken();
}

bool TReader::EndOfList() {
  // Raising at the end of the text keeps a loop that waits for EndOfList from running forever on
  // an unclosed list.
  if (FParser.Token() == TFormToken::toEOF) FParser.Error(u"')' expected");
  return FParser.IsChar(u')');
}

void TReader::ReadListEnd() {
  FParser.CheckChar(u')');
  FParser.NextToken();
}

void TReader::SkipValue() {
  switch (FParser.Token()) {
    case TFormToken::toString:
      // ReadString also takes the parts joined by '+', which a single NextToken would leave
      // behind.
      ReadString();
      return;
    case TFormToken::toInteger:
    case TFormToken::toFloat:
    case TFormToken::toSymbol:
      FParser.NextToken();
      return;
    case TFormToken::toChar: {
      char16_t open = FParser.TokenChar();
      char16_t close = open == u'(' ? u')' : open == u'[' ? u']' : open == u'<' ? u'>' : open == u'{' ? u'}' : 0;
      if (!close) FParser.Error(u"Invalid property value");
      FParser.NextToken();
      // Nested values are skipped by recursion, so a closing bracket meets its own opening one: in
      // ([a, b], 2) the inner call ends on ']' and the loop goes on with the comma, 2 and ')'.
      while (!FParser.IsChar(close)) {
        if (FParser.Token() == TFormToken::toEOF) FParser.Error(Format(u"'%s' expected", {TKytString(1, close)}));
        if (FParser.IsChar(u',')) FParser.NextToken();
        else SkipValue();
      }
      FParser.NextToken();
      return;
    }
    case TFormToken::toEOF:
      FParser.Error(u"Unexpected end of file");
  }
}

// [SECTION] TWriter

void TWriter::WriteText(const TKytString& s) {
  std::string utf8 = KytToUtf8(s);
  FStream.WriteBuffer(utf8.data(), static_cast<Int64>(utf8.size()));
}

void TWriter::WriteDefinedProperties(TPersistent* Instance) { Instance->DefineProperties(this); }

void TWriter::DefineProperty(const TKytString& Name, const TReaderProc&, const TWriterProc& WriteData, bool HasData) {
  // Tested before the name is written, so a property without data leaves no trace in the text.
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteData(*this);
}

void TWriter::WritePropName(const TKytString& Name) { WriteText(TKytString(FIndent, u' ') + Name + u" = "); }

// Inside a list every value stands on a line of its own.
void TWriter::BeginValue() {
  if (FListDepth > 0) WriteText(u"\r\n" + TKytString(FIndent + 2 * FListDepth, u' '));
}

void TWriter::EndValue() {
  // At depth 0 the value ends the property's line; inside a list the next BeginValue starts the
  // new line instead.
  if (FListDepth == 0) WriteText(u"\r\n");
}

void TWriter::WriteInteger(Int64 Value) {
  BeginValue();
  WriteText(IntToStr(Value));
  EndValue();
}

void TWriter::WriteFloat(double Value) {
  BeginValue();
  TKytString s = FloatToStr(Value);
  // The suffix makes NextToken see a float on reading: 3 is written as 3.0. Text that already has
  // a point or exponent, and infinities or NaN, get none.
  if (s.find_first_of(u".eE") == TKytString::npos && std::isfinite(Value)) s += u".0";
  WriteText(s);
  EndValue();
}

void TWriter::WriteString(const TKytString& Value) {
  BeginValue();
  // Printable characters go in quoted runs; everything else as #nn.
  TKytString out;
  bool inQuote = false;
  // It's followed by a line feed becomes 'It''s'#10. Codes are decimal UTF-16 units; a digit after
  // one opens a new quoted run, so #10'1' cannot be misread as #101.
  for (char16_t c : Value) {
    if (c >= u' ' && c != u'\'' && c < 0x7F) {
      if (!inQuote) out += u'\'', inQuote = true;
      out += c;
    } else if (c == u'\'') {
      if (!inQuote) out += u'\'', inQuote = true;
      out += u"''";
    } else {
      if (inQuote) out += u'\'', inQuote = false;
      out += u"#" + IntToStr(c);
    }
  }
  if (inQuote) out += u'\'';
  if (out.empty()) out = u"''";
  WriteText(out);
  EndValue();
}

void TWriter::WriteBinary(const std::vector<Byte>& aBytes) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  BeginValue();
  TKytString out = u"{";
  const TKytString lineStart = u"\r\n" + TKytString(FIndent + 2 * FListDepth + 2, u' ');
  for (size_t i = 0; i < aBytes.size(); ++i) {
    // True for i = 0 as well, so the data starts on a line below the brace, 32 bytes or 64 digits
    // to a line. Byte 175 gives AF: 175 >> 4 is 10 and 175 & 15 is 15.
    if (i % 32 == 0) out += lineStart;
    out += kDigits[aBytes[i] >> 4];
    out += kDigits[aBytes[i] & 15];
  }
  WriteText(out + u"}");
  EndValue();
}

void TWriter::WriteBoolean(bool Value) { WriteIdent(Value ? u"True" : u"False"); }

void TWriter::WriteIdent(const TKytString& Ident) {
  BeginValue();
  WriteText(Ident);
  EndValue();
}

void TWriter::WriteListBegin() {
  BeginValue();
  WriteText(u"(");
  // Raised after the bracket is written, so '(' stands at the outer level and the values two
  // columns deeper.
  ++FListDepth;
}

void TWriter::WriteListEnd() {
  // Lowered first, so EndValue judges by the enclosing level: the outermost ')' ends the line, a
  // nested one does not.
  --FListDepth;
  WriteText(u")");
  EndValue();
}

}  // namespace kyt
