// Files created below a folder without following symbolic links: the
// folder is opened once and every step below it is opened or created
// relative to it, refusing a link (or anything that is not a folder) where a
// folder is needed. A file is written to a fresh temporary name in its
// folder and renamed over its final name only when it is complete, so that
// a failed write leaves an earlier file of that name as it was.
//
// Names are UTF-8, the file system's own; each step is one name without
// '/'. Failures answer false (or -1) with errno set.
#pragma once

#include <string>

#include "platform/rtl/types.h"

namespace kyt {

// A folder handle, -1 when none. Closes itself.
class TSafeDir {
 public:
  TSafeDir() = default;
  explicit TSafeDir(int aFd) : FFd(aFd) {}
  TSafeDir(TSafeDir&& o) noexcept : FFd(o.FFd) { o.FFd = -1; }
  TSafeDir& operator=(TSafeDir&& o) noexcept;
  TSafeDir(const TSafeDir&) = delete;
  TSafeDir& operator=(const TSafeDir&) = delete;
  ~TSafeDir();

  int Fd() const { return FFd; }
  bool IsOpen() const { return FFd >= 0; }

  // Opens a folder by its path (links in the path itself are followed: it
  // is the caller's own).
  static TSafeDir Open(const std::string& aPath);
  // Opens (with aCreate, first creates) the folder aName below this one; a
  // link, a file or anything else in its place fails (ELOOP, ENOTDIR).
  TSafeDir Step(const std::string& aName, bool aCreate) const;

  // What stands at aName below this folder, links not followed.
  enum class TKind { None, File, Folder, Other };
  TKind KindOf(const std::string& aName) const;

  // Creates a new file with a fresh name made from aName in this folder
  // (never following a link); answers its handle and its name, or -1.
  NativeInt CreateTemp(const std::string& aName, std::string& aTempName) const;
  // Renames aFrom over aTo within this folder (a link at aTo is replaced,
  // not followed).
  bool Replace(const std::string& aFrom, const std::string& aTo) const;
  // Removes the file aName of this folder.
  bool Remove(const std::string& aName) const;

 private:
  int FFd = -1;
};

// Creates a fresh folder only the current user can enter, inside aParent;
// answers its path (without a trailing '/'), or an empty text.
std::string MakePrivateFolder(const std::string& aParent, const std::string& aPrefix);
// Removes a folder and everything below it, never following a link (a link
// is removed itself). True when nothing is left.
bool RemoveFolderTree(const std::string& aPath);

}  // namespace kyt
