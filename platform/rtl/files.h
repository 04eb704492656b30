// Files and folders: the temporary folder, existence tests, deletion,
// folder creation and path pieces, with the platform's names. Paths are
// wide strings; '/' separates folders on this platform.
#pragma once

#include "platform/rtl/types.h"

namespace kyt {

constexpr char16_t PathDelim = u'/';

// The temporary folder with a trailing delimiter ($TMPDIR or /tmp).
TKytString GetTempPath();
bool FileExists(const TKytString& fileName);
bool DirectoryExists(const TKytString& dir);
bool DeleteFile(const TKytString& fileName);
bool RemoveDir(const TKytString& dir);
// Creates dir and every missing parent; true when it exists afterwards.
bool ForceDirectories(const TKytString& dir);
Int64 FileSizeOf(const TKytString& fileName);  // -1 when missing

// The full path of the running program's executable (empty when the
// system cannot tell), and the folder holding it with a trailing delimiter.
TKytString ExecutableFileName();
TKytString ExecutableDirectory();

TKytString ExtractFilePath(const TKytString& fileName);  // with trailing delimiter
TKytString ExtractFileName(const TKytString& fileName);
TKytString ExtractFileExt(const TKytString& fileName);   // with the dot
TKytString ChangeFileExt(const TKytString& fileName, const TKytString& ext);
TKytString IncludeTrailingPathDelimiter(const TKytString& dir);
TKytString ExcludeTrailingPathDelimiter(const TKytString& dir);

}  // namespace kyt
