// Property streaming in the platform's text form syntax.
//
// A TWriter writes property values (`Name = value` lines, lists as
// `( ... )`, strings quoted with #nn codes) to a stream; a TReader reads
// values back through TFormParser, the tokenizer of the same syntax, which
// the form-description reader builds on. Objects take part through
// TPersistent::DefineProperties, where they call DefineProperty with a
// reading and a writing procedure for data that is not a published property.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

namespace kyt {

class TPersistent;
class TReader;
class TWriter;

// A syntax error of the text form syntax; the message is "<text> on line <n>".
class EParserError : public Exception {
 public:
  EParserError(TKytString Text, Integer Line);
  const TKytString& Text() const { return FText; }
  Integer Line() const { return FLine; }

 private:
  TKytString FText;
  Integer FLine;
};

using TReaderProc = std::function<void(TReader& Reader)>;
using TWriterProc = std::function<void(TWriter& Writer)>;

class TFiler {
 public:
  virtual ~TFiler() = default;
  // Reading: calls ReadData when Name is the property being read. Writing:
  // writes the property through WriteData when HasData is true.
  virtual void DefineProperty(const TKytString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                              bool HasData) = 0;
};

// Tokens of the text form syntax.
enum class TFormToken { toEOF, toSymbol, toString, toInteger, toFloat, toChar };

// Tokenizer of the text form syntax over UTF-16 text. Identifiers may be
// dotted (Font.Name); strings join 'quoted' runs and #nn codes; numbers are
// decimal, $hex, or floats. Errors raise EParserError with the line number.
class TFormParser {
 public:
  explicit TFormParser(TKytString text);

  TFormToken Token() const { return FToken; }
  // The text of the current token; for strings the decoded value.
  const TKytString& TokenString() const { return FTokenString; }
  char16_t TokenChar() const { return FTokenChar; }  // for toChar
  Int64 TokenInt() const { return FTokenInt; }
  double TokenFloat() const { return FTokenFloat; }
  Integer Line() const { return FLine; }
  bool TokenSymbolIs(const TKytString& s) const;
  bool IsChar(char16_t c) const { return FToken == TFormToken::toChar && FTokenChar == c; }

  TFormToken NextToken();
  // With the current token "{": the bytes written as hexadecimal digit pairs
  // up to the matching "}" (white space and line breaks between them
  // ignored); then moves on to the token after it.
  std::vector<Byte> ReadBinaryBlock();
  void CheckToken(TFormToken t);
  void CheckChar(char16_t c);
  [[noreturn]] void Error(const TKytString& message) const;

 private:
  TKytString FText;
  size_t FPos = 0;
  Integer FLine = 1;
  TFormToken FToken = TFormToken::toEOF;
  TKytString FTokenString;
  char16_t FTokenChar = 0;
  Int64 FTokenInt = 0;
  double FTokenFloat = 0;
};

class TReader : public TFiler {
 public:
  explicit TReader(TFormParser& Parser) : FParser(Parser) {}

  TFormParser& Parser() { return FParser; }

  // Reads the value of property Name of Instance when Instance defines it
  // (DefineProperties); answers whether it did.
  bool ReadDefinedProperty(TPersistent* Instance, const TKytString& Name);
  void DefineProperty(const TKytString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;

  Integer ReadInteger();
  Int64 ReadInt64();
  double ReadFloat();
  TKytString ReadString();
  bool ReadBoolean();
  TKytString ReadIdent();
  void ReadListBegin();
  bool EndOfList();
  void ReadListEnd();
  // Binary data written as {hexadecimal digits}.
  std::vector<Byte> ReadBinary() { return FParser.ReadBinaryBlock(); }
  // Skips one value of any kind.
  void SkipValue();

 private:
  TFormParser& FParser;
  const TKytString* FPropName = nullptr;
  bool FHandled = false;
};

class TWriter : public TFiler {
 public:
  explicit TWriter(TStream& Stream, Integer Indent = 0) : FStream(Stream), FIndent(Indent) {}

  // Writes every property Instance defines through DefineProperties.
  void WriteDefinedProperties(TPersistent* Instance);
  void DefineProperty(const TKytString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;

  // `Name = ` at the current indentation; the value follows.
  void WritePropName(const TKytString& Name);
  void WriteInteger(Int64 Value);
  void WriteFloat(double Value);
  void WriteString(const TKytString& Value);
  void WriteBoolean(bool Value);
  void WriteIdent(const TKytString& Ident);
  // {hexadecimal digit pairs}, 32 bytes a line, as ReadBinary reads them.
  void WriteBinary(const std::vector<Byte>& aBytes);
  void WriteListBegin();
  void WriteListEnd();

 private:
  void WriteText(const TKytString& s);
  void BeginValue();
  void EndValue();

  TStream& FStream;
  Integer FIndent;
  Integer FListDepth = 0;
};

}  // namespace kyt
