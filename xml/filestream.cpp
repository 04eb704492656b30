/*
 * Drives files through POSIX descriptors behind the stream interface. The constructor picks the
 * create or the open helper by mode and turns a negative answer into an exception, so a
 * constructed stream holds an open descriptor until its destructor closes it. Reads and writes
 * loop over partial transfers, and a count below the requested one is how end of file or a system
 * error reaches the caller.
 */
#include "xml/filestream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace kyt {

int KytFileOpen(const TKytString& FileName, Word Mode) {
  static const int kAccess[3] = {O_RDONLY, O_WRONLY, O_RDWR};
  const unsigned access = Mode & 3;
  // Mode 0x42 gives access 2 and share 4 and is accepted; 0x50 gives share 5 and is refused before
  // the path is touched.
  const unsigned share = (Mode & 0xF0) >> 4;
  if (access > 2 || share > 4) return -1;
  const std::string path = KytToUtf8(FileName);
  int fd;
  do {
    fd = ::open(path.c_str(), kAccess[access] | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) {
    struct stat st;
    // A read-only open succeeds on a directory, so the type is checked afterwards and the
    // descriptor closed before failing.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
      ::close(fd);
      return -1;
    }
  }
  return fd;
}

int KytFileCreate(const TKytString& FileName) {
  const std::string path = KytToUtf8(FileName);
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

TKytFileStream::TKytFileStream(const TKytString& FileName, Word Mode) : TKytFileStream(FileName, Mode, 0) {}

TKytFileStream::TKytFileStream(const TKytString& FileName, Word Mode, Cardinal /*Rights*/)
    : FFileName(FileName) {
  if (Mode == KytFileCreateMode) {
    FHandle = KytFileCreate(FileName);
    if (FHandle < 0) throw EFCreateError(Format(u"Cannot create file %s", {FileName}));
  } else {
    FHandle = KytFileOpen(FileName, Mode);
    if (FHandle < 0) throw EFOpenError(Format(u"Cannot open file %s", {FileName}));
  }
}

TKytFileStream::~TKytFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

Int64 TKytFileStream::Read(void* buffer, Int64 count) {
  Int64 done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t r = ::read(FHandle, p + done, static_cast<size_t>(count - done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += r;
  }
  return done;
}

Int64 TKytFileStream::Write(const void* buffer, Int64 count) {
  Int64 done = 0;
  auto* p = static_cast<const char*>(buffer);
  while (done < count) {
    ssize_t r = ::write(FHandle, p + done, static_cast<size_t>(count - done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += r;
  }
  return done;
}

Int64 TKytFileStream::Seek(Int64 offset, TSeekOrigin origin) {
  const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                     : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                        : SEEK_END;
  return ::lseek(FHandle, offset, whence);
}

void TKytFileStream::SetSize(Int64 newSize) {
  if (::ftruncate(FHandle, newSize) != 0) throw EStreamError("Stream size cannot be changed");
  // ftruncate leaves the file offset alone; left beyond the new end, the next write would leave a
  // gap of zeros.
  if (Position() > newSize) SetPosition(newSize);
}

}  // namespace kyt
