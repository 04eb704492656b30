// The operating system's low-level file functions that the cabinet
// interface and its clients use: open by name with open flags, read, write,
// seek and close on integer handles, and the DOS date-time to file-time
// conversions with the last-write time of an open file.
//
// Names are 8-bit strings in the ANSI code page (Windows-1252); they are
// converted to the file system's UTF-8 names here. '/' separates folders.
#pragma once

#include "platform/rtl/types.h"

namespace kyt {

// Open flags (or-ed). ofBinary and ofSequential are accepted and have no
// effect on this platform, whose files have no text mode.
enum : int {
  ofReadOnly = 0x0000,
  ofWriteOnly = 0x0001,
  ofReadWrite = 0x0002,
  ofAppend = 0x0008,
  ofSequential = 0x0020,
  ofCreate = 0x0100,
  ofTruncate = 0x0200,
  ofExclusive = 0x0400,
  ofBinary = 0x8000,
};
// Permission mode of a file created by LegacyOpen.
enum : int {
  pmWrite = 0x0080,
  pmRead = 0x0100,
};
// Seek origins.
enum : int { seekBeginning = 0, seekCurrent = 1, seekEnd = 2 };

// Answers the handle, or -1 when the file cannot be opened.
NativeInt LegacyOpen(const char* FileName, int OpenFlags, int PermissionMode);
// Answer the number of bytes moved, or Cardinal(-1) on failure.
Cardinal LegacyRead(NativeInt Handle, void* Buffer, Cardinal Count);
Cardinal LegacyWrite(NativeInt Handle, const void* Buffer, Cardinal Count);
// Answers the new position, or -1 on failure.
Longint LegacySeek(NativeInt Handle, Longint Distance, int Origin);
// Answers 0, or -1 on failure.
int LegacyClose(NativeInt Handle);

// A file time: 100-nanosecond intervals since 1601-01-01 00:00.
using TFileTime = Int64;

// DOS date (bits 15-9 year - 1980, 8-5 month, 4-0 day) and time (15-11
// hours, 10-5 minutes, 4-0 seconds / 2) to a file time on the same clock.
// False for a field out of range.
bool DosDateTimeToFileTime(Word FatDate, Word FatTime, TFileTime& FileTime);
// A file time on the local clock to one in universal time.
bool LocalFileTimeToFileTime(const TFileTime& LocalFileTime, TFileTime& FileTime);
// Sets the last-write time (universal time) of an open file.
bool SetFileLastWriteTime(NativeInt Handle, const TFileTime& LastWriteTime);

}  // namespace kyt
