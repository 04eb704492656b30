/*
 * Answers module and entry-point lookups from a fixed table of functions linked into the program,
 * without reading a library from disk. A successful load adds to one shared count, and lookups and
 * releases work only while it is above zero, so loads and FreeLibrary calls must be paired.
 */
#include "platform/cab/modules.h"

#include <cstring>

#include "platform/cab/fdi.h"
#include "platform/rtl/strings.h"

namespace kyt {

namespace {

struct Export {
  const char* Name;
  FARPROC Proc;
};

const Export kCabinetExports[] = {
    {"FDICreate", reinterpret_cast<FARPROC>(&FDICreate)},
    {"FDICopy", reinterpret_cast<FARPROC>(&FDICopy)},
    {"FDIDestroy", reinterpret_cast<FARPROC>(&FDIDestroy)},
    {"FDIIsCabinet", reinterpret_cast<FARPROC>(&FDIIsCabinet)},
};

constexpr HMODULE kCabinetModule = 0xCAB1;
int gCabinetRefs = 0;

bool IsCabinetLibrary(const TKytString& fileName) {
  // A path before the name is allowed, as in "C:\Windows\System32\Cabinet.dll".
  size_t p = fileName.find_last_of(u"/\\");
  TKytString name = p == TKytString::npos ? fileName : fileName.substr(p + 1);
  return SameText(name, u"Cabinet.dll") || SameText(name, u"Cabinet");
}

}  // namespace

HMODULE SafeLoadLibrary(const TKytString& FileName, Cardinal /*ErrorMode*/) {
  if (!IsCabinetLibrary(FileName)) return 0;
  ++gCabinetRefs;
  return kCabinetModule;
}

FARPROC GetProcAddress(HMODULE Module, const char* ProcName) {
  // Loads share one handle value, so after the last release a kept handle finds nothing, though
  // addresses fetched earlier still point at linked-in code.
  if (Module != kCabinetModule || gCabinetRefs == 0 || !ProcName) return nullptr;
  for (const Export& e : kCabinetExports)
    if (std::strcmp(e.Name, ProcName) == 0) return e.Proc;
  return nullptr;
}

bool FreeLibrary(HMODULE Module) {
  if (Module != kCabinetModule || gCabinetRefs == 0) return false;
  --gCabinetRefs;
  return true;
}

}  // namespace kyt
