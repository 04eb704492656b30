/*
 * Offers the FDI calls for reading cabinets on top of libmspack. FDICreate stores the caller's
 * callbacks in a context and gives libmspack a system record whose functions lead back to them, so
 * file access and libmspack's memory go through the caller. FDIIsCabinet reads a cabinet through a
 * handle that is already open, and FDICopy opens one by name and offers its files to the notify
 * callback one at a time. Each call first makes its context current for the thread, because
 * allocation and opening look it up there. FDIDestroy ends the context.
 */
#include "platform/cab/fdi.h"

#include <mspack.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/cab/fileio.h"
#include "platform/rtl/strings.h"

namespace kyt {

namespace {

// Names that stand for handles instead of files: the cabinet handle that
// FDIIsCabinet was given, and the output handle of the file being
// decompressed. They are recognised by address, never opened.
const char kBorrowedName[] = "<open cabinet handle>";
const char kOutputName[] = "<output handle>";

}  // namespace

// What an HFDI points to. The borrowed and output handles are -1 except while a call uses them,
// and SysOpen refuses their names during that time.
struct TFDIContext {
  mspack_system sys;
  TFDIAlloc alloc;
  TFDIFree free;
  TFDIOpen open;
  TFDIRead read;
  TFDIWrite write;
  TFDIClose close;
  TFDISeek seek;
  // The caller's record, which may be null; it must outlive the context, since later calls write
  // to it.
  TFDIErrorRecord* erf;
  mscab_decompressor* cabd = nullptr;
  NativeInt borrowed = -1;
  NativeInt output = -1;
  // Kept here because libmspack holds on to the name's pointer and opens the cabinet by it again
  // when extracting.
  std::string cabinetName;
};

namespace {

// What libmspack's opaque file pointers point to.
struct FdiFile {
  TFDIContext* ctx;
  NativeInt hf;
  bool owned;   // closed through the close callback
  bool output;  // written, not read
};

FdiFile* FileOf(mspack_file* f) { return reinterpret_cast<FdiFile*>(f); }

// libmspack copies its system record into decoder states, so the record
// cannot lead back to its context; the context of the call under way is
// kept here instead. Contexts are used by one thread at a time.
thread_local TFDIContext* tCurrent = nullptr;

// Makes ctx the context of the calls into libmspack within a scope.
struct CurrentScope {
  TFDIContext* saved;
  explicit CurrentScope(TFDIContext* ctx) : saved(tCurrent) { tCurrent = ctx; }
  ~CurrentScope() { tCurrent = saved; }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;
};

void SetError(TFDIContext* ctx, Integer code) {
  if (!ctx->erf) return;
  ctx->erf->ErrCode = code;
  ctx->erf->ErrNo = 0;
  ctx->erf->ErrorPresent = code != fdieNone;
}

// Allocations go through the caller's callbacks; libmspack's free has no
// context argument, so each block starts with its context.
constexpr size_t kHeader = 16;

// The callback takes a 32-bit size, so a request that would overflow with the header added is
// refused. The result points 16 bytes into the callback's block, and SysFree must step back by the
// same amount.
void* SysAlloc(mspack_system*, size_t bytes) {
  TFDIContext* ctx = tCurrent;
  if (!ctx || bytes > 0xFFFFFFFFu - kHeader) return nullptr;
  auto* p = static_cast<unsigned char*>(ctx->alloc(static_cast<Cardinal>(bytes + kHeader)));
  if (!p) return nullptr;
  std::memcpy(p, &ctx, sizeof ctx);
  return p + kHeader;
}

void SysFree(void* ptr) {
  if (!ptr) return;
  auto* p = static_cast<unsigned char*>(ptr) - kHeader;
  TFDIContext* ctx;
  std::memcpy(&ctx, p, sizeof ctx);
  ctx->free(p);
}

void SysCopy(void* src, void* dest, size_t bytes) { std::memmove(dest, src, bytes); }

void SysMessage(mspack_file*, const char*, ...) {}

mspack_file* SysOpen(mspack_system* self, const char* filename, int mode) {
  TFDIContext* ctx = tCurrent;
  if (!ctx || !filename) return nullptr;
  NativeInt hf;
  bool owned = false, output = false;
  if (filename == kOutputName) {
    if (mode != MSPACK_SYS_OPEN_WRITE || ctx->output == -1) return nullptr;
    hf = ctx->output;
    output = true;
  } else if (filename == kBorrowedName) {
    if (mode != MSPACK_SYS_OPEN_READ || ctx->borrowed == -1) return nullptr;
    hf = ctx->borrowed;
  } else {
    if (mode != MSPACK_SYS_OPEN_READ) return nullptr;
    // The callback takes a writable char pointer, so it gets a copy of the name.
    std::string name(filename);
    hf = ctx->open(name.data(), ofBinary | ofReadOnly | ofSequential, pmRead | pmWrite);
    if (hf == -1) return nullptr;
    owned = true;
  }
  auto* f = static_cast<FdiFile*>(SysAlloc(self, sizeof(FdiFile)));
  if (!f) {
    // Only a handle opened here is closed on failure; a borrowed or output handle stays with its
    // owner.
    if (owned) ctx->close(hf);
    return nullptr;
  }
  *f = FdiFile{ctx, hf, owned, output};
  return reinterpret_cast<mspack_file*>(f);
}

void SysClose(mspack_file* file) {
  if (!file) return;
  FdiFile* f = FileOf(file);
  if (f->owned) f->ctx->close(f->hf);
  SysFree(f);
}

int SysRead(mspack_file* file, void* buffer, int bytes) {
  FdiFile* f = FileOf(file);
  if (f->output || bytes < 0) return -1;
  Cardinal n = f->ctx->read(f->hf, buffer, static_cast<Cardinal>(bytes));
  // The callback reports failure as -1, seen here as the largest Cardinal. A shorter count is
  // passed on, as it is normal at the end of a file.
  if (n == static_cast<Cardinal>(-1) || n > static_cast<Cardinal>(bytes)) return -1;
  return static_cast<int>(n);
}

int SysWrite(mspack_file* file, void* buffer, int bytes) {
  FdiFile* f = FileOf(file);
  if (!f->output || bytes < 0) return -1;
  Cardinal n = f->ctx->write(f->hf, buffer, static_cast<Cardinal>(bytes));
  // A short write counts as a failure, so a full disk ends the extraction.
  if (n != static_cast<Cardinal>(bytes)) return -1;
  return bytes;
}

int SysSeek(mspack_file* file, off_t offset, int mode) {
  FdiFile* f = FileOf(file);
  // The callback's offset is a 32-bit Longint, so anything wider is refused rather than cut off.
  if (f->output || offset > 0x7FFFFFFF || offset < -0x7FFFFFFF) return -1;
  int origin = mode == MSPACK_SYS_SEEK_CUR ? 1 : mode == MSPACK_SYS_SEEK_END ? 2 : 0;
  return f->ctx->seek(f->hf, static_cast<Longint>(offset), origin) == -1 ? -1 : 0;
}

off_t SysTell(mspack_file* file) {
  FdiFile* f = FileOf(file);
  if (f->output) return -1;
  // The callback returns the new position, so moving by 0 from the current place (origin 1) tells
  // where the file stands.
  return f->ctx->seek(f->hf, 0, 1);
}

// Used when opening a cabinet fails. ExtractError maps the same codes for decompression, where a
// read failure means a damaged cabinet instead of a file that is not one.
Integer OpenError(int err) {
  switch (err) {
    case MSPACK_ERR_OPEN: return fdieCabinetNotFound;
    case MSPACK_ERR_SIGNATURE:
    case MSPACK_ERR_READ:  // shorter than a cabinet header
      return fdieNotACabinet;
    case MSPACK_ERR_NOMEMORY: return fdieAllocFail;
    default: return fdieCorruptCab;
  }
}

Integer ExtractError(int err) {
  switch (err) {
    case MSPACK_ERR_OPEN: return fdieCabinetNotFound;
    case MSPACK_ERR_WRITE: return fdieTargetFile;
    case MSPACK_ERR_DECRUNCH: return fdieMdiFail;
    case MSPACK_ERR_NOMEMORY: return fdieAllocFail;
    default: return fdieCorruptCab;
  }
}

// Packs the year since 1980 from bit 9, the month from bit 5 and the day below. 15 March 2004
// gives 24 * 512 + 3 * 32 + 15 = 12399.
Word DosDate(const mscabd_file* f) {
  return static_cast<Word>(((f->date_y - 1980) << 9) | (static_cast<unsigned char>(f->date_m) << 5) |
                           static_cast<unsigned char>(f->date_d));
}

// Seconds are stored in steps of two, so an odd second is rounded down. 13:45:30 gives 13 * 2048 +
// 45 * 32 + 15 = 28079.
Word DosTime(const mscabd_file* f) {
  return static_cast<Word>((static_cast<unsigned char>(f->time_h) << 11) |
                           (static_cast<unsigned char>(f->time_m) << 5) |
                           (static_cast<unsigned char>(f->time_s) >> 1));
}

// Closes a cabinet of libmspack when the scope ends.
struct CabinetGuard {
  mscab_decompressor* cabd;
  mscabd_cabinet* cab;
  ~CabinetGuard() {
    if (cab) cabd->close(cabd, cab);
  }
};

}  // namespace

HFDI FDICreate(TFDIAlloc pfnalloc, TFDIFree pfnfree, TFDIOpen pfnopen, TFDIRead pfnread, TFDIWrite pfnwrite,
               TFDIClose pfnclose, TFDISeek pfnseek, int /*CpuType*/, TFDIErrorRecord* erf) {
  // Cleared first, so a successful call leaves no old error in the record.
  if (erf) *erf = TFDIErrorRecord{0, 0, 0};
  if (!pfnalloc || !pfnfree || !pfnopen || !pfnread || !pfnwrite || !pfnclose || !pfnseek) {
    if (erf) *erf = TFDIErrorRecord{fdieAllocFail, 0, 1};
    return nullptr;
  }
  int selftest;
  // Checks that libmspack was built with the same size of file offsets as this code, on which
  // SysSeek and SysTell depend.
  MSPACK_SYS_SELFTEST(selftest);
  if (selftest != MSPACK_ERR_OK) {
    if (erf) *erf = TFDIErrorRecord{fdieAllocFail, 0, 1};
    return nullptr;
  }
  auto* ctx = new TFDIContext{};
  // Needed before the decompressor is created, because that already allocates through SysAlloc.
  CurrentScope scope(ctx);
  mspack_system& s = ctx->sys;
  s.open = SysOpen;
  s.close = SysClose;
  s.read = SysRead;
  s.write = SysWrite;
  s.seek = SysSeek;
  s.tell = SysTell;
  s.message = SysMessage;
  s.alloc = SysAlloc;
  s.free = SysFree;
  s.copy = SysCopy;
  s.null_ptr = nullptr;
  ctx->alloc = pfnalloc;
  ctx->free = pfnfree;
  ctx->open = pfnopen;
  ctx->read = pfnread;
  ctx->write = pfnwrite;
  ctx->close = pfnclose;
  ctx->seek = pfnseek;
  ctx->erf = erf;
  ctx->cabd = mspack_create_cab_decompressor(&s);
  if (!ctx->cabd) {
    delete ctx;
    if (erf) *erf = TFDIErrorRecord{fdieAllocFail, 0, 1};
    return nullptr;
  }
  return ctx;
}

// Returns 1 for a readable cabinet and 0 otherwise, with the reason in the error record. The
// handle is never closed here, and pfdici may be null when only the answer matters.
Integer FDIIsCabinet(HFDI hfdi, NativeInt hf, TFDICabinetInfo* pfdici) {
  if (!hfdi || hf == -1) return 0;
  CurrentScope scope(hfdi);
  hfdi->borrowed = hf;
  CabinetGuard guard{hfdi->cabd, hfdi->cabd->open(hfdi->cabd, kBorrowedName)};
  if (!guard.cab) {
    hfdi->borrowed = -1;
    SetError(hfdi, OpenError(hfdi->cabd->last_error(hfdi->cabd)));
    return 0;
  }
  if (pfdici) {
    TFDICabinetInfo info{};
    info.cbCabinet = static_cast<Longint>(guard.cab->length);
    // The folders and files are counted by walking libmspack's lists.
    for (mscabd_folder* f = guard.cab->folders; f; f = f->next) ++info.cFolders;
    for (mscabd_file* f = guard.cab->files; f; f = f->next) ++info.cFiles;
    info.setID = guard.cab->set_id;
    info.iCabinet = guard.cab->set_index;
    info.fReserve = (guard.cab->flags & MSCAB_HDR_RESV) != 0;
    info.hasprev = (guard.cab->flags & MSCAB_HDR_PREVCAB) != 0;
    info.hasnext = (guard.cab->flags & MSCAB_HDR_NEXTCAB) != 0;
    *pfdici = info;
  }
  hfdi->cabd->close(hfdi->cabd, guard.cab);
  // Tells the guard that the cabinet is already closed, so it is not closed twice.
  guard.cab = nullptr;
  hfdi->borrowed = -1;
  return 1;
}

// Returns 1 when every file was extracted or skipped, and 0 at the first failure or abort. Files
// finished before that stay as they are.
Integer FDICopy(HFDI hfdi, char* pszCabinet, char* pszCabPath, int /*flags*/, TFDINotify pfnfdin,
                TFDIDecrypt /*pfnfdid*/, void* pvUser) {
  if (!hfdi) return 0;
  if (!pszCabinet || !pfnfdin) {
    SetError(hfdi, fdieCabinetNotFound);
    return 0;
  }
  CurrentScope scope(hfdi);
  std::string path = pszCabPath ? pszCabPath : "";
  // The two parts are joined as given, so the path must bring its own trailing separator.
  hfdi->cabinetName = path + pszCabinet;
  mscab_decompressor* cabd = hfdi->cabd;
  CabinetGuard guard{cabd, cabd->open(cabd, hfdi->cabinetName.c_str())};
  if (!guard.cab) {
    SetError(hfdi, OpenError(cabd->last_error(cabd)));
    return 0;
  }
  mscabd_cabinet* cab = guard.cab;

  // Local copies, because the notification has writable char pointers; empty when the cabinet
  // names no successor.
  std::string next = cab->nextname ? cab->nextname : "";
  std::string disk = cab->nextinfo ? cab->nextinfo : "";
  TFDINotification info{};
  info.FileName = next.data();
  info.psz2 = disk.data();
  info.psz3 = path.data();
  info.AppValue = pvUser;
  info.setID = cab->set_id;
  info.iCabinet = cab->set_index;
  if (pfnfdin(fdintCabinetInfo, &info) == -1) {
    SetError(hfdi, fdieUserAbort);
    return 0;
  }

  // libmspack links a file to its folder by pointer, while the notification wants a number. The
  // position in this list supplies it.
  std::vector<mscabd_folder*> folders;
  for (mscabd_folder* f = cab->folders; f; f = f->next) folders.push_back(f);

  for (mscabd_file* file = cab->files; file; file = file->next) {
    // The path as stored, with the attribute that tells UTF-8 from ANSI.
    std::string name = file->filename;
    TFDINotification n{};
    n.FileSize = static_cast<Longint>(file->length);
    n.FileName = name.data();
    n.AppValue = pvUser;
    n.Date = DosDate(file);
    n.Time = DosTime(file);
    static_assert(MSCAB_ATTRIB_UTF_NAME == fdiAttribNameIsUtf8);
    // The assertion above allows the attributes to be passed on unchanged, UTF-8 flag included.
    n.Attribs = static_cast<Word>(file->attribs);
    n.setID = cab->set_id;
    n.iCabinet = cab->set_index;
    for (size_t i = 0; i < folders.size(); ++i)
      if (folders[i] == file->folder) n.iFolder = static_cast<Word>(i);

    // The callback decides about each file: -1 aborts, 0 skips it, and another value is the handle
    // to write to.
    NativeInt hf = pfnfdin(fdintCopyFile, &n);
    if (hf == -1) {
      SetError(hfdi, fdieUserAbort);
      return 0;
    }
    if (hf == 0) continue;
    // The low four bits hold the compression method. The handle is already open by now, so it is
    // closed before giving up.
    if (!file->folder || (file->folder->comp_type & 0x0F) > MSCAB_COMP_LZX) {
      hfdi->close(hf);
      SetError(hfdi, fdieBadCompressType);
      return 0;
    }
    // Set only around the extraction: libmspack opens kOutputName, and SysOpen hands it this
    // handle.
    hfdi->output = hf;
    int err = cabd->extract(cabd, file, kOutputName);
    hfdi->output = -1;
    if (err != MSPACK_ERR_OK) {
      hfdi->close(hf);
      SetError(hfdi, ExtractError(err));
      return 0;
    }
    n.FileSize = 0;
    // After a successful extraction the handle goes to the callback, which has the job of closing
    // it; this function does not close it from here on. A result of 0 or -1 stops the copy.
    n.fd = hf;
    NativeInt r = pfnfdin(fdintCloseFileInfo, &n);
    if (r == 0 || r == -1) {
      SetError(hfdi, fdieUserAbort);
      return 0;
    }
  }
  return 1;
}

Integer FDIDestroy(HFDI hfdi) {
  if (!hfdi) return 0;
  {
    CurrentScope scope(hfdi);
    // Releases libmspack's memory through the free callback, so the context must still exist; it
    // is deleted only after the scope has ended.
    mspack_destroy_cab_decompressor(hfdi->cabd);
  }
  delete hfdi;
  return 1;
}

}  // namespace kyt
