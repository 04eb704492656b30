/*
 * Supplies the shared stream operations and their memory and file versions. The base class builds
 * sizing, exact-length transfers and copying on the virtual Read, Write and Seek, so a derived
 * stream needs only those three. TMemoryStream keeps its bytes in a vector with its own position,
 * while TFileStream leaves the position to the C FILE. Loading and saving a memory stream go
 * through the same base operations.
 */
#include "platform/rtl/streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/rtl/atomic_file.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace kyt {

// [SECTION] TStream

Int64 TStream::Size() {
  // Finds the size by seeking to the end, so the old position is remembered and restored. Streams
  // that know their size override this.
  Int64 pos = Seek(0, TSeekOrigin::soCurrent);
  Int64 size = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return size;
}

void TStream::SetSize(Int64) { throw EStreamError("Stream size cannot be changed"); }

void TStream::ReadBuffer(void* buffer, Int64 count) {
  // A count of zero succeeds without calling Read. On a short read, the bytes that did arrive are
  // already in the buffer and the position has moved.
  if (count < 0 || (count > 0 && Read(buffer, count) != count)) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, Int64 count) {
  if (count < 0 || (count > 0 && Write(buffer, count) != count)) throw EWriteError("Stream write error");
}

Int64 TStream::CopyFrom(TStream& source, Int64 count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  Int64 done = 0;
  // The buffer is capped at 64 KiB, so 150000 bytes travel as 65536, 65536 and 18928. A nonzero
  // count copies from the source's current position.
  std::vector<Byte> buf(static_cast<size_t>(std::min<Int64>(count, 1 << 16)));
  while (done < count) {
    Int64 n = std::min<Int64>(count - done, static_cast<Int64>(buf.size()));
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    done += n;
  }
  return done;
}

// [SECTION] TMemoryStream

Int64 TMemoryStream::Read(void* buffer, Int64 count) {
  if (count <= 0 || FPosition >= Size()) return 0;
  Int64 n = std::min(count, Size() - FPosition);
  std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

Int64 TMemoryStream::Write(const void* buffer, Int64 count) {
  if (count <= 0) return 0;
  // After a seek past the end, resize fills the gap with zeros: with 3 bytes and position 5,
  // writing 2 gives 7 bytes, of which 3 and 4 are zero.
  if (FPosition + count > Size()) FData.resize(static_cast<size_t>(FPosition + count));
  std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
  FPosition += count;
  return count;
}

Int64 TMemoryStream::Seek(Int64 offset, TSeekOrigin origin) {
  Int64 base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPosition : Size();
  Int64 p = base + offset;
  FPosition = p < 0 ? 0 : p;  // seeking past the end is allowed; reads there give 0 bytes
  return FPosition;
}

void TMemoryStream::SetSize(Int64 newSize) {
  if (newSize < 0) newSize = 0;
  FData.resize(static_cast<size_t>(newSize));
  // Shrinking pulls the position back to the new end; growing leaves it where it is.
  if (FPosition > newSize) FPosition = newSize;
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

// Takes the whole source whatever its position. The old contents are gone before the read starts,
// so a read error does not bring them back.
void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  Int64 n = source.Size();
  SetSize(n);
  if (n > 0) source.ReadBuffer(FData.data(), n);
  FPosition = 0;
}

// Writes all the bytes regardless of FPosition, and does not move it.
void TMemoryStream::SaveToStream(TStream& target) {
  if (!FData.empty()) target.WriteBuffer(FData.data(), Size());
}

void TMemoryStream::LoadFromFile(const TKytString& fileName) {
  TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

void TMemoryStream::SaveToFile(const TKytString& fileName) {
  KytSaveFileAtomically(fileName, [this](TStream& f) { SaveToStream(f); });
}

// [SECTION] TFileStream

TFileStream::TFileStream(const TKytString& fileName, Word mode) : FFileName(fileName) {
  std::string path = KytToUtf8(fileName);
  // The mask drops share bits from the comparison: fmCreate | fmShareDenyWrite is 0xFF20, which
  // masks to 0xFF00.
  if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
    FFile = std::fopen(path.c_str(), "w+b");
    if (!FFile)
      throw EFCreateError(Format(u"Cannot create file \"%s\". %s", {fileName, Utf8ToKyt(std::strerror(errno))}));
    return;
  }
  // Both writing modes use "r+b", which needs an existing file and keeps its contents; a "w" mode
  // would empty it.
  const char* m = (mode & 3) == fmOpenRead ? "rb" : "r+b";
  FFile = std::fopen(path.c_str(), m);
  if (!FFile)
    throw EFOpenError(Format(u"Cannot open file \"%s\". %s", {fileName, Utf8ToKyt(std::strerror(errno))}));
}

TFileStream::~TFileStream() {
  if (FFile) std::fclose(FFile);
}

Int64 TFileStream::Read(void* buffer, Int64 count) {
  if (count <= 0) return 0;
  return static_cast<Int64>(std::fread(buffer, 1, static_cast<size_t>(count), FFile));
}

Int64 TFileStream::Write(const void* buffer, Int64 count) {
  if (count <= 0) return 0;
  return static_cast<Int64>(std::fwrite(buffer, 1, static_cast<size_t>(count), FFile));
}

Int64 TFileStream::Seek(Int64 offset, TSeekOrigin origin) {
  int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
  // Reports failure as -1, which Position() and Size() pass on to their callers.
  if (fseeko(FFile, offset, whence) != 0) return -1;
  return ftello(FFile);
}

void TFileStream::SetSize(Int64 newSize) {
  // ftruncate works on the descriptor, beneath the FILE buffer. Without the flush, bytes still
  // buffered could be written after the cut and lengthen the file again.
  std::fflush(FFile);
  if (ftruncate(fileno(FFile), newSize) != 0) throw EStreamError("Stream size cannot be changed");
  if (Position() > newSize) SetPosition(newSize);
}

}  // namespace kyt
