// Binary XML: writers and readers of the library's compact binary form
// (header, name table, node tree with name ids and typed values).
#pragma once

#include <cstring>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variants.h"

namespace kyt {

class TKytXmlNode;
class TKytXmlNameTable;
class TKytXmlDocument;

// Options bit 0: names and character data as wide strings.
inline constexpr Cardinal KytBinXmlWideStrings = 1;

// True when aData starts with KytBinXmlSignature.
bool KytXmlIsInBinaryFormat(std::u16string_view aData);

class TKytBinXmlWriter {
 public:
  explicit TKytBinXmlWriter(Cardinal anOptions) : FOptions(anOptions) {}
  virtual ~TKytBinXmlWriter() = default;
  virtual void Write(const void* aBuf, size_t aSize) = 0;

  void WriteLongint(Longint v);
  void WriteAnsiString(std::u16string_view s);
  void WriteWideString(std::u16string_view s);
  void WriteXmlString(std::u16string_view s);
  // Raises "Write value error: Invalid type" for a code outside the format.
  void WriteVariant(const Variant& v);

  Cardinal FOptions;

 protected:
  void WriteHeader();
};

class TKytStmXmlWriter : public TKytBinXmlWriter {
 public:
  TKytStmXmlWriter(TStream& aStream, Cardinal anOptions, Integer aBufSize);
  // Writes what is still buffered; errors are lost here, so callers
  // FlushBuf first.
  ~TKytStmXmlWriter() override;
  void Write(const void* aBuf, size_t aSize) override;
  void FlushBuf();

 private:
  TStream& FStream;
  std::vector<Byte> FBuf;
  size_t FBufPtr = 0;
};

class TKytStrXmlWriter : public TKytBinXmlWriter {
 public:
  TKytStrXmlWriter(Cardinal anOptions, Integer aBufSize);
  void Write(const void* aBuf, size_t aSize) override;
  void FlushBuf();

  TKytString FData;  // one byte of the format per character

 private:
  std::vector<Byte> FBuf;
  size_t FBufPtr = 0;
};

// Readers keep the bytes at hand as a window [FCur, FEnd): every value is
// read from it inline, and only a window used up calls the reader's Fill.
class TKytBinXmlReader {
 public:
  virtual ~TKytBinXmlReader() = default;
  // Reads exactly aSize bytes; raises "Read data error" when fewer remain.
  void Read(void* aBuf, size_t aSize) {
    if (static_cast<size_t>(FEnd - FCur) >= aSize) {
      if (aSize) std::memcpy(aBuf, FCur, aSize);
      FCur += aSize;
      return;
    }
    ReadSlow(static_cast<Byte*>(aBuf), aSize);
  }
  Byte ReadByte() {
    if (FCur < FEnd) return *FCur++;
    Byte b;
    ReadSlow(&b, 1);
    return b;
  }
  // Bytes left; no count read from the data may exceed them.
  Int64 RestSize() const { return static_cast<Int64>(FEnd - FCur) + RestBeyondWindow(); }

  Longint ReadLongint() {
    if (FCur < FEnd && *FCur < 128) return *FCur++;
    return ReadLongLongint();
  }
  TKytString ReadAnsiString();
  TKytString ReadWideString();
  TKytString ReadXmlString();
  // Raises "Read value error: Invalid type" for a code outside the format.
  Variant ReadVariant() {
    // The usual value, a wide text whose count takes one byte, lying whole
    // in the window, is made without leaving the caller.
    if (FEnd - FCur >= 2 && FCur[0] == varOleStr && FCur[1] < 128) {
      const size_t n = FCur[1];
      const size_t room = static_cast<size_t>(FEnd - FCur) - 2;
      if (room >= 2 * n) {
        const Byte* p = FCur + 2;
        FCur = p + 2 * n;
        if (n <= Variant::kShortTextUnits && room >= Variant::kShortTextBytes) return Variant::FromShortUStringLE(p, n);
        return Variant::FromUStringLE(p, n);
      }
    } else if (FEnd - FCur >= 3 && FCur[0] == varOleStr && FCur[1] != 0xFF) {
      // A longer text, whose count takes two bytes.
      const size_t n = static_cast<size_t>((FCur[1] & 0x7F) << 8 | FCur[2]);
      if (static_cast<size_t>(FEnd - FCur) - 3 >= 2 * n) {
        const Byte* p = FCur + 3;
        FCur = p + 2 * n;
        return Variant::FromUStringLE(p, n);
      }
    }
    return ReadOtherVariant();
  }
  // True (and the value passed over) when the next value is empty.
  bool SkipEmptyVariant() {
    if (FCur < FEnd && *FCur == varEmpty) {
      ++FCur;
      return true;
    }
    return false;
  }
  // A count of items of at least aItemSize bytes each that must fit in the
  // rest of the data.
  size_t ReadCount(size_t aItemSize) {
    const Longint n = ReadLongint();
    if (n >= 0 && static_cast<size_t>(n) * aItemSize <= static_cast<size_t>(FEnd - FCur)) return static_cast<size_t>(n);
    return CheckCount(n, aItemSize);
  }

  Cardinal FOptions = 0;

 protected:
  // Makes [FCur, FEnd) the next bytes; false when none is left.
  virtual bool Fill() = 0;
  // Bytes not yet in the window.
  virtual Int64 RestBeyondWindow() const = 0;

  const Byte* FCur = nullptr;
  const Byte* FEnd = nullptr;

 private:
  void ReadSlow(Byte* aBuf, size_t aSize);
  Longint ReadLongLongint();
  Variant ReadOtherVariant();
  size_t CheckCount(Longint n, size_t aItemSize);
  // The wide text of n code units, decoded into FText.
  std::u16string_view ReadWideText(size_t n);

  TKytString FText;  // scratch of text values, reused
};

class TKytStmXmlReader : public TKytBinXmlReader {
 public:
  // The stream stands behind the mark; reads the options. A memory stream
  // is read in place; at the end its position is put behind what was read.
  TKytStmXmlReader(TStream& aStream, Integer aBufSize);
  ~TKytStmXmlReader() override;

 protected:
  bool Fill() override;
  Int64 RestBeyondWindow() const override { return FRestSize; }

 private:
  TStream& FStream;
  TMemoryStream* FMemory = nullptr;  // the stream, when it is one held in memory
  const Byte* FMemoryStart = nullptr;
  std::vector<Byte> FBuf;
  Int64 FRestSize;  // bytes of the stream not yet in the window
};

class TKytStrXmlReader : public TKytBinXmlReader {
 public:
  // Reads and skips the mark, then reads the options.
  explicit TKytStrXmlReader(std::u16string_view aStr);

 protected:
  bool Fill() override;
  Int64 RestBeyondWindow() const override { return static_cast<Int64>(FString.size() - FPtr); }

 private:
  std::u16string_view FString;
  size_t FPtr = 0;  // characters already taken into the window
  std::vector<Byte> FBuf;
};

// Name table and node tree.
void KytSaveBinXml(TKytBinXmlWriter& aWriter, TKytXmlNameTable* aNames);
void KytSaveBinXml(TKytBinXmlWriter& aWriter, TKytXmlNode* aNode);
void KytLoadBinXml(TKytBinXmlReader& aReader, TKytXmlNameTable* aNames);
void KytLoadBinXml(TKytBinXmlReader& aReader, TKytXmlNode* aNode, Integer aDepth);
// Name table then document node.
void KytLoadBinXml(TKytBinXmlReader& aReader, TKytXmlDocument* aDocument);

}  // namespace kyt
