#include "themes/gradient_draw_support.h"

#include <algorithm>

#include "fill/type_match.h"
#include "themes/gradient_renderer.h"

namespace kyt::gradient_draw {

namespace {

// Calls Visit on every plain filler: the filler itself, or the items of a
// container, recursively.
template <typename F>
void ForEachPlainFiller(TKytFiller* aFiller, F&& Visit) {
  if (!aFiller) return;
  if (auto* c = KytFastCast<TKytContainerFiller>(aFiller)) {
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

TScratchPool::TScratchPool() {
  for (TEntry* e : {&F24, &F32}) {
    e->Bitmap.SetPixelFormat(e == &F24 ? pf24bit : pf32bit);
    if (e == &F32) e->Bitmap.SetAlphaFormat(afDefined);
    e->DC = CreateCompatibleDC(nullptr);
    if (e->DC) e->Old = SelectObject(e->DC, e->Bitmap.Handle());
  }
}

TScratchPool::~TScratchPool() {
  for (TEntry* e : {&F24, &F32}) {
    if (!e->DC) continue;
    SelectObject(e->DC, e->Old);
    DeleteDC(e->DC);
  }
}

TBitmap* TScratchPool::Bitmap(TPixelFormat aPixelFormat, Integer w, Integer h, HDC& aDC) {
  TEntry& e = aPixelFormat == pf32bit ? F32 : F24;
  aDC = e.DC;
  if (!aDC) return nullptr;
  if (e.Bitmap.Width() < w || e.Bitmap.Height() < h)
    e.Bitmap.SetSize(std::max(w, e.Bitmap.Width()), std::max(h, e.Bitmap.Height()));
  return &e.Bitmap;
}

TScratchBitmap::TScratchBitmap(TScratchPool& Pool, HDC DC, const TRect& Area, TPixelFormat aPixelFormat)
    : FDC(DC), FArea(Area) {
  const Integer w = Area.Right - Area.Left, h = Area.Bottom - Area.Top;
  if (!DC || w <= 0 || h <= 0 || (aPixelFormat != pf24bit && aPixelFormat != pf32bit)) return;
  FBitmap = Pool.Bitmap(aPixelFormat, w, h, FMem);
  if (FBitmap) BitBlt(FMem, 0, 0, w, h, DC, Area.Left, Area.Top, SRCCOPY);
}

void TScratchBitmap::CopyBack() {
  if (FBitmap)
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

namespace kyt {

gradient_draw::TScratchPool& TKytBaseGradientThemeRenderer::DrawScratch() {
  if (!FDrawScratch) FDrawScratch = std::make_shared<gradient_draw::TScratchPool>();
  return *FDrawScratch;
}

}  // namespace kyt
