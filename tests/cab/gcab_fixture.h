// Test helpers: a scratch folder that removes itself, and cabinets written
// at test time with the gcab tool from files given by path and content.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kyt::test {

inline bool GcabAvailable() { return std::system("command -v gcab >/dev/null 2>&1") == 0; }

#define KYT_REQUIRE_GCAB() \
  if (!::kyt::test::GcabAvailable()) GTEST_SKIP() << "gcab is not installed"

class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kyt-cab-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    FPath = buf.data();
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // The folder with a trailing '/'.
  std::string Path() const { return FPath + "/"; }
  std::string operator/(const std::string& rel) const { return FPath + "/" + rel; }

 private:
  std::string FPath;
};

struct CabEntry {
  std::string Path;     // with '/' between folders; stored with '\'
  std::string Content;
  std::time_t MTime = 0;  // 0: leave the time of writing
};

inline void WriteFile(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::time_t MTimeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return st.st_mtime;
}

// A local time stamp, as cabinets store them.
inline std::time_t LocalTime(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// Writes the entries under work/src and packs them, in the given order, into
// cabPath (MSZIP when zip is set). Answers false when gcab failed.
inline bool MakeCab(const ScratchDir& work, const std::string& cabPath, const std::vector<CabEntry>& entries,
                    bool zip) {
  const std::string src = work / "src";
  std::string cmd = "cd '" + src + "' && gcab -c " + (zip ? "-z " : "") + "'" + cabPath + "'";
  for (const CabEntry& e : entries) {
    const std::string file = src + "/" + e.Path;
    WriteFile(file, e.Content);
    if (e.MTime) {
      struct timespec times[2] = {{e.MTime, 0}, {e.MTime, 0}};
      ::utimensat(AT_FDCWD, file.c_str(), times, 0);
    }
    cmd += " '" + e.Path + "'";
  }
  cmd += " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

}  // namespace kyt::test
