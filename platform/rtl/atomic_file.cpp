/*
 * Implements the stream over a POSIX descriptor on a temporary file that rename later puts in
 * place of the target. The constructor records a failure in FError, and Write records a shortfall
 * in FShortWrite, which Commit checks before renaming. A non-empty FTemp means there is still a
 * file to remove, which lets Discard serve both the destructor and a failed Commit.
 */
#include "platform/rtl/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace kyt {

namespace {

// The file a save replaces: a symbolic link stands for the file it names.
std::string ResolvedTarget(const std::string& aPath) {
  // lstat examines the link itself. Since rename replaces a link rather than the file it names,
  // saving to the unresolved path would turn the link into a plain file.
  struct stat st;
  if (::lstat(aPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return aPath;
  char buf[PATH_MAX];
  if (!::realpath(aPath.c_str(), buf)) return aPath;  // a dangling link is replaced itself
  return buf;
}

// Keeps the slash, so FolderOf plus LeafOf gives back the path: "/a/b.txt" splits into "/a/" and
// "b.txt", and "b.txt" into "" and "b.txt".
std::string FolderOf(const std::string& aPath) {
  const size_t p = aPath.find_last_of('/');
  return p == std::string::npos ? std::string() : aPath.substr(0, p + 1);
}

std::string LeafOf(const std::string& aPath) {
  const size_t p = aPath.find_last_of('/');
  return p == std::string::npos ? aPath : aPath.substr(p + 1);
}

}  // namespace

TAtomicFileStream::TAtomicFileStream(const TKytString& aFileName) : FFileName(aFileName) {
  FTarget = ResolvedTarget(KytToUtf8(aFileName));
  struct stat st;
  const bool exists = ::stat(FTarget.c_str(), &st) == 0;
  if (FTarget.empty() || FTarget.back() == '/') {
    FError = EISDIR;
    return;
  }
  if (exists && S_ISDIR(st.st_mode)) {
    FError = EISDIR;
    return;
  }
  // Replacing a file one may not write would go round its permissions.
  if (exists && ::access(FTarget.c_str(), W_OK) != 0) {
    FError = errno;
    return;
  }
  // rename cannot cross file systems, hence the same folder. For "/a/b.txt" a name looks like
  // "/a/.b.txt.tmp-0012ab3f".
  const std::string base = FolderOf(FTarget) + "." + LeafOf(FTarget) + ".tmp-";
  std::random_device seed;
  std::mt19937 rng(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(rng()));
    FTemp = base + suffix;
    do {
      // O_EXCL refuses a name already in use, so no existing file is opened or truncated. That
      // case, EEXIST, is the one that leads to another suffix; other errors end the search.
      FHandle = ::open(FTemp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (FHandle < 0 && errno == EINTR);
    if (FHandle >= 0) break;
    if (errno != EEXIST) break;
  }
  if (FHandle < 0) {
    FError = errno;
    // The last name tried may belong to someone else's file, and Discard must not unlink it.
    FTemp.clear();
    return;
  }
  if (exists) {
    // The new file keeps the old one's permissions and, where allowed, owner.
    (void)::fchmod(FHandle, st.st_mode & 07777);
    // When the owner cannot be kept, the set-id and sticky bits are dropped, so 04755 becomes
    // 0755.
    if (::fchown(FHandle, st.st_uid, st.st_gid) != 0) (void)::fchmod(FHandle, st.st_mode & 0777);
  }
}

TAtomicFileStream::~TAtomicFileStream() { Discard(); }

void TAtomicFileStream::Discard() {
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
  if (!FTemp.empty()) ::unlink(FTemp.c_str());
  FTemp.clear();
}

Int64 TAtomicFileStream::Read(void* aBuffer, Int64 aCount) {
  Int64 done = 0;
  auto* p = static_cast<char*>(aBuffer);
  while (FHandle >= 0 && done < aCount) {
    const ssize_t r = ::read(FHandle, p + done, static_cast<size_t>(aCount - done));
    if (r < 0 && errno == EINTR) continue;
    // Zero is the end of the file; it and errors both end the loop, and the bytes read so far are
    // returned.
    if (r <= 0) break;
    done += r;
  }
  return done;
}

Int64 TAtomicFileStream::Write(const void* aBuffer, Int64 aCount) {
  Int64 done = 0;
  auto* p = static_cast<const char*>(aBuffer);
  while (FHandle >= 0 && done < aCount) {
    const ssize_t r = ::write(FHandle, p + done, static_cast<size_t>(aCount - done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += r;
  }
  // Never reset, so a caller that ignores the returned count still cannot commit a truncated file.
  if (done < aCount) FShortWrite = true;
  return done;
}

Int64 TAtomicFileStream::Seek(Int64 anOffset, TSeekOrigin anOrigin) {
  if (FHandle < 0) return -1;
  const int whence = anOrigin == TSeekOrigin::soBeginning ? SEEK_SET
                     : anOrigin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
  return ::lseek(FHandle, anOffset, whence);
}

void TAtomicFileStream::SetSize(Int64 aNewSize) {
  if (FHandle < 0 || ::ftruncate(FHandle, aNewSize) != 0) throw EStreamError("Stream size cannot be changed");
  // ftruncate leaves the position alone. After shrinking to 40 bytes with the position at 100, the
  // next write would leave zeros in bytes 40 to 99.
  if (Position() > aNewSize) SetPosition(aNewSize);
}

void TAtomicFileStream::Commit() {
  // The data is flushed before the rename, so the target's name does not come to stand for data
  // not yet on the disk.
  bool ok = FHandle >= 0 && !FShortWrite && ::fsync(FHandle) == 0;
  if (FHandle >= 0) {
    // close stands left of && so that it runs even after an earlier failure, and its own error
    // also stops the rename.
    ok = ::close(FHandle) == 0 && ok;
    FHandle = -1;
  }
  ok = ok && ::rename(FTemp.c_str(), FTarget.c_str()) == 0;
  if (!ok) {
    Discard();
    throw EWriteError("Stream write error");
  }
  FTemp.clear();
  // The rename itself is made durable with the folder.
  const std::string folder = FolderOf(FTarget);
  // An empty folder means a bare file name, hence ".". Failures from here on are ignored because
  // the target has already been replaced.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

void KytSaveFileAtomically(const TKytString& aFileName, const std::function<void(TStream&)>& aWrite) {
  TAtomicFileStream stream(aFileName);
  if (!stream.Opened())
    throw EFCreateError(
        Format(u"Cannot create file \"%s\". %s", {aFileName, Utf8ToKyt(std::strerror(stream.Error()))}));
  aWrite(stream);
  stream.Commit();
}

}  // namespace kyt
