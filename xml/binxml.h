// Binary XML: writers and readers of the library's compact binary form
// (header, name table, node tree with name ids and typed values).
#pragma once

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

class TKytBinXmlReader {
 public:
  virtual ~TKytBinXmlReader() = default;
  // Reads exactly aSize bytes; raises "Read data error" when fewer remain.
  virtual void Read(void* aBuf, size_t aSize) = 0;
  // Bytes left; no count read from the data may exceed them.
  virtual Int64 RestSize() const = 0;

  Longint ReadLongint();
  TKytString ReadAnsiString();
  TKytString ReadWideString();
  TKytString ReadXmlString();
  // Raises "Read value error: Invalid type" for a code outside the format.
  Variant ReadVariant();
  // A count of items of at least aItemSize bytes each that must fit in the
  // rest of the data.
  size_t ReadCount(size_t aItemSize);

  Cardinal FOptions = 0;
};

class TKytStmXmlReader : public TKytBinXmlReader {
 public:
  // The stream stands behind the mark; reads the options.
  TKytStmXmlReader(TStream& aStream, Integer aBufSize);
  void Read(void* aBuf, size_t aSize) override;
  Int64 RestSize() const override { return FRestSize + static_cast<Int64>(FBufEnd - FBufPtr); }

 private:
  TStream& FStream;
  std::vector<Byte> FBuf;
  size_t FBufPtr = 0;
  size_t FBufEnd = 0;
  Int64 FRestSize;  // bytes of the stream not yet in the buffer
};

class TKytStrXmlReader : public TKytBinXmlReader {
 public:
  // Reads and skips the mark, then reads the options.
  explicit TKytStrXmlReader(std::u16string_view aStr);
  void Read(void* aBuf, size_t aSize) override;
  Int64 RestSize() const override { return static_cast<Int64>(FString.size() - FPtr); }

 private:
  std::u16string_view FString;
  size_t FPtr = 0;
};

// Name table and node tree.
void KytSaveBinXml(TKytBinXmlWriter& aWriter, TKytXmlNameTable* aNames);
void KytSaveBinXml(TKytBinXmlWriter& aWriter, TKytXmlNode* aNode);
void KytLoadBinXml(TKytBinXmlReader& aReader, TKytXmlNameTable* aNames);
void KytLoadBinXml(TKytBinXmlReader& aReader, TKytXmlNode* aNode, Integer aDepth);
// Name table then document node.
void KytLoadBinXml(TKytBinXmlReader& aReader, TKytXmlDocument* aDocument);

}  // namespace kyt
