// What a figure drawing needs before it starts: a usable filler and bitmap,
// and the pixels it walks. Internal to the fill engine.
#pragma once

#include "fill/fillers.h"
#include "platform/gdi/bitmap.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/types.h"

namespace kyt::fill_detail {

// The include rectangle clipped to the bitmap, inclusive on all sides.
struct TDrawArea {
  Integer x0, x1, y0, y1;
  bool Empty() const { return x0 > x1 || y0 > y1; }
  Integer Width() const { return x1 - x0 + 1; }
};

inline TDrawArea ClipToBitmap(const TRect& R, const TBitmap& bmp) {
  return {Max(R.Left, 0), Min(R.Right, bmp.Width() - 1), Max(R.Top, 0), Min(R.Bottom, bmp.Height() - 1)};
}

// A figure draws only with a filler that has its four channels (a bare
// container filler has none) and into a bitmap of the depth the drawing
// writes; anything else is left alone.
inline bool CanDraw(TKytFiller* f, TBitmap* bmp, Integer bitsPerPixel) {
  return f && f->RedChannel() && f->GreenChannel() && f->BlueChannel() && f->AlphaChannel() && bmp &&
         !bmp->Empty() && bmp->Surface().BitsPerPixel == bitsPerPixel;
}

}  // namespace kyt::fill_detail
