/*
 * Provides off-screen bitmaps for drawing and handles fills whose stops are all transparent. The
 * pool keeps one 24-bit and one 32-bit bitmap, each selected into its own memory device context. A
 * scratch bitmap borrows one, copies the target's pixels in, and puts them back only when CopyBack
 * is called. Borrowers of the same format share the same pixels, so one must finish before the
 * next starts.
 */
#include "themes/gradient_draw_support.h"

#include <algorithm>

#include "fill/type_match.h"
#include "themes/gradient_renderer.h"

namespace kyt::gradient_draw {

namespace {

// Calls Visit on every plain filler: the filler itself, or the items of a
// container, recursively.
template <typename F>
void ForEachPlainFiller(TKytFiller* aFiller, F&& aVisit) {
  if (!aFiller) return;
  if (auto* c = KytFastCast<TKytContainerFiller>(aFiller)) {
    for (Integer i = 0; i < c->Count(); ++i) ForEachPlainFiller(c->Item(i), aVisit);
    return;
  }
  aVisit(*aFiller);
}

bool AllStopsTransparent(TKytFiller& aF) {
  const Integer n = aF.ColorCount();
  for (Integer i = 0; i < n; ++i)
    if (aF.FixedAlpha(i) != 0) return false;
  // A filler without stops does not count as transparent.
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
    // A selected bitmap cannot be deleted, so the old object goes back before the bitmap members
    // are destroyed.
    SelectObject(e->DC, e->Old);
    DeleteDC(e->DC);
  }
}

TBitmap* TScratchPool::Bitmap(TPixelFormat aPixelFormat, Integer aW, Integer aH, HDC& aDC) {
  TEntry& e = aPixelFormat == pf32bit ? F32 : F24;
  aDC = e.DC;
  if (!aDC) return nullptr;
  // Each side grows separately and never shrinks: 100 x 20, then 50 x 40, gives 100 x 40.
  if (e.Bitmap.Width() < aW || e.Bitmap.Height() < aH)
    e.Bitmap.SetSize(std::max(aW, e.Bitmap.Width()), std::max(aH, e.Bitmap.Height()));
  return &e.Bitmap;
}

TScratchBitmap::TScratchBitmap(TScratchPool& aPool, HDC DC, const TRect& aArea, TPixelFormat aPixelFormat)
    : FDC(DC), FArea(aArea) {
  const Integer w = aArea.Right - aArea.Left, h = aArea.Bottom - aArea.Top;
  // On these inputs FBitmap stays null, so Ok answers false and CopyBack does nothing.
  if (!DC || w <= 0 || h <= 0 || (aPixelFormat != pf24bit && aPixelFormat != pf32bit)) return;
  FBitmap = aPool.Bitmap(aPixelFormat, w, h, FMem);
  if (FBitmap) BitBlt(FMem, 0, 0, w, h, DC, aArea.Left, aArea.Top, SRCCOPY);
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
