/*
 * Answers questions about files and folders through std::filesystem and cuts path strings into
 * pieces. The disk functions pass an error_code, so a file system failure comes back as false, -1
 * or an empty string instead of an exception. The path functions work on the text alone and never
 * touch the disk.
 */
#include "platform/rtl/files.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/rtl/strings.h"

namespace kyt {

namespace fs = std::filesystem;

static fs::path ToPath(const TKytString& s) { return fs::path(KytToUtf8(s)); }

TKytString GetTempPath() {
  // An unset and an empty TMPDIR both fall back to /tmp.
  const char* t = std::getenv("TMPDIR");
  TKytString dir = Utf8ToKyt(t && *t ? t : "/tmp");
  return IncludeTrailingPathDelimiter(dir);
}

bool FileExists(const TKytString& fileName) {
  std::error_code ec;
  return fs::is_regular_file(ToPath(fileName), ec);
}

bool DirectoryExists(const TKytString& dir) {
  std::error_code ec;
  return fs::is_directory(ToPath(dir), ec);
}

bool DeleteFile(const TKytString& fileName) {
  std::error_code ec;
  // The test follows symbolic links but remove does not: for a link to a regular file, the link
  // goes and its target stays.
  if (!fs::is_regular_file(ToPath(fileName), ec)) return false;
  return fs::remove(ToPath(fileName), ec);
}

bool RemoveDir(const TKytString& dir) {
  std::error_code ec;
  if (!fs::is_directory(ToPath(dir), ec)) return false;
  // remove takes only an empty folder, so one with contents gives false and is left as it was.
  return fs::remove(ToPath(dir), ec);
}

bool ForceDirectories(const TKytString& dir) {
  if (dir.empty()) return false;
  std::error_code ec;
  fs::create_directories(ToPath(dir), ec);
  // Tests the outcome because create_directories also returns false when the folder was already
  // there.
  return DirectoryExists(dir);
}

Int64 FileSizeOf(const TKytString& fileName) {
  std::error_code ec;
  auto n = fs::file_size(ToPath(fileName), ec);
  return ec ? -1 : static_cast<Int64>(n);
}

TKytString ExecutableFileName() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? TKytString() : Utf8ToKyt(p.string());
}

TKytString ExecutableDirectory() { return ExtractFilePath(ExecutableFileName()); }

TKytString ExtractFilePath(const TKytString& fileName) {
  size_t p = fileName.find_last_of(u"/");
  return p == TKytString::npos ? TKytString() : fileName.substr(0, p + 1);
}

TKytString ExtractFileName(const TKytString& fileName) {
  size_t p = fileName.find_last_of(u"/");
  return p == TKytString::npos ? fileName : fileName.substr(p + 1);
}

TKytString ExtractFileExt(const TKytString& fileName) {
  // Searching for both characters stops a dot in a folder name from counting: in "a.b/c" the last
  // hit is the slash, so there is no extension.
  size_t p = fileName.find_last_of(u"./");
  if (p == TKytString::npos || fileName[p] != u'.') return {};
  return fileName.substr(p);
}

// ext brings its own dot: "a.txt" with ".bak" gives "a.bak". A name without an extension gets ext
// appended.
TKytString ChangeFileExt(const TKytString& fileName, const TKytString& ext) {
  size_t p = fileName.find_last_of(u"./");
  if (p == TKytString::npos || fileName[p] != u'.') return fileName + ext;
  return fileName.substr(0, p) + ext;
}

TKytString IncludeTrailingPathDelimiter(const TKytString& dir) {
  if (!dir.empty() && dir.back() == PathDelim) return dir;
  return dir + PathDelim;
}

TKytString ExcludeTrailingPathDelimiter(const TKytString& dir) {
  // The size test keeps the root "/" from becoming an empty path.
  if (dir.size() > 1 && dir.back() == PathDelim) return dir.substr(0, dir.size() - 1);
  return dir;
}

}  // namespace kyt
