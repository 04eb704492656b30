/*
 * Creates, replaces and removes files relative to open folder descriptors, so the path of the
 * folder is not resolved again for each action. A caller opens a root with Open, descends name by
 * name with Step, writes to the handle from CreateTemp, then uses Replace to give the file its
 * final name or Remove to drop it. Two separate functions make a private folder and delete a whole
 * tree.
 */
#include "platform/cab/safe_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <vector>

namespace kyt {

namespace {

// Writes n in base 36, lowest digit first, padded to eight characters: 37 gives "11000000".
std::string Suffix(unsigned n) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s;
  for (int i = 0; i < 8; ++i) {
    s.push_back(kDigits[n % 36]);
    n /= 36;
  }
  return s;
}

}  // namespace

TSafeDir& TSafeDir::operator=(TSafeDir&& o) noexcept {
  if (this != &o) {
    if (FFd >= 0) ::close(FFd);
    FFd = o.FFd;
    // Without this the destructor of o would close the descriptor that now belongs here.
    o.FFd = -1;
  }
  return *this;
}

TSafeDir::~TSafeDir() {
  if (FFd >= 0) ::close(FFd);
}

TSafeDir TSafeDir::Open(const std::string& aPath) {
  return TSafeDir(::open(aPath.empty() ? "." : aPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

TSafeDir TSafeDir::Step(const std::string& aName, bool aCreate) const {
  if (FFd < 0 || aName.empty() || aName.find('/') != std::string::npos) {
    errno = EINVAL;
    return TSafeDir();
  }
  // An entry that already exists is no failure yet; the openat below settles whether it is a real
  // folder.
  if (aCreate && ::mkdirat(FFd, aName.c_str(), 0777) != 0 && errno != EEXIST) return TSafeDir();
  // O_NOFOLLOW refuses a link in the folder's place, O_DIRECTORY a file;
  // a link is told as ELOOP, whichever of the two refused it.
  const int fd = ::openat(FFd, aName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Saved first because fstatat may overwrite errno.
    const int err = errno;
    struct stat st;
    errno = ::fstatat(FFd, aName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) ? ELOOP : err;
  }
  return TSafeDir(fd);
}

TSafeDir::TKind TSafeDir::KindOf(const std::string& aName) const {
  struct stat st;
  // Any failure counts as None, not only a missing name.
  if (::fstatat(FFd, aName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return TKind::None;
  if (S_ISREG(st.st_mode)) return TKind::File;
  if (S_ISDIR(st.st_mode)) return TKind::Folder;
  return TKind::Other;
}

NativeInt TSafeDir::CreateTemp(const std::string& aName, std::string& aTempName) const {
  static std::atomic<unsigned> counter{0};
  const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                        (static_cast<unsigned>(::getpid()) << 16);
  // Keeps the temporary name within the usual limit of 255 bytes.
  const std::string base = "." + aName.substr(0, 200) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The multiplier is odd, so successive counter values give different suffix numbers. The name
    // has at most 1 + 200 + 1 + 8 + 5 = 215 bytes.
    aTempName = base + Suffix(seed + counter.fetch_add(1) * 2654435761u) + ".part";
    const int fd = ::openat(FFd, aTempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    // Only a name already taken is worth another try.
    if (errno != EEXIST) break;
  }
  aTempName.clear();
  return -1;
}

bool TSafeDir::Replace(const std::string& aFrom, const std::string& aTo) const {
  return ::renameat(FFd, aFrom.c_str(), FFd, aTo.c_str()) == 0;
}

bool TSafeDir::Remove(const std::string& aName) const { return ::unlinkat(FFd, aName.c_str(), 0) == 0; }

std::string MakePrivateFolder(const std::string& aParent, const std::string& aPrefix) {
  std::string tmpl = aParent;
  if (tmpl.empty()) tmpl = ".";
  if (tmpl.back() != '/') tmpl.push_back('/');
  tmpl += aPrefix + "XXXXXX";
  // mkdtemp writes over the six X in place, so it needs a writable, zero-terminated copy.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  // mkdtemp makes the folder with mode 0700 under a name no one else holds.
  if (!::mkdtemp(buf.data())) return {};
  return buf.data();
}

namespace {
// Empties the folder open on fd; false when something is left.
bool EmptyFolder(int fd) {
  // closedir also closes the descriptor given to fdopendir, while fd is still needed for the
  // removals.
  const int dupFd = ::dup(fd);
  if (dupFd < 0) return false;
  DIR* d = ::fdopendir(dupFd);
  if (!d) {
    ::close(dupFd);
    return false;
  }
  // Names are gathered first so that removals do not disturb the readdir walk.
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  bool ok = true;
  for (const std::string& n : names) {
    struct stat st;
    if (::fstatat(fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      const int sub = ::openat(fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0) {
        ok = false;
        continue;
      }
      // The recursive call stands first so that it runs even after an earlier failure.
      ok = EmptyFolder(sub) && ok;
      ::close(sub);
      if (::unlinkat(fd, n.c_str(), AT_REMOVEDIR) != 0) ok = false;
    } else if (::unlinkat(fd, n.c_str(), 0) != 0) {
      ok = false;
    }
  }
  return ok;
}
}  // namespace

bool RemoveFolderTree(const std::string& aPath) {
  struct stat st;
  if (::lstat(aPath.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return ::unlink(aPath.c_str()) == 0;
  const int fd = ::open(aPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = EmptyFolder(fd);
  ::close(fd);
  // rmdir fails on a folder that is not empty, which also catches entries that EmptyFolder could
  // not examine and skipped.
  return ::rmdir(aPath.c_str()) == 0 && ok;
}

}  // namespace kyt
