/*
 * Cuts source bitmaps into cells of one fixed size, keeps each cell as its own bitmap and draws
 * cells by index. Both ways of adding go through AddImpl, which calls Slice once per column, while
 * Replace calls Slice for the first column only. Edits that take effect end in OnChange; calls
 * refused for a bad index or a missing image do not raise it.
 */
#include "platform/gdi/imagelist.h"

#include <algorithm>

namespace kyt {

// Sides are at least 1, which keeps the division by FWidth in AddImpl defined.
TImageList::TImageList(Integer width, Integer height) : FWidth(std::max(width, 1)), FHeight(std::max(height, 1)) {}
TImageList::~TImageList() = default;

void TImageList::Changed() {
  if (OnChange) OnChange(this);
}

void TImageList::SetSize(Integer width, Integer height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == FWidth && height == FHeight) return;
  FWidth = width;
  FHeight = height;
  FImages.clear();
  Changed();
}

std::unique_ptr<TBitmap> TImageList::Slice(const TBitmap* Image, const TBitmap* Mask, Integer Column, bool UseKey,
                                           COLORREF Key) const {
  auto b = std::make_unique<TBitmap>(FWidth, FHeight, pf32bit);
  b->SetAlphaFormat(afDefined);
  const TSurfaceData& s = Image->Surface();
  bool hasAlpha = Image->PixelFormat() == pf32bit && Image->AlphaFormat() != afIgnored;
  bool premult = Image->AlphaFormat() == afPremultiplied;
  TSurfaceData& d = b->Surface();
  for (Integer y = 0; y < FHeight; ++y)
    for (Integer x = 0; x < FWidth; ++x) {
      Integer sx = Column * FWidth + x;
      if (sx >= s.Width || y >= s.Height) continue;  // stays transparent
      COLORREF c = s.GetColor(sx, y);
      Byte a = hasAlpha ? s.GetAlpha(sx, y) : 255;
      // Stored cells hold straight alpha, so premultiplied colors are divided back, with a / 2
      // added for rounding: value 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 would
      // divide by zero and 255 changes nothing, so both are skipped.
      if (premult && a != 0 && a != 255) {
        auto un = [a](Byte v) { return static_cast<Byte>(std::min(255, (v * 255 + a / 2) / a)); };
        c = RGB(un(GetRValue(c)), un(GetGValue(c)), un(GetBValue(c)));
      }
      if (UseKey && c == Key) a = 0;
      // The mask is read at the same column offset as the image; pixels beyond a smaller mask keep
      // their alpha.
      if (Mask && sx < Mask->Width() && y < Mask->Height() && Mask->Surface().GetColor(sx, y) == 0xFFFFFF) a = 0;
      d.SetColor(x, y, c, a);
    }
  return b;
}

Integer TImageList::AddImpl(const TBitmap* Image, const TBitmap* Mask, bool UseKey, COLORREF Key) {
  if (!Image || Image->Empty()) return -1;
  Integer first = Count();
  // With 16-pixel cells, a 40-pixel image gives 40 / 16 = 2 cells and its last 8 columns are
  // dropped, while a 10-pixel image still gives one.
  Integer columns = std::max(1, Image->Width() / FWidth);
  for (Integer c = 0; c < columns; ++c) FImages.push_back(Slice(Image, Mask, c, UseKey, Key));
  Changed();
  return first;
}

Integer TImageList::Add(const TBitmap* Image, const TBitmap* Mask) { return AddImpl(Image, Mask, false, 0); }

Integer TImageList::AddMasked(const TBitmap* Image, TColor MaskColor) {
  return AddImpl(Image, nullptr, true, static_cast<COLORREF>(ColorToRGB(MaskColor)));
}

void TImageList::Replace(Integer Index, const TBitmap* Image, const TBitmap* Mask) {
  if (Index < 0 || Index >= Count() || !Image) return;
  FImages[static_cast<size_t>(Index)] = Slice(Image, Mask, 0, false, 0);
  Changed();
}

void TImageList::Delete(Integer Index) {
  if (Index < 0 || Index >= Count()) return;
  FImages.erase(FImages.begin() + Index);
  Changed();
}

void TImageList::Clear() {
  if (FImages.empty()) return;
  FImages.clear();
  Changed();
}

bool TImageList::GetBitmap(Integer Index, TBitmap* Image) const {
  if (!Image || Index < 0 || Index >= Count()) return false;
  Image->Assign(*FImages[static_cast<size_t>(Index)]);
  return true;
}

void TImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled) const {
  if (!Canvas || Index < 0 || Index >= Count()) return;
  TBitmap* img = FImages[static_cast<size_t>(Index)].get();
  if (Enabled) {
    Canvas->Draw(X, Y, img);
    return;
  }
  // Disabled: the image's gray value, lightened toward the button face, at
  // half its alpha.
  TBitmap gray;
  // Works on a copy, so the stored cell keeps its colors.
  gray.Assign(*img);
  TSurfaceData& s = gray.Surface();
  for (Integer y = 0; y < s.Height; ++y)
    for (Integer x = 0; x < s.Width; ++x) {
      COLORREF c = s.GetColor(x, y);
      // The weights add up to 256, so the shift keeps the result within 0..255. Pure red gives 255
      // * 77 >> 8 = 76, which the next step lightens to (76 + 510) / 3 = 195.
      Integer l = (GetRValue(c) * 77 + GetGValue(c) * 151 + GetBValue(c) * 28) >> 8;
      Byte v = static_cast<Byte>((l + 2 * 255) / 3);
      s.SetColor(x, y, RGB(v, v, v), static_cast<Byte>(s.GetAlpha(x, y) / 2));
    }
  Canvas->Draw(X, Y, &gray);
}

}  // namespace kyt
