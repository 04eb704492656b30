// Logical palettes: a list of colors behind an HPALETTE handle. Nothing on
// this platform draws through palettes; they are kept so that code which
// builds one (the classic gradient's palette) can create, query and delete
// it like any other graphics object.
#pragma once

#include <vector>

#include "platform/gdi/gdiobj.h"
#include "platform/rtl/types.h"

namespace kyt {

struct HPALETTE__;
using HPALETTE = HPALETTE__*;

enum : DWORD { OBJ_PAL = 5 };
// Palette entry flags.
enum : Byte { PC_RESERVED = 1, PC_EXPLICIT = 2, PC_NOCOLLAPSE = 4 };

struct PALETTEENTRY {
  Byte peRed = 0;
  Byte peGreen = 0;
  Byte peBlue = 0;
  Byte peFlags = 0;
};

// A logical palette description; its entry count is the size of
// palPalEntry.
struct LOGPALETTE {
  Word palVersion = 0x300;
  std::vector<PALETTEENTRY> palPalEntry;
};

// 0 for nil, a version other than 0x300, or no entries. DeleteObject frees it.
HPALETTE CreatePalette(const LOGPALETTE* lp);
// Copies up to count entries from start into entries; answers how many were
// copied (the palette's size when entries is nil), 0 for an invalid handle.
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries);

}  // namespace kyt
