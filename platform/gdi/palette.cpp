/*
 * Keeps palettes as objects in the shared handle table, holding their own copy of the entries.
 */
#include "platform/gdi/palette.h"

#include <memory>

namespace kyt {

namespace {

class TGdiPalette : public TGdiObject {
 public:
  TGdiPalette() : TGdiObject(OBJ_PAL) {}
  std::vector<PALETTEENTRY> Entries;
};

}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* lp) {
  if (!lp || lp->palVersion != 0x300 || lp->palPalEntry.empty()) return nullptr;
  auto pal = std::make_shared<TGdiPalette>();
  pal->Entries = lp->palPalEntry;
  return static_cast<HPALETTE>(gdi_detail::RegisterObject(pal));
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries) {
  auto p = gdi_detail::Lookup<TGdiPalette>(pal);
  if (!p) return 0;
  const UINT size = static_cast<UINT>(p->Entries.size());
  // Without a buffer, start and count are ignored.
  if (!entries) return size;
  UINT n = 0;
  // Copying stops at the palette's end: with 4 entries, start 2 and count 5 copy two, and start 4
  // copies none.
  for (UINT i = start; i < size && n < count; ++i, ++n) entries[n] = p->Entries[i];
  return n;
}

}  // namespace kyt
