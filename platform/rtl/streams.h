// Streams with the platform's contract: Read/Write move as many bytes as
// they can and answer the count; ReadBuffer/WriteBuffer raise EReadError
// "Stream read error" / EWriteError "Stream write error" when short.
#pragma once

#include <cstdio>
#include <vector>

#include "platform/rtl/types.h"

namespace kyt {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  virtual ~TStream() = default;

  virtual Int64 Read(void* buffer, Int64 count) = 0;
  virtual Int64 Write(const void* buffer, Int64 count) = 0;
  virtual Int64 Seek(Int64 offset, TSeekOrigin origin) = 0;

  Int64 Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(Int64 pos) { Seek(pos, TSeekOrigin::soBeginning); }
  virtual Int64 Size();
  virtual void SetSize(Int64 newSize);

  void ReadBuffer(void* buffer, Int64 count);
  void WriteBuffer(const void* buffer, Int64 count);
  // Copies count bytes from source (all of it from its start when count is 0).
  Int64 CopyFrom(TStream& source, Int64 count);

  // Little-endian scalar helpers over ReadBuffer / WriteBuffer.
  template <typename T>
  T ReadValue() {
    T v;
    ReadBuffer(&v, sizeof v);
    return v;
  }
  template <typename T>
  void WriteValue(const T& v) {
    WriteBuffer(&v, sizeof v);
  }
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  Int64 Read(void* buffer, Int64 count) override;
  Int64 Write(const void* buffer, Int64 count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  Int64 Size() override { return static_cast<Int64>(FData.size()); }
  void SetSize(Int64 newSize) override;
  void Clear();

  Byte* Memory() { return FData.data(); }
  const Byte* Memory() const { return FData.data(); }
  const std::vector<Byte>& Bytes() const { return FData; }

  void LoadFromStream(TStream& source);
  void SaveToStream(TStream& target);
  void LoadFromFile(const TKytString& fileName);
  void SaveToFile(const TKytString& fileName);

 private:
  std::vector<Byte> FData;
  Int64 FPosition = 0;
};

// File modes of the platform: one of the create/open modes, or-ed with a
// share mode (accepted and ignored on this platform).
enum : Word {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareCompat = 0x0000,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyRead = 0x0030,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFF00,
};

class TFileStream : public TStream {
 public:
  // EFOpenError "Cannot open file "%s". <reason>" or EFCreateError
  // "Cannot create file "%s". <reason>".
  TFileStream(const TKytString& fileName, Word mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  Int64 Read(void* buffer, Int64 count) override;
  Int64 Write(const void* buffer, Int64 count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  void SetSize(Int64 newSize) override;
  const TKytString& FileName() const { return FFileName; }

 private:
  TKytString FFileName;
  std::FILE* FFile = nullptr;
};

}  // namespace kyt
