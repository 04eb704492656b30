// The pack's file stream: a handle stream on a file opened or created with
// the pack's open modes.
#pragma once

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

namespace kyt {

// Mode that creates the file anew instead of opening it.
inline constexpr Word KytFileCreateMode = 0xFFFF;

// Opens an existing file. The low two bits of Mode select the access
// (0 read, 1 write, 2 read and write; 3 is refused), bits 4 to 7 the sharing
// (0 or 1 none, 2 others may read, 3 others may write, 4 others may read and
// write; higher values are refused). Sharing is checked but not enforced on
// this platform, whose files have no share modes. Answers -1 on failure.
int KytFileOpen(const TKytString& FileName, Word Mode);
// Creates the file anew (emptied when it exists) for reading and writing.
// Answers -1 on failure.
int KytFileCreate(const TKytString& FileName);

class TKytFileStream : public TStream {
 public:
  // Mode KytFileCreateMode creates the file, any other opens it; raises
  // EFCreateError "Cannot create file %s" / EFOpenError "Cannot open file %s".
  TKytFileStream(const TKytString& FileName, Word Mode);
  // Rights is not used.
  TKytFileStream(const TKytString& FileName, Word Mode, Cardinal Rights);
  ~TKytFileStream() override;
  TKytFileStream(const TKytFileStream&) = delete;
  TKytFileStream& operator=(const TKytFileStream&) = delete;

  Int64 Read(void* buffer, Int64 count) override;
  Int64 Write(const void* buffer, Int64 count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  void SetSize(Int64 newSize) override;

  int Handle() const { return FHandle; }
  const TKytString& FileName() const { return FFileName; }

 private:
  TKytString FFileName;
  int FHandle = -1;
};

}  // namespace kyt
