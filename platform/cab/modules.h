// The operating system's module loader. Modules are looked up by file name
// (without case) and export entry points by name. This platform's only
// loadable module is the cabinet library "Cabinet.dll", which exports the
// decompression entry points FDICreate, FDICopy, FDIDestroy and
// FDIIsCabinet; it has no compression entry points.
#pragma once

#include "platform/rtl/types.h"

namespace kyt {

// A loaded module; 0 means none.
using HMODULE = NativeUInt;
// An entry point, to be cast to its real type.
using FARPROC = void (*)();

// Error modes accepted by SafeLoadLibrary (no message box is ever shown on
// this platform).
enum : Cardinal {
  SEM_FAILCRITICALERRORS = 0x0001,
  SEM_NOOPENFILEERRORBOX = 0x8000,
};

// Loads a module, counting references; 0 when no module has that name.
HMODULE SafeLoadLibrary(const TKytString& FileName, Cardinal ErrorMode = SEM_NOOPENFILEERRORBOX);
// The entry point, or nullptr when the module has none of that name.
FARPROC GetProcAddress(HMODULE Module, const char* ProcName);
// Drops one reference; false for a module that is not loaded.
bool FreeLibrary(HMODULE Module);

}  // namespace kyt
