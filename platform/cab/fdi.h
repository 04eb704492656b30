// The cabinet decompression interface of the operating system: a context
// made with FDICreate over the caller's memory and file callbacks, the
// cabinet test FDIIsCabinet, and FDICopy, which walks the files of one
// cabinet in order and asks the caller's notification callback what to do
// with each (skip it, stop, or decompress it into a handle the callback
// opened). FDIDestroy releases the context.
//
// Names are 8-bit strings: the cabinet's name and folder in the ANSI code
// page; a file's path inside the cabinet as it is stored there, UTF-8 when
// its attributes carry fdiAttribNameIsUtf8, else in the ANSI code page.
// The cabinet itself is read through the caller's open/read/seek/close
// callbacks, decompressed data is written through its write callback.
#pragma once

#include "platform/rtl/types.h"

namespace kyt {

// Error codes of the interface (the ErrCode of TFDIErrorRecord).
enum TFDIErrorCode : Integer {
  fdieNone = 0,
  fdieCabinetNotFound = 1,
  fdieNotACabinet = 2,
  fdieUnknownCabVersion = 3,
  fdieCorruptCab = 4,
  fdieAllocFail = 5,
  fdieBadCompressType = 6,
  fdieMdiFail = 7,
  fdieTargetFile = 8,
  fdieReserveMismatch = 9,
  fdieWrongCabinet = 10,
  fdieUserAbort = 11,
};

// Filled by the interface when a call fails.
struct TFDIErrorRecord {
  Integer ErrCode;
  Integer ErrNo;
  Integer ErrorPresent;  // Boolean
};

struct TFDICabinetInfo {
  Longint cbCabinet;  // size of the cabinet file
  Word cFolders;
  Word cFiles;
  Word setID;
  Word iCabinet;      // number of this cabinet in its set
  Integer fReserve;   // Boolean: the header carries reserved space
  Integer hasprev;    // Boolean
  Integer hasnext;    // Boolean
};

// Kinds of notification. FDICopy sends one cabinet-info notification, then
// per file a copy-file notification and, after each decompressed file, a
// close-file notification. This interface reads one cabinet at a time: it
// sends no partial-file or next-cabinet notification, and a file whose data
// lie in another cabinet of a set fails with fdieCorruptCab.
enum TFDINotificationType : Integer {
  fdintCabinetInfo = 0,
  fdintPartialFile = 1,
  fdintCopyFile = 2,
  fdintCloseFileInfo = 3,
  fdintNextCabinet = 4,
  fdintEnumerate = 5,
};

// Attribute bit of a file whose stored path is UTF-8.
inline constexpr Word fdiAttribNameIsUtf8 = 0x80;

struct TFDINotification {
  Longint FileSize;  // copy-file: the file's size (32 bits; read it unsigned)
  char* FileName;    // copy-file, close-file: the path inside the cabinet, as stored;
                     // cabinet-info: the name of the next cabinet ("" for none)
  char* psz2;        // cabinet-info: the disk name of the next cabinet
  char* psz3;        // cabinet-info: the folder of this cabinet
  void* AppValue;    // the user value given to FDICopy
  NativeInt fd;      // close-file: the handle the copy-file answer gave
  Word Date;         // DOS date and time of the file
  Word Time;
  Word Attribs;
  Word setID;
  Word iCabinet;
  Word iFolder;
  Integer FDIError;
};

// Opaque context.
struct TFDIContext;
using HFDI = TFDIContext*;

// Callbacks given to FDICreate.
using TFDIAlloc = void* (*)(Cardinal cb);
using TFDIFree = void (*)(void* pv);
using TFDIOpen = NativeInt (*)(char* pszFile, int oflag, int pmode);
using TFDIRead = Cardinal (*)(NativeInt hf, void* pv, Cardinal cb);   // Cardinal(-1) on failure
using TFDIWrite = Cardinal (*)(NativeInt hf, void* pv, Cardinal cb);  // Cardinal(-1) on failure
using TFDIClose = int (*)(NativeInt hf);
using TFDISeek = Longint (*)(NativeInt hf, Longint dist, int seektype);
// Answers, for a copy-file notification, 0 to skip the file, -1 to stop the
// run, or the handle to write the file to; for a close-file notification
// non-zero to go on (the callback closes the handle); for the others 0, or
// -1 to stop.
using TFDINotify = NativeInt (*)(TFDINotificationType fdint, TFDINotification* pfdin);
// Decryption callback; no cabinet this interface reads uses it.
using TFDIDecrypt = int (*)(void* pfdid);

// A null result means failure, with the code in erf. CpuType is accepted and
// ignored. The erf record must outlive the context.
HFDI FDICreate(TFDIAlloc pfnalloc, TFDIFree pfnfree, TFDIOpen pfnopen, TFDIRead pfnread, TFDIWrite pfnwrite,
               TFDIClose pfnclose, TFDISeek pfnseek, int CpuType, TFDIErrorRecord* erf);
// Non-zero when the file open on hf (read from its start) is a cabinet;
// fills the information record. The handle stays open.
Integer FDIIsCabinet(HFDI hfdi, NativeInt hf, TFDICabinetInfo* pfdici);
// Walks the cabinet pszCabPath + pszCabinet. Flags are accepted and ignored.
// Non-zero when the run went through; otherwise the context's error record
// tells why.
Integer FDICopy(HFDI hfdi, char* pszCabinet, char* pszCabPath, int flags, TFDINotify pfnfdin,
                TFDIDecrypt pfnfdid, void* pvUser);
Integer FDIDestroy(HFDI hfdi);

}  // namespace kyt
