// A small file system of a test's own: a tmpfs of a few kilobytes mounted
// on a fresh folder, in a mount namespace of the test process when the
// system allows one (so nothing stays mounted if the test dies). Mounting
// needs the right to mount; without it Mounted() is false and Why() says so,
// for the test to skip.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace kyt::test {

class TSmallTmpfs {
 public:
  explicit TSmallTmpfs(size_t aBytes) {
    char tmpl[] = "/tmp/kyt-tmpfs-XXXXXX";
    if (!::mkdtemp(tmpl)) {
      FWhy = std::string("no temporary folder: ") + std::strerror(errno);
      return;
    }
    FDir = tmpl;
    static const bool ownNamespace =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    (void)ownNamespace;
    const std::string options = "size=" + std::to_string(aBytes) + ",mode=0755";
    if (::mount("tmpfs", FDir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      FWhy = std::string("mounting a tmpfs needs the right to mount (CAP_SYS_ADMIN): ") + std::strerror(errno);
      return;
    }
    FMounted = true;
  }
  ~TSmallTmpfs() {
    if (FMounted) ::umount2(FDir.c_str(), MNT_DETACH);
    if (!FDir.empty()) ::rmdir(FDir.c_str());
  }
  TSmallTmpfs(const TSmallTmpfs&) = delete;
  TSmallTmpfs& operator=(const TSmallTmpfs&) = delete;

  bool Mounted() const { return FMounted; }
  const std::string& Why() const { return FWhy; }
  std::string Path(const std::string& aName) const { return FDir + "/" + aName; }
  const std::string& Dir() const { return FDir; }

  // Takes what space is left with a file of its own, so that the next
  // write of any size fails with ENOSPC.
  void Fill() const {
    std::FILE* f = std::fopen(Path(".filler").c_str(), "wb");
    if (!f) return;
    static const char block[512] = {};
    while (std::fwrite(block, 1, sizeof block, f) == sizeof block && std::fflush(f) == 0) {
    }
    std::clearerr(f);
    while (std::fwrite(block, 1, 1, f) == 1 && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }

 private:
  std::string FDir;
  std::string FWhy;
  bool FMounted = false;
};

}  // namespace kyt::test
