#include "themes/gradient_draw_support.h"

namespace kyt::gradient_draw {

namespace {

// Calls Visit on every plain filler: the filler itself, or the items of a
// container, recursively.
template <typename F>
void ForEachPlainFiller(TKytFiller* aFiller, F&& Visit) {
  if (!aFiller) return;
  if (auto* c = dynamic_cast<TKytContainerFiller*>(aFiller)) {
    for (Integer i = 0; i < c->Count(); ++i) ForEachPlainFiller(c->Item(i), Visit);
    return;
  }
  Visit(*aFiller);
}

bool AllStopsTransparent(TKytFiller& f) {
  const Integer n = f.ColorCount();
  for (Integer i = 0; i < n; ++i)
    if (f.FixedAlpha(i) != 0) return false;
  return n > 0;
}

}  // namespace

TClipGuard::TClipGuard(HDC DC, const TRect* ClipRect) {
  if (!DC || !ClipRect) return;
  FDC = DC;
  FSaved = CreateRectRgn(0, 0, 0, 0);
  FHadRegion = GetClipRgn(DC, FSaved) == 1;
  IntersectClipRect(DC, ClipRect->Left, ClipRect->Top, ClipRect->Right, ClipRect->Bottom);
}

TClipGuard::~TClipGuard() {
  if (!FDC) return;
  SelectClipRgn(FDC, FHadRegion ? FSaved : nullptr);
  DeleteObject(FSaved);
}

TScratchBitmap::TScratchBitmap(HDC DC, const TRect& Area, TPixelFormat aPixelFormat) : FDC(DC), FArea(Area) {
  const Integer w = Area.Right - Area.Left, h = Area.Bottom - Area.Top;
  if (!DC || w <= 0 || h <= 0) return;
  FBitmap.SetPixelFormat(aPixelFormat);
  if (aPixelFormat == pf32bit) FBitmap.SetAlphaFormat(afDefined);
  FBitmap.SetSize(w, h);
  FMem = CreateCompatibleDC(DC);
  if (!FMem) return;
  FOld = SelectObject(FMem, FBitmap.Handle());
  BitBlt(FMem, 0, 0, w, h, DC, Area.Left, Area.Top, SRCCOPY);
}

TScratchBitmap::~TScratchBitmap() {
  if (!FMem) return;
  SelectObject(FMem, FOld);
  DeleteDC(FMem);
}

void TScratchBitmap::CopyBack() {
  if (FMem)
    BitBlt(FDC, FArea.Left, FArea.Top, FArea.Right - FArea.Left, FArea.Bottom - FArea.Top, FMem, 0, 0, SRCCOPY);
}

bool HasTransparentItem(TKytFiller* aFiller) {
  bool found = false;
  ForEachPlainFiller(aFiller, [&](TKytFiller& f) { found = found || AllStopsTransparent(f); });
  return found;
}

void MakeTransparentItemsOpaque(TKytFiller* aFiller) {
  ForEachPlainFiller(aFiller, [](TKytFiller& f) {
    if (!AllStopsTransparent(f)) return;
    for (Integer i = 0; i < f.ColorCount(); ++i) f.SetFixedAlpha(i, 255);
  });
}

}  // namespace kyt::gradient_draw
