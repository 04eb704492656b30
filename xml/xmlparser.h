// The character sources of the XML text parser and the tokens it collects
// characters in. The parser itself (TKytXmlNodeList::ParseXML and the
// document's Load and LoadXML) is in xml/xmlparser.cpp.
//
// Design note. A source keeps its current units as a window [FCur, FEnd)
// over a buffer; CurChar is *FCur. Sources of wide characters and of ANSI
// bytes share one template, so that an ANSI stream is scanned as bytes,
// never converted as a whole. Moving on is an inline step
// inside the window and a virtual refill at its end, so the scanning loops
// of the parser run over plain character ranges, and a stream is read in
// buffers of 65,536 bytes.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "xml/xmlslots.h"

namespace kyt {

class TKytXmlNode;
class TKytXmlNameTable;

// A growable character buffer, reused across the parse. It grows to half
// again its size plus one (a string's own growth would double it, which
// for a value of hundreds of megabytes costs as much again).
class TKytXmlToken {
 public:
  TKytXmlToken() : FValueBuf(std::make_unique_for_overwrite<WideChar[]>(32)), FCapacity(32) {}

  void AppendChar(WideChar c) {
    if (FValuePtr == FCapacity) Grow(FCapacity * 3 / 2 + 1);
    FValueBuf[FValuePtr++] = c;
  }
  void AppendText(const WideChar* aText, size_t aCount) {
    if (FValuePtr + aCount > FCapacity) Grow((FCapacity + aCount) * 3 / 2 + 1);
    if (aCount) std::char_traits<char16_t>::copy(&FValueBuf[FValuePtr], aText, aCount);
    FValuePtr += aCount;
  }
  void Clear() { FValuePtr = 0; }
  size_t Length() const { return FValuePtr; }
  void SetLength(size_t aLength) { FValuePtr = aLength; }
  std::u16string_view Value() const { return {FValueBuf.get(), FValuePtr}; }

 private:
  void Grow(size_t aCapacity) {
    auto bigger = std::make_unique_for_overwrite<WideChar[]>(aCapacity);
    if (FValuePtr) std::char_traits<char16_t>::copy(bigger.get(), FValueBuf.get(), FValuePtr);
    FValueBuf = std::move(bigger);
    FCapacity = aCapacity;
  }

  std::unique_ptr<WideChar[]> FValueBuf;  // storage of FCapacity characters
  size_t FCapacity;
  size_t FValuePtr = 0;  // next free position
};

// Characters the parser has read: in place, as units of the source
// (Units), or collected in a token (Wide) when they span buffers or hold
// entities. Only one of the two is set (neither for an empty run).
template <class C>
struct TKytXmlRun {
  const C* Units = nullptr;
  const WideChar* Wide = nullptr;
  size_t Size = 0;
};

// A character source over units C: WideChar (strings, UTF-8 and UTF-16
// streams) or Byte (ANSI streams, read byte by byte without conversion).
template <class C>
class TKytXmlSourceT {
 public:
  using TRun = TKytXmlRun<C>;

  TKytXmlSourceT();
  TKytXmlSourceT(const TKytXmlSourceT&) = delete;
  TKytXmlSourceT& operator=(const TKytXmlSourceT&) = delete;
  virtual ~TKytXmlSourceT() = default;

  // True when there is no current character (the platform's EOF; the C
  // library owns that name as a macro).
  bool Eof() const { return FCur >= FEnd; }
  // Moves on by one character; false (and CurChar 0) when none is left.
  [[gnu::always_inline]] bool Next() {
    if (FEnd - FCur > 1) {
      CurChar = *++FCur;
      return true;
    }
    return NextBuffer();
  }

  [[gnu::always_inline]] void SkipBlanks() {
    if (FCur < FEnd && CurChar <= u' ') SkipMoreBlanks();
  }
  // A name: "_" or a letter, then letters, digits, "-", ".", ":", "_".
  // This result and those of ExpectQuotedText, ParseTo and ReadTextRun stay
  // valid until the next token operation or move to the next buffer.
  TRun ExpectXmlName();
  // ExpectXmlName and the name's id in aNames (registered when new).
  Integer ExpectXmlNameID(TKytXmlNameTable* aNames);
  // Where the name ExpectXmlNameID read last lies in the source, when the
  // source holds all its input in one window (nothing otherwise).
  const C* LastNameUnits() const { return FWholeInput ? FLastName : nullptr; }
  size_t LastNameSize() const { return FLastNameSize; }
  // ExpectText(aText) for the end tag of an element whose start tag spelled
  // its name at aUnits (from LastNameUnits, read with a case-sensitive
  // table, so that those units spell aText exactly).
  void ExpectEndName(std::u16string_view aText, const C* aUnits, size_t aSize);
  // The code point of the entity or character reference (at most U+10FFFF).
  char32_t ExpectXmlEntity();
  [[gnu::always_inline]] void ExpectChar(WideChar c) {
    if (FCur < FEnd && CurChar == c) {
      Next();
      return;
    }
    ExpectCharFailed(c);
  }
  void ExpectText(std::u16string_view aText);
  // ExpectText("/>") where the source stands on "/".
  void ExpectEmptyTagEnd() {
    if (FEnd - FCur > 2 && FCur[1] == u'>') {
      FCur += 2;
      CurChar = *FCur;
      return;
    }
    ExpectText(u"/>");
  }
  Integer ExpectDecimalInteger();
  Integer ExpectHexInteger();
  TRun ExpectQuotedText(WideChar aQuote);
  TRun ParseTo(std::u16string_view aText);
  void ParseAttrs(TKytXmlNode* aNode, TKytXmlNameTable* aNames);
  // Reads a text run (up to "<" or the end), entities replaced.
  TRun ReadTextRun();
  // The rest of a text run, into the current token.
  TRun ContinueTextRun();
  // Appends to the current token up to the end of a text run (aQuote 0) or
  // to the closing aQuote of a value, entities replaced; the source stands
  // on the unit that ended it.
  void TokenRunTo(C aQuote);

  void NewToken();
  void AppendTokenChar(WideChar c) { FToken->AppendChar(c); }
  // One unit, or a surrogate pair for a code point above U+FFFF.
  void AppendTokenCodePoint(char32_t c) {
    if (c < 0x10000) return FToken->AppendChar(static_cast<WideChar>(c));
    c -= 0x10000;
    FToken->AppendChar(static_cast<WideChar>(0xD800 + (c >> 10)));
    FToken->AppendChar(static_cast<WideChar>(0xDC00 + (c & 0x3FF)));
  }
  void AppendTokenUnits(const C* aUnits, size_t aCount);
  TRun AcceptToken() const {
    const std::u16string_view v = FToken->Value();
    return {nullptr, v.data(), v.size()};
  }
  void DropToken();

  // The current unit (0 when the source is exhausted).
  C CurChar = 0;

 protected:
  // Makes [FCur, FEnd) the next non-empty run of units; false when the
  // source is exhausted.
  virtual bool Fill() = 0;
  // Called by constructors once the first buffer can be read.
  void Start();

  const C* FCur = nullptr;
  const C* FEnd = nullptr;
  bool FWholeInput = false;  // set by a source whose one window is all its input

 private:
  bool NextBuffer();
  void SkipMoreBlanks();
  [[noreturn]] void ExpectCharFailed(WideChar c);
  // The id of a name read in place, through the cache below.
  Integer CachedNameID(const C* aName, size_t aSize, TKytXmlNameTable* aNames);
  // The same from the name table itself.
  [[gnu::noinline]] Integer NameIDOf(const C* aName, size_t aSize, TKytXmlNameTable* aNames);

  // Names met in this parse by their units: a name table answers a spelling
  // with the same id for as long as a parse lasts (names are never removed,
  // new ones are filed after the old), so a hit needs no lookup. An entry
  // holds the name's bytes zero-padded to four words, so that a hit is four
  // word compares; sets of two entries, the newer first.
  struct TNameCacheEntry {
    UInt64 Words[4] = {};
    Cardinal Bytes = 0;
    Integer ID = -1;
  };
  static constexpr size_t kNameCacheSize = 256;  // 128 sets of two
  static constexpr size_t kNameCacheBytes = sizeof(TNameCacheEntry::Words);
  std::unique_ptr<TNameCacheEntry[]> FNameCache;
  // Guesses of the next name by the last two names read (valid with the
  // cache, for the same table).
  static constexpr size_t kGuessBits = 8;
  struct TNameGuess {
    UInt64 Words[4] = {};  // its bytes as in the cache
    Integer ID = -1;
    Byte Size = 0;  // units; 0: no guess
  };
  std::unique_ptr<TNameGuess[]> FGuesses;
  Integer FLastNames[2] = {-1, -1};
  // ExpectXmlNameID when the guess fails; aGuess (if any) learns the name.
  Integer ReadNameID(TKytXmlNameTable* aNames, TNameGuess* aGuess);
  const C* FLastName = nullptr;  // the units of the last name, when read in place
  size_t FLastNameSize = 0;
  Integer NameRead(Integer anID) {
    FLastNames[1] = FLastNames[0];
    FLastNames[0] = anID;
    return anID;
  }
  TKytXmlNameTable* FNameCacheTable = nullptr;
  std::u16string FNameScratch;  // a byte name as characters, for the table

  // Position of each attribute name in the element being read, valid where
  // the stamp is the element's, so that a repeated name is found at once.
  std::vector<Integer> FAttrSlot;
  std::vector<TKytXmlAttrData> FAttrBuf;  // attributes of the element being read: the first FAttrUsed
  size_t FAttrUsed = 0;
  std::vector<Cardinal> FAttrStamp;
  Cardinal FStamp = 0;

  std::vector<Byte> FByteRun;  // a byte source's text run with entities, as bytes
  std::vector<std::unique_ptr<TKytXmlToken>> FTokenStack;
  Integer FTokenStackTop = -1;
  TKytXmlToken* FToken = nullptr;
};

using TKytXmlSource = TKytXmlSourceT<WideChar>;
using TKytXmlByteSource = TKytXmlSourceT<Byte>;

extern template class TKytXmlSourceT<WideChar>;
extern template class TKytXmlSourceT<Byte>;

// Characters of a string.
class TKytXmlStrSource : public TKytXmlSource {
 public:
  explicit TKytXmlStrSource(std::u16string_view aSource);

 protected:
  bool Fill() override { return false; }

 private:
  std::u16string_view FSource;
};

// Bytes of a stream from its position to its end, in the ANSI code page or,
// with aIsUtf8, as UTF-8 (a byte that is not part of a valid sequence is
// read as its ANSI character).
class TKytXmlStmSource : public TKytXmlSource {
 public:
  TKytXmlStmSource(TStream& aStream, bool aIsUtf8, Integer aBufSize);

 protected:
  bool Fill() override;

 private:
  TStream& FStream;
  bool FIsUtf8;
  std::vector<Byte> FBuffer;
  TKytString FBufStart;
  size_t FCarry = 0;  // bytes of an unfinished UTF-8 sequence kept for the next fill
  Integer FBufSize;
  Int64 FSize;  // bytes still unread
};

// Bytes of a stream from its position to its end, each one ANSI character,
// read without conversion. A memory stream is read in place (and left at
// its end, as reading it would); any other in buffers.
class TKytXmlAnsiStmSource : public TKytXmlByteSource {
 public:
  TKytXmlAnsiStmSource(TStream& aStream, Integer aBufSize);

 protected:
  bool Fill() override;

 private:
  TStream& FStream;
  std::vector<Byte> FBuffer;
  Integer FBufSize;
  Int64 FSize;  // bytes still unread
  bool FInPlace = false;
};

// UTF-16 little-endian bytes of a stream; an odd final byte is dropped.
class TKytXmlUnicodeStmSource : public TKytXmlSource {
 public:
  TKytXmlUnicodeStmSource(TStream& aStream, Integer aBufSize);

 protected:
  bool Fill() override;

 private:
  TStream& FStream;
  std::vector<Byte> FBuffer;
  TKytString FBufStart;
  Integer FBufSize;
  Int64 FSize;
};

// Buffer size of every stream source the library creates.
inline constexpr Integer KytXmlStreamBufSize = 65536;

}  // namespace kyt
