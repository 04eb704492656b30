/*
 * Keeps a process-wide table of named binary resources and serves their bytes. Registration puts a
 * TResource in the table, lookup scans it by type and name, and a compressed entry is unpacked
 * when its data is first requested. TResourceStream finds its resource once, on construction, then
 * reads straight from the decoded bytes without copying them first.
 */
#include "platform/rtl/resources.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/rtl/strings.h"

namespace kyt {

// [SECTION] TResource

TResource::TResource(TKytString Name, Integer Type, const Byte* Compressed, size_t CompressedSize, size_t Size)
    : FName(std::move(Name)), FType(Type), FCompressed(Compressed), FCompressedSize(CompressedSize), FSize(Size) {}

// Members are initialized in declaration order, and FSize is declared before FData, so the size is
// read before Data is moved from.
TResource::TResource(TKytString Name, Integer Type, std::vector<Byte> Data)
    : FName(std::move(Name)),
      FType(Type),
      FCompressed(nullptr),
      FCompressedSize(0),
      FSize(Data.size()),
      FData(std::move(Data)),
      FDecoded(true) {}

const std::vector<Byte>& TResource::Data() const {
  if (FDecoded) return FData;
  // Decodes into a local vector, so a failure leaves FData and FDecoded untouched and a later call
  // tries again.
  std::vector<Byte> out(FSize);
  uLongf outLen = static_cast<uLongf>(FSize);
  // uncompress wants a non-null buffer even for empty output.
  Byte dummy = 0;
  int rc = uncompress(out.empty() ? &dummy : out.data(), &outLen, FCompressed, static_cast<uLong>(FCompressedSize));
  // The length test catches data that unpacks cleanly but to fewer bytes than recorded; data that
  // needs more room already fails in uncompress.
  if (rc != Z_OK || outLen != FSize) throw EReadError(Format(u"Resource %s is damaged", {FName}));
  FData = std::move(out);
  FDecoded = true;
  return FData;
}

// [SECTION] The registry

namespace {

struct TResourceTable {
  std::vector<std::unique_ptr<TResource>> Live;     // registration order
  std::vector<std::unique_ptr<TResource>> Retired;  // replaced, kept for pointers held elsewhere
};

// A function-local static is built on first use, so registration objects in other source files can
// call in before main, whatever order their constructors run in.
TResourceTable& Table() {
  static TResourceTable t;
  return t;
}

void Add(std::unique_ptr<TResource> Res) {
  TResourceTable& t = Table();
  for (auto& r : t.Live) {
    if (r->Type() == Res->Type() && SameText(r->Name(), Res->Name())) {
      // The old entry is moved aside, not destroyed, because callers may hold its pointer. The new
      // one takes over its slot, so a replacement keeps its place in the registration order.
      t.Retired.push_back(std::move(r));
      r = std::move(Res);
      return;
    }
  }
  t.Live.push_back(std::move(Res));
}

}  // namespace

void RegisterResource(const TKytString& Name, Integer Type, const Byte* Compressed, size_t CompressedSize,
                      size_t Size) {
  Add(std::make_unique<TResource>(Name, Type, Compressed, CompressedSize, Size));
}

void RegisterResourceBytes(const TKytString& Name, Integer Type, std::vector<Byte> Data) {
  Add(std::make_unique<TResource>(Name, Type, std::move(Data)));
}

const TResource* FindResource(const TKytString& Name, Integer Type) {
  for (const auto& r : Table().Live)
    if (r->Type() == Type && SameText(r->Name(), Name)) return r.get();
  return nullptr;
}

std::vector<TKytString> ResourceNames(Integer Type) {
  std::vector<TKytString> names;
  for (const auto& r : Table().Live)
    if (r->Type() == Type) names.push_back(r->Name());
  return names;
}

TResourceRegistration::TResourceRegistration(const char16_t* Name, Integer Type, const unsigned char* Compressed,
                                             size_t CompressedSize, size_t Size) {
  RegisterResource(Name, Type, Compressed, CompressedSize, Size);
}

// [SECTION] TResourceStream

TResourceStream::TResourceStream(const TKytString& ResName, Integer ResType) {
  const TResource* r = FindResource(ResName, ResType);
  if (!r) throw EResNotFound(Format(u"Resource %s not found", {ResName}));
  // Points into the TResource itself. A later registration under the same name does not disturb
  // this stream, which goes on reading the retired data. Data() can also raise EReadError here.
  FData = &r->Data();
}

Int64 TResourceStream::Read(void* buffer, Int64 count) {
  Int64 size = Size();
  // Seek may leave the position beyond the end, hence >= and not ==.
  if (count <= 0 || FPosition >= size) return 0;
  Int64 n = std::min(count, size - FPosition);
  std::memcpy(buffer, FData->data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

Int64 TResourceStream::Write(const void*, Int64) { throw EWriteError(u"Stream write error"); }

void TResourceStream::SetSize(Int64) { throw EWriteError(u"Stream write error"); }

// The offset is added for soEnd too, so moving back from the end takes a negative one: with 10
// bytes, Seek(-4, soEnd) gives 6. Results below zero become 0.
Int64 TResourceStream::Seek(Int64 offset, TSeekOrigin origin) {
  Int64 base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPosition : Size();
  FPosition = std::max<Int64>(0, base + offset);
  return FPosition;
}

}  // namespace kyt
