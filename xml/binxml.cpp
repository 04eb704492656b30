// [SECTION] index: writers, readers, name table, nodes, document entry points.
#include "xml/binxml.h"

#include <cstring>
#include <span>

#include "platform/rtl/atomic_file.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "xml/xmldom.h"
#include "xml/xmlparser.h"

namespace kyt {

namespace {
// Saves a document's name table and node tree as compact bytes and builds them again from such
// data. Output starts with a 14-byte signature and four option bytes, then come the names, then
// the nodes, parent before child; loading keeps this order because nodes refer to names by id. The
// coding of numbers, strings and variants is shared, while the stream and string variants supply
// the transport: Write on one side, Fill and the window from FCur to FEnd on the other. The
// options choose the string form, so they must be known before the first string is read.
[[noreturn]] void BinError(const char16_t* aMessage) { throw Exception(TKytString(aMessage)); }

// Bucket counts the reader accepts; the table is allocated up front, so a
// forged count must not ask for unbounded memory.
constexpr Longint kMaxBucketCount = 65536;
// Characters of a string taken into a reader's window at a time.
constexpr size_t kStrReadBlock = 65536;
}  // namespace

// Compares the prefix alone, one signature byte per 16-bit character. Data shorter than the
// signature answers false, and the options that follow are not looked at.
bool KytXmlIsInBinaryFormat(std::u16string_view aData) {
  return aData.size() >= KytBinXmlSignature.size() && aData.substr(0, KytBinXmlSignature.size()) == KytBinXmlSignature;
}

// [SECTION] Writers

void TKytBinXmlWriter::WriteHeader() {
  // Narrowed to single bytes first, so the signature takes 14 bytes in the output and not 28.
  char sig[14];
  for (size_t i = 0; i < 14; ++i) sig[i] = static_cast<char>(KytBinXmlSignature[i]);
  Write(sig, 14);
  // The options go out lowest byte first by shifting, so the result does not depend on the byte
  // order of the machine.
  const Byte o[4] = {Byte(FOptions), Byte(FOptions >> 8), Byte(FOptions >> 16), Byte(FOptions >> 24)};
  Write(o, 4);
}

// Uses one, two or five bytes. 0 to 127 is the byte itself; larger values up to 32511 are two
// bytes, high part first with its top bit set, so 300 (0x012C) becomes 81 2C. From 32512 on the
// first of the two bytes would be FF, which marks the long form, so those values, like negative
// ones, take FF and four bytes, lowest first. ReadLongLongint must be changed together with this.
void TKytBinXmlWriter::WriteLongint(Longint v) {
  if (v >= 0 && v <= 127) {
    const Byte b = static_cast<Byte>(v);
    Write(&b, 1);
  } else if (v >= 128 && v <= 32767 && ((v >> 8) | 0x80) != 0xFF) {
    const Byte b[2] = {static_cast<Byte>((v >> 8) | 0x80), static_cast<Byte>(v & 0xFF)};
    Write(b, 2);
  } else {
    const Cardinal u = static_cast<Cardinal>(v);
    const Byte b[5] = {0xFF, Byte(u), Byte(u >> 8), Byte(u >> 16), Byte(u >> 24)};
    Write(b, 5);
  }
}

void TKytBinXmlWriter::WriteAnsiString(std::u16string_view s) {
  const AnsiString a = KytToAnsi(s);
  // The count is that of the converted bytes, which can differ from the number of characters in s.
  WriteLongint(static_cast<Longint>(a.size()));
  if (!a.empty()) Write(a.data(), a.size());
}

void TKytBinXmlWriter::WriteWideString(std::u16string_view s) {
  // The count is in 16-bit units, not bytes: "ab" is written as 02 61 00 62 00.
  WriteLongint(static_cast<Longint>(s.size()));
  if (s.empty()) return;
  std::vector<Byte> b(s.size() * 2);
  for (size_t i = 0; i < s.size(); ++i) {
    b[2 * i] = static_cast<Byte>(s[i]);
    b[2 * i + 1] = static_cast<Byte>(s[i] >> 8);
  }
  Write(b.data(), b.size());
}

void TKytBinXmlWriter::WriteXmlString(std::u16string_view s) {
  if (FOptions & KytBinXmlWideStrings)
    WriteWideString(s);
  else
    WriteAnsiString(s);
}

namespace {
// Writes the low n bytes of v, lowest first; higher bits are dropped. 300 with n = 2 gives 2C 01.
void PutLE(Byte* out, UInt64 v, int n) {
  for (int i = 0; i < n; ++i) out[i] = static_cast<Byte>(v >> (8 * i));
}
}  // namespace

// Writes the type code and then a payload whose size follows from that code or from a count in
// front of it. A case added here needs its match in ReadOtherVariant, or the reader refuses the
// value.
void TKytBinXmlWriter::WriteVariant(const Variant& v) {
  TVarType code = v.VType();
  // Text of the library (varUString) is stored under code 8 in the wide
  // form, so that every character survives whatever the options.
  if (code == varUString) code = varOleStr;
  Byte b[8];
  switch (code) {
    case varEmpty: case varNull:
      WriteLongint(code);
      return;
    case varSmallint: case varBoolean: case varWord:
      WriteLongint(code);
      // The signed value is widened and then cut to two bytes, so -2 is stored as FE FF and gets
      // its sign back from the cast in the reader.
      PutLE(b, static_cast<UInt64>(v.RawInt()), 2);
      Write(b, 2);
      return;
    case varInteger: case varLongWord:
      WriteLongint(code);
      PutLE(b, static_cast<UInt64>(v.RawInt()), 4);
      Write(b, 4);
      return;
    case varSingle: {
      WriteLongint(code);
      const float f = v.RawSingle();
      // The bits are moved with memcpy because reading a float through an integer pointer is
      // undefined behaviour in C++; the value is stored bit for bit, without rounding.
      Cardinal u;
      std::memcpy(&u, &f, 4);
      PutLE(b, u, 4);
      Write(b, 4);
      return;
    }
    case varDouble: case varDate: {
      WriteLongint(code);
      const double d = v.RawDouble();
      UInt64 u;
      std::memcpy(&u, &d, 8);
      PutLE(b, u, 8);
      Write(b, 8);
      return;
    }
    case varCurrency: case varInt64:
      WriteLongint(code);
      PutLE(b, static_cast<UInt64>(code == varCurrency ? v.RawCurrency() : v.RawInt()), 8);
      Write(b, 8);
      return;
    case varShortInt: case varByte:
      WriteLongint(code);
      b[0] = static_cast<Byte>(v.RawInt());
      Write(b, 1);
      return;
    case varOleStr:
      WriteLongint(code);
      WriteWideString(v.WideText());
      return;
    case varString: {
      WriteLongint(code);
      const std::string_view a = v.AnsiText();
      // These bytes go out as they are, without conversion, and the string option has no say here.
      WriteLongint(static_cast<Longint>(a.size()));
      if (!a.empty()) Write(a.data(), a.size());
      return;
    }
    default:
      // Byte arrays are recognised by a test on the value, not by a case label; any other type
      // left over is an error.
      if (v.IsByteArray()) {
        WriteLongint(code);
        const auto bytes = v.ByteArray();
        WriteLongint(static_cast<Longint>(bytes.size()));
        if (!bytes.empty()) Write(bytes.data(), bytes.size());
        return;
      }
      BinError(u"Write value error: Invalid type");
  }
}

TKytStmXmlWriter::TKytStmXmlWriter(TStream& aStream, Cardinal anOptions, Integer aBufSize)
    : TKytBinXmlWriter(anOptions), FStream(aStream), FBuf(static_cast<size_t>(aBufSize > 0 ? aBufSize : 1)) {
  // Called here and not in the base constructor, because virtual calls made there would not reach
  // this class's Write and FBuf would not exist yet.
  WriteHeader();
}

// Flushes as a last resort and swallows failures, since an exception leaving a destructor ends the
// program. Callers that must learn of a failed write call FlushBuf themselves first, as SaveBinary
// does.
TKytStmXmlWriter::~TKytStmXmlWriter() {
  try {
    FlushBuf();
  } catch (...) {
  }
}

void TKytStmXmlWriter::FlushBuf() {
  if (FBufPtr) FStream.WriteBuffer(FBuf.data(), static_cast<Int64>(FBufPtr));
  FBufPtr = 0;
}

void TKytStmXmlWriter::Write(const void* aBuf, size_t aSize) {
  // What is already buffered goes out before the new bytes, which keeps them in order. A piece
  // larger than the whole buffer then goes straight to the stream; one that fits starts the
  // emptied buffer.
  if (FBufPtr + aSize > FBuf.size()) {
    FlushBuf();
    if (aSize > FBuf.size()) {
      FStream.WriteBuffer(aBuf, static_cast<Int64>(aSize));
      return;
    }
  }
  std::memcpy(FBuf.data() + FBufPtr, aBuf, aSize);
  FBufPtr += aSize;
}

TKytStrXmlWriter::TKytStrXmlWriter(Cardinal anOptions, Integer aBufSize)
    : TKytBinXmlWriter(anOptions), FBuf(static_cast<size_t>(aBufSize > 0 ? aBufSize : 1)) {
  WriteHeader();
}

// Appends the buffered bytes to FData, one character per byte. Until this has run, the tail of the
// output is missing from FData, so it must be called before FData is taken.
void TKytStrXmlWriter::FlushBuf() {
  const size_t start = FData.size();
  FData.resize(start + FBufPtr);
  for (size_t i = 0; i < FBufPtr; ++i) FData[start + i] = FBuf[i];
  FBufPtr = 0;
}

void TKytStrXmlWriter::Write(const void* aBuf, size_t aSize) {
  const Byte* p = static_cast<const Byte*>(aBuf);
  while (aSize) {
    // Flushing a full buffer makes room for at least one byte, so each turn makes progress even
    // with a buffer of size one.
    if (FBufPtr == FBuf.size()) FlushBuf();
    const size_t n = std::min(aSize, FBuf.size() - FBufPtr);
    std::memcpy(FBuf.data() + FBufPtr, p, n);
    FBufPtr += n;
    p += n;
    aSize -= n;
  }
}

// [SECTION] Readers

void TKytBinXmlReader::ReadSlow(Byte* aBuf, size_t aSize) {
  // Tested before anything is copied, so a request larger than the remaining data fails without
  // using up part of it.
  if (static_cast<Int64>(aSize) > RestSize()) BinError(u"Read data error");
  while (aSize) {
    // Fill may be called only when the window is used up, because it replaces the window. It can
    // still fail here when the stream delivers less than its size promised.
    if (FCur == FEnd && !Fill()) BinError(u"Read data error");
    const size_t n = std::min(aSize, static_cast<size_t>(FEnd - FCur));
    std::memcpy(aBuf, FCur, n);
    FCur += n;
    aBuf += n;
    aSize -= n;
  }
}

// Reverses WriteLongint: the first byte tells the length. 81 2C gives (1 << 8) | 2C = 300, and FF
// announces four bytes, lowest first, whose top bit brings back the sign.
Longint TKytBinXmlReader::ReadLongLongint() {
  const Byte b = ReadByte();
  if (b < 128) return b;
  if (b == 0xFF) {
    Byte v[4];
    Read(v, 4);
    return static_cast<Longint>(Cardinal(v[0]) | Cardinal(v[1]) << 8 | Cardinal(v[2]) << 16 | Cardinal(v[3]) << 24);
  }
  return ((b & 0x7F) << 8) | ReadByte();
}

// Rejects a negative count, or one whose items could not fit in the remaining data at aItemSize
// bytes each, before memory is set aside for them. With 100 bytes left, 51 items of two bytes are
// refused. The product is taken in 64 bits so that it does not wrap.
size_t TKytBinXmlReader::CheckCount(Longint n, size_t aItemSize) {
  if (n < 0 || static_cast<UInt64>(n) * aItemSize > static_cast<UInt64>(RestSize())) BinError(u"Read data error");
  return static_cast<size_t>(n);
}

TKytString TKytBinXmlReader::ReadAnsiString() {
  const size_t n = ReadCount(1);
  if (!n) return {};
  // When the window holds the whole string it is converted in place; otherwise it is first
  // gathered in a buffer of its own, since it may span several windows.
  if (static_cast<size_t>(FEnd - FCur) >= n) {
    const TKytString r = AnsiToKyt(std::string_view(reinterpret_cast<const char*>(FCur), n));
    FCur += n;
    return r;
  }
  std::string a(n, '\0');
  Read(a.data(), n);
  return AnsiToKyt(a);
}

// Decodes n 16-bit units into FText and answers a view of it. The next call reuses FText, so the
// view must be used or copied before then.
std::u16string_view TKytBinXmlReader::ReadWideText(size_t n) {
  FText.resize(n);
  WideChar* out = FText.data();
  size_t done = 0;
  while (done < n) {
    if (FCur == FEnd && !Fill()) BinError(u"Read data error");
    // Whole code units in the window; a unit cut by its end is put together.
    const size_t units = std::min(n - done, static_cast<size_t>(FEnd - FCur) / 2);
    for (size_t i = 0; i < units; ++i) out[done + i] = static_cast<WideChar>(FCur[2 * i] | (FCur[2 * i + 1] << 8));
    FCur += 2 * units;
    done += units;
    // With five bytes in the window and four units wanted, two units come from the first four
    // bytes. Read then joins the fifth byte with the first of the next window to make the third
    // unit, and the loop goes on with the fourth.
    if (done < n && FEnd - FCur == 1) {
      Byte b[2];
      Read(b, 2);
      out[done++] = static_cast<WideChar>(b[0] | (b[1] << 8));
    }
  }
  return FText;
}

TKytString TKytBinXmlReader::ReadWideString() {
  const size_t n = ReadCount(2);
  if (!n) return {};
  return TKytString(ReadWideText(n));
}

TKytString TKytBinXmlReader::ReadXmlString() {
  // Follows the options taken from the header, so the choice matches the one WriteXmlString made
  // for the same data.
  return (FOptions & KytBinXmlWideStrings) ? ReadWideString() : ReadAnsiString();
}

namespace {
// Reverses PutLE: it starts at the highest byte and shifts it up as lower ones join, so 2C 01
// gives 0x012C = 300.
UInt64 GetLE(const Byte* p, int n) {
  UInt64 v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
}  // namespace

Variant TKytBinXmlReader::ReadOtherVariant() {
  const Longint code = ReadLongint();
  Byte b[8];
  switch (code) {
    case varEmpty: return Variant();
    case varNull: return Variant::Null();
    case varSmallint: Read(b, 2); return Variant::FromSmallint(static_cast<SmallInt>(GetLE(b, 2)));
    case varBoolean: Read(b, 2); return Variant::FromBooleanRaw(static_cast<Word>(GetLE(b, 2)));
    case varWord: Read(b, 2); return Variant::FromWord(static_cast<Word>(GetLE(b, 2)));
    // The cast through Cardinal keeps the 32 bits, so FF FF FF FF comes back as -1.
    case varInteger: Read(b, 4); return Variant(static_cast<Integer>(static_cast<Cardinal>(GetLE(b, 4))));
    case varLongWord: Read(b, 4); return Variant::FromLongWord(static_cast<LongWord>(GetLE(b, 4)));
    case varSingle: {
      Read(b, 4);
      const Cardinal u = static_cast<Cardinal>(GetLE(b, 4));
      float f;
      std::memcpy(&f, &u, 4);
      return Variant::FromSingle(f);
    }
    case varDouble: case varDate: {
      Read(b, 8);
      const UInt64 u = GetLE(b, 8);
      double d;
      std::memcpy(&d, &u, 8);
      return code == varDate ? Variant::FromDate(d) : Variant(d);
    }
    case varCurrency: Read(b, 8); return Variant::FromCurrencyRaw(static_cast<Int64>(GetLE(b, 8)));
    case varInt64: Read(b, 8); return Variant(static_cast<Int64>(GetLE(b, 8)));
    case varShortInt: return Variant::FromShortInt(static_cast<ShortInt>(ReadByte()));
    case varByte: return Variant::FromByte(ReadByte());
    // Wide text reads back as the library's text kind.
    case varOleStr: {
      const size_t n = ReadCount(2);
      // Straight from the window when the text lies in it whole.
      if (static_cast<size_t>(FEnd - FCur) >= 2 * n) {
        const Byte* p = FCur;
        FCur += 2 * n;
        return Variant::FromUStringLE(p, n);
      }
      return Variant::FromUString(ReadWideText(n));
    }
    case varString: {
      const size_t n = ReadCount(1);
      std::string a(n, '\0');
      if (n) Read(a.data(), n);
      return Variant::FromAnsiString(a);
    }
    case varArray | varByte: {
      const size_t n = ReadCount(1);
      std::vector<Byte> bytes(n);
      if (n) Read(bytes.data(), n);
      return Variant::FromBytes(bytes.data(), n);
    }
    default:
      BinError(u"Read value error: Invalid type");
  }
}

// Expects the stream to stand just after the 14-byte signature, because the first thing read is
// the options.
TKytStmXmlReader::TKytStmXmlReader(TStream& aStream, Integer aBufSize) : FStream(aStream) {
  FRestSize = FStream.Size() - FStream.Position();
  if (FRestSize < 0) FRestSize = 0;
  FMemory = dynamic_cast<TMemoryStream*>(&aStream);
  if (FMemory) {
    // All of it is one window.
    FMemoryStart = FMemory->Memory() + FMemory->Position();
    FCur = FMemoryStart;
    FEnd = FCur + FRestSize;
    // FRestSize counts bytes not yet brought into the window, and here none are left outside it.
    // The window points into the stream's own memory, which must therefore stay in place while the
    // reader is in use.
    FRestSize = 0;
  } else {
    // A buffer of size zero would make Fill ask for nothing and report the end at once.
    FBuf.resize(static_cast<size_t>(aBufSize > 0 ? aBufSize : 1));
  }
  Byte o[4];
  Read(o, 4);
  FOptions = static_cast<Cardinal>(GetLE(o, 4));
}

TKytStmXmlReader::~TKytStmXmlReader() {
  // Reading from the window did not move the memory stream, so its position is advanced here by
  // the bytes actually used. Data that follows can then be read from the right place.
  if (FMemory) FMemory->Seek(static_cast<Int64>(FCur - FMemoryStart), TSeekOrigin::soCurrent);
}

// Replaces the used-up window with the next block and answers false at the end. With 10000 bytes
// left and a buffer of 4096, the blocks are 4096, 4096 and 1808 bytes.
bool TKytStmXmlReader::Fill() {
  if (FMemory || FRestSize <= 0) return false;
  const Int64 want = std::min<Int64>(FRestSize, static_cast<Int64>(FBuf.size()));
  const Int64 got = FStream.Read(FBuf.data(), want);
  if (got <= 0) {
    FRestSize = 0;
    return false;
  }
  // A short read is taken as the end of the stream, so the remaining size drops to zero instead of
  // promising bytes that did not come.
  FRestSize = got < want ? 0 : FRestSize - got;
  FCur = FBuf.data();
  FEnd = FCur + got;
  return true;
}

// Unlike the stream reader, this one starts at the signature and reads past it to reach the
// options. It keeps a view, so the string must outlive the reader.
TKytStrXmlReader::TKytStrXmlReader(std::u16string_view aStr) : FString(aStr), FBuf(kStrReadBlock) {
  Byte mark[14];
  Read(mark, 14);
  Byte o[4];
  Read(o, 4);
  FOptions = static_cast<Cardinal>(GetLE(o, 4));
}

bool TKytStrXmlReader::Fill() {
  const size_t n = std::min(FString.size() - FPtr, FBuf.size());
  if (!n) return false;
  // Each character stands for one byte, the reverse of what TKytStrXmlWriter::FlushBuf does.
  for (size_t i = 0; i < n; ++i) FBuf[i] = static_cast<Byte>(FString[FPtr + i]);
  FPtr += n;
  FCur = FBuf.data();
  FEnd = FCur + n;
  return true;
}

// [SECTION] Name table

void KytSaveBinXml(TKytBinXmlWriter& aWriter, TKytXmlNameTable* aNames) {
  aWriter.WriteLongint(aNames->NameCount());
  for (const auto& n : aNames->FNames) aWriter.WriteXmlString(n);
  aWriter.WriteLongint(static_cast<Longint>(aNames->FHashTable.size()));
  Longint used = 0;
  for (const auto& b : aNames->FHashTable) used += b.empty() ? 0 : 1;
  aWriter.WriteLongint(used);
  for (size_t i = 0; i < aNames->FHashTable.size(); ++i) {
    const auto& b = aNames->FHashTable[i];
    if (b.empty()) continue;
    aWriter.WriteLongint(static_cast<Longint>(i));
    aWriter.WriteLongint(static_cast<Longint>(b.size()));
    for (Integer id : b) {
      Byte v[4];
      PutLE(v, static_cast<Cardinal>(id), 4);
      aWriter.Write(v, 4);
    }
  }
}

void KytLoadBinXml(TKytBinXmlReader& aReader, TKytXmlNameTable* aNames) {
  // A name takes at least one byte, its length, which bounds the count by the data left.
  const size_t n = aReader.ReadCount(1);
  std::vector<TKytString> names;
  names.reserve(n);
  for (size_t i = 0; i < n; ++i) names.push_back(aReader.ReadXmlString());
  const Longint bucketCount = aReader.ReadLongint();
  if (bucketCount < 1 || bucketCount > kMaxBucketCount) BinError(u"Read data error");
  std::vector<std::vector<Integer>> buckets(static_cast<size_t>(bucketCount));
  // A used bucket needs at least two bytes, one for its index and one for its size.
  const size_t used = aReader.ReadCount(2);
  for (size_t i = 0; i < used; ++i) {
    const Longint index = aReader.ReadLongint();
    // The index comes from the data and selects an element of buckets below, so it must be within
    // range.
    if (index < 0 || index >= bucketCount) BinError(u"Read data error");
    const size_t k = aReader.ReadCount(4);
    auto& bucket = buckets[static_cast<size_t>(index)];
    for (size_t j = 0; j < k; ++j) {
      Byte v[4];
      aReader.Read(v, 4);
      bucket.push_back(static_cast<Integer>(static_cast<Cardinal>(GetLE(v, 4))));
    }
  }
  // Names and buckets are collected in locals and handed over at the end; a read that fails
  // earlier leaves aNames as it was.
  aNames->Assign(std::move(names), std::move(buckets));
}

// [SECTION] Nodes

namespace {
// Writes a node's attributes and child count; answers its children.
std::span<TKytXmlNode* const> PutNodeHead(TKytBinXmlWriter& aWriter, TKytXmlNode* aNode) {
  aWriter.WriteLongint(aNode->get_AttrCount());
  for (const auto& a : aNode->FAttrs) {
    aWriter.WriteLongint(a.NameID);
    aWriter.WriteVariant(a.Value);
  }
  if (!aNode->FChilds) {
    aWriter.WriteLongint(0);
    return {};
  }
  const auto& items = aNode->FChilds->FItems;
  aWriter.WriteLongint(static_cast<Longint>(items.size()));
  // The span points into the node's own child list, so the tree must not be changed while it is
  // being saved.
  return {items.data(), items.size()};
}
}  // namespace

// Nested nodes are written by one loop over a stack of open nodes, so the
// depth of the tree costs no call stack.
void KytSaveBinXml(TKytBinXmlWriter& aWriter, TKytXmlNode* aNode) {
  struct TOpen {
    std::span<TKytXmlNode* const> Items;
    size_t Next;
  };
  // The starting node contributes its attributes and children but no type byte or name; the loader
  // is given an existing node to match.
  std::vector<TOpen> open{{PutNodeHead(aWriter, aNode), 0}};
  while (!open.empty()) {
    TOpen& top = open.back();
    if (top.Next == top.Items.size()) {
      open.pop_back();
      continue;
    }
    // The position is advanced before a child is pushed, since push_back may move the stack and
    // leave top dangling. Children follow their parent at once: if x has child z and is followed
    // by y, the order written is x, z, y.
    TKytXmlNode* c = top.Items[top.Next++];
    const Byte type = c->FNodeType;
    switch (type) {
      case KYT_ELEMENT_NODE: {
        auto* e = static_cast<TKytXmlElement*>(c);
        aWriter.Write(&type, 1);
        aWriter.WriteLongint(e->FNameID);
        // An element's own value is stored only when it has no children; otherwise an Empty
        // variant holds the place, so the reader finds a value in front of the attributes either
        // way.
        aWriter.WriteVariant(!e->HasChildren() && !e->FData.IsEmpty() ? e->FData.Get() : Variant());
        open.push_back({PutNodeHead(aWriter, c), 0});
        break;
      }
      case KYT_TEXT_NODE:
        aWriter.Write(&type, 1);
        aWriter.WriteVariant(static_cast<TKytXmlText*>(c)->Value());
        break;
      case KYT_CDATA_SECTION_NODE:
      case KYT_COMMENT_NODE:
        aWriter.Write(&type, 1);
        aWriter.WriteXmlString(static_cast<TKytXmlCharacterData*>(c)->FData);
        break;
      case KYT_PROCESSING_INSTRUCTION_NODE: {
        auto* pi = static_cast<TKytXmlProcessingInstruction*>(c);
        aWriter.Write(&type, 1);
        aWriter.WriteLongint(pi->FTargetID);
        aWriter.WriteXmlString(pi->FData);
        open.push_back({PutNodeHead(aWriter, c), 0});
        break;
      }
      default:
        BinError(u"BinaryXML write error: incorrect node type");
    }
  }
}

namespace {
struct TReadFrame {
  TKytXmlNodeList* List;
  size_t Remaining;  // children still to read
};

// Reads attributes into an emptied array. The usual few are read into one
// block, built in place; what was read stays with the node when a read
// fails. A count too large to trust with one block up front grows as it is
// read.
void ReadAttrs(TKytBinXmlReader& aReader, TKytXmlAttrArray& anAttrs, size_t aCount) {
  // An attribute is an id followed by its value, and both paths read them in that order.
  if (aCount <= 16) {
    TKytXmlAttrArray::TFiller fill(anAttrs, aCount);
    for (size_t i = 0; i < aCount; ++i) {
      const Integer id = aReader.ReadLongint();
      fill.AddMade(id, [&] { return aReader.ReadVariant(); });
    }
  } else {
    for (size_t i = 0; i < aCount; ++i) {
      const Integer id = aReader.ReadLongint();
      anAttrs.push_back({id, aReader.ReadVariant()});
    }
  }
}

// Opens the children of a node whose child count was just read.
void OpenChildren(TKytXmlNodeList* aList, size_t aCount, std::vector<TReadFrame>& aStack) {
  // Caps the memory set aside on the strength of a count: one of 1000000 reserves 1024 slots, and
  // the list grows as children really arrive.
  aList->FItems.reserve(std::min<size_t>(aCount, 1024));
  aStack.push_back({aList, aCount});
}

// Reads a node's attributes and child count and opens its children.
void OpenNode(TKytBinXmlReader& aReader, TKytXmlNode* aNode, std::vector<TReadFrame>& aStack) {
  // An attribute takes at least two bytes, one for the name id and one for the type code.
  const size_t attrCount = aReader.ReadCount(2);
  aNode->FAttrs.clear();
  ReadAttrs(aReader, aNode->FAttrs, attrCount);
  const size_t childCount = aReader.ReadCount(1);
  // A node without children gets no list (one is made when asked for).
  if (childCount == 0 && !aNode->FChilds) return;
  // A list the node already has is emptied and reused. With a child count of zero it still gets a
  // frame, which the main loop removes on its next turn.
  TKytXmlNodeList* list = aNode->FChilds;
  if (list)
    list->Clear();
  else
    list = aNode->TKytXmlNode::GetChilds();
  OpenChildren(list, childCount, aStack);
}

// The same for an element made just now: no attributes or children to drop.
void OpenNewElement(TKytBinXmlReader& aReader, TKytXmlElement* anElement, std::vector<TReadFrame>& aStack) {
  if (const size_t attrCount = aReader.ReadCount(2)) ReadAttrs(aReader, anElement->FAttrs, attrCount);
  if (const size_t childCount = aReader.ReadCount(1))
    OpenChildren(anElement->TKytXmlNode::GetChilds(), childCount, aStack);
}
}  // namespace

// Nested nodes are read in one loop over a stack of open nodes, so the
// depth of the data costs no stack; it is limited like that of XML text.
// Every node is made on the table of aNode, so it is appended without the
// check for a table to move it to.
void KytLoadBinXml(TKytBinXmlReader& aReader, TKytXmlNode* aNode, Integer aDepth) {
  std::vector<TReadFrame> stack;
  stack.reserve(32);
  OpenNode(aReader, aNode, stack);
  TKytXmlNameTable* names = aNode->FNames;
  while (!stack.empty()) {
    TReadFrame& top = stack.back();
    if (top.Remaining == 0) {
      stack.pop_back();
      continue;
    }
    --top.Remaining;
    // Copied out of the frame because opening a child pushes onto the stack, after which top may
    // no longer be valid.
    TKytXmlNodeList* list = top.List;
    // The stack holds the starting node too, hence the minus one: with aDepth 0, its direct
    // children are at depth 0 and their children at depth 1.
    const Integer depth = aDepth + static_cast<Integer>(stack.size()) - 1;
    const Byte type = aReader.ReadByte();
    switch (type) {
      case KYT_ELEMENT_NODE: {
        const Integer id = aReader.ReadLongint();
        // Tested for the kinds that open a frame of their own; text, CDATA and comments have no
        // children to read and cannot deepen the stack.
        if (depth >= KytXmlMaxDepth) throw Exception(u"Document is nested too deeply");
        auto* e = new TKytXmlElement(names, id, TKytXmlInlineMake{});
        // The element joins the list before its value, attributes and children are read, so if one
        // of those reads throws it is already part of the tree.
        KytXmlAddNewOnTable(list, e);
        // An Empty value, which the writer stores for elements with children, leaves FData as the
        // constructor made it.
        if (!aReader.SkipEmptyVariant()) e->FData = aReader.ReadVariant();
        OpenNewElement(aReader, e, stack);
        break;
      }
      case KYT_TEXT_NODE:
        KytXmlAddNewOnTable(list, new TKytXmlText(names, aReader.ReadVariant(), TKytXmlInlineMake{}));
        break;
      case KYT_CDATA_SECTION_NODE:
        KytXmlAddNewOnTable(list, new TKytXmlCDATASection(names, aReader.ReadXmlString()));
        break;
      case KYT_COMMENT_NODE:
        KytXmlAddNewOnTable(list, new TKytXmlComment(names, aReader.ReadXmlString()));
        break;
      case KYT_PROCESSING_INSTRUCTION_NODE: {
        const Integer id = aReader.ReadLongint();
        auto* pi = new TKytXmlProcessingInstruction(names, id, {});
        KytXmlAddNewOnTable(list, pi);
        pi->FData = aReader.ReadXmlString();
        if (depth >= KytXmlMaxDepth) throw Exception(u"Document is nested too deeply");
        OpenNode(aReader, pi, stack);
        break;
      }
      default:
        BinError(u"BinaryXML read error: incorrect node type");
    }
  }
}

void KytLoadBinXml(TKytBinXmlReader& aReader, TKytXmlDocument* aDocument) {
  // The name table comes first, as in the data, and the ids in the nodes refer to it.
  KytLoadBinXml(aReader, aDocument->FNames);
  KytLoadBinXml(aReader, static_cast<TKytXmlNode*>(aDocument), 0);
}

// [SECTION] Document entry points

TKytString TKytXmlDocument::get_BinaryXML() {
  // With options 0, names, comments, CDATA and instruction data are stored in the ANSI form, so
  // characters that KytToAnsi cannot represent do not survive there. Text held in variants follows
  // its own type code instead.
  TKytStrXmlWriter writer(0, KytXmlStreamBufSize);
  KytSaveBinXml(writer, FNames);
  KytSaveBinXml(writer, static_cast<TKytXmlNode*>(this));
  // Moves the last buffered bytes into FData before it is handed out.
  writer.FlushBuf();
  return std::move(writer.FData);
}

void TKytXmlDocument::LoadBinaryXML(const TKytString& aXML) {
  ClearForLoad();
  // The new table must be in place before loading starts, because the load fills the document's
  // FNames and makes the nodes on it.
  ReplaceNameTable();
  TKytSmallArenaScope arena(LoadArena());
  TKytStrXmlReader reader(aXML);
  KytLoadBinXml(reader, this);
}

void TKytXmlDocument::SaveBinary(TStream& aStream, Cardinal anOptions) {
  TKytStmXmlWriter writer(aStream, anOptions, KytXmlStreamBufSize);
  KytSaveBinXml(writer, FNames);
  KytSaveBinXml(writer, static_cast<TKytXmlNode*>(this));
  // Flushed explicitly so that a write error reaches the caller; the destructor would swallow it.
  writer.FlushBuf();
}

void TKytXmlDocument::SaveBinary(const TKytString& aFileName, Cardinal anOptions) {
  TAtomicFileStream stream(aFileName);
  if (!stream.Opened()) throw EFCreateError(Format(u"Cannot create file %s", {aFileName}));
  SaveBinary(stream, anOptions);
  // Reached only after the inner SaveBinary has written and flushed the document. If that throws,
  // the commit is skipped.
  stream.Commit();
}

}  // namespace kyt
