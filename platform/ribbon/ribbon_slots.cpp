#include "platform/ribbon/ribbon_slots.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kyt {

namespace {

// One run of destination columns that read the same source column, or
// (Copy) that read one source column each, from SrcOffset on.
struct TColumnRun {
  Integer SrcOffset;  // byte offset of the (first) source pixel in its row
  Integer Count;
  bool Copy;
};

inline void BlendPixel(Byte* out, const Byte* p) {
  const unsigned inv = 255 - p[3];
  out[0] = static_cast<Byte>(p[0] + (out[0] * inv + 127) / 255);
  out[1] = static_cast<Byte>(p[1] + (out[1] * inv + 127) / 255);
  out[2] = static_cast<Byte>(p[2] + (out[2] * inv + 127) / 255);
}

// True when the four pixels at p all have alpha 255.
inline bool FourOpaque(const Byte* p) {
  uint32_t w[4];
  std::memcpy(w, p, sizeof w);
  return ((w[0] & w[1] & w[2] & w[3]) >> 24) == 0xFF;
}

}  // namespace

void BlendScaled(TBitmap& Target, const TBitmap& Skin, const TRect& Src, const TRect& Dest, const TRect& Clip) {
  const Integer sw = Src.Width(), sh = Src.Height(), dw = Dest.Width(), dh = Dest.Height();
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  TSurfaceData& d = Target.Surface();
  const TSurfaceData& s = Skin.Surface();
  const Integer x0 = std::max({Dest.Left, Clip.Left, 0}), x1 = std::min({Dest.Right, Clip.Right, d.Width});
  const Integer y0 = std::max({Dest.Top, Clip.Top, 0}), y1 = std::min({Dest.Bottom, Clip.Bottom, d.Height});
  if (x0 >= x1 || y0 >= y1) return;
  if (Src.Left < 0 || Src.Top < 0 || Src.Right > s.Width || Src.Bottom > s.Height || s.BitsPerPixel != 32) return;
  // Destination columns grouped by the source column they read (pixel
  // centres): a stretched slot repeats a few source pixels over long runs.
  static thread_local std::vector<TColumnRun> runs;
  runs.clear();
  // Column x reads Src.Left + ((x - Dest.Left) * 2 + 1) * sw / (2 * dw):
  // the quotient and its remainder are carried from column to column, and
  // when stretched (a quotient step of 0) over the columns that share it.
  const int64_t den = 2 * static_cast<int64_t>(dw), step = 2 * static_cast<int64_t>(sw);
  const int64_t stepQ = step / den, stepR = step % den;
  int64_t num = (static_cast<int64_t>(x0 - Dest.Left) * 2 + 1) * sw;
  int64_t q = num / den, r = num % den;
  for (Integer x = x0; x < x1;) {
    const Integer off = (Src.Left + static_cast<Integer>(q)) * 4;
    // Columns from x on that read the same source column.
    Integer same = 1;
    if (stepQ == 0) same = static_cast<Integer>(std::min<int64_t>((den - r + stepR - 1) / stepR, x1 - x));
    x += same;
    q += stepQ * same;
    r += stepR * same;
    if (r >= den) {
      r -= den;
      ++q;
    }
    if (same > 1) {
      runs.push_back({off, same, false});
      continue;
    }
    if (!runs.empty() && !runs.back().Copy && runs.back().SrcOffset == off) {
      ++runs.back().Count;
      continue;
    }
    // Columns read one by one (a slot's corners, an image at its size)
    // make one copied run instead of a run each.
    if (!runs.empty() && runs.back().SrcOffset + runs.back().Count * 4 == off &&
        (runs.back().Copy || runs.back().Count == 1)) {
      runs.back().Copy = true;
      ++runs.back().Count;
      continue;
    }
    runs.push_back({off, 1, false});
  }
  const Integer bpp = d.BitsPerPixel / 8;
  Integer prevSrcRow = -1;
  bool prevOpaque = false;
  for (Integer y = y0; y < y1; ++y) {
    const Integer sy = Src.Top + ((y - Dest.Top) * 2 + 1) * sh / (2 * dh);
    Byte* out = d.Row(y) + static_cast<size_t>(x0) * bpp;
    // An opaque source row gives the same pixels whatever lies below: the
    // row before, read from the same source row, is copied.
    if (sy == prevSrcRow && prevOpaque) {
      std::memcpy(out, d.Row(y - 1) + static_cast<size_t>(x0) * bpp, static_cast<size_t>(x1 - x0) * bpp);
      continue;
    }
    const Byte* srow = s.Row(sy);
    bool opaque = true;
    for (const TColumnRun& run : runs) {
      const Byte* p = srow + run.SrcOffset;
      if (run.Copy) {
        // An opaque pixel is its four bytes, alpha 255 included: a stretch
        // of them is one copy at 32 bits.
        for (Integer k = 0; k < run.Count;) {
          if (p[3] != 255) {
            opaque = false;
            if (p[3] != 0) BlendPixel(out, p);
            ++k, p += 4, out += bpp;
            continue;
          }
          if (bpp != 4) {
            std::memcpy(out, p, 3);
            ++k, p += 4, out += bpp;
            continue;
          }
          Integer n = 1;
          while (k + n + 4 <= run.Count && FourOpaque(p + n * 4)) n += 4;
          while (k + n < run.Count && p[n * 4 + 3] == 255) ++n;
          std::memcpy(out, p, static_cast<size_t>(n) * 4);
          k += n, p += n * 4, out += n * 4;
        }
        continue;
      }
      const unsigned a = p[3];
      if (a == 255) {
        if (bpp == 4) {
          const uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                             (static_cast<uint32_t>(p[2]) << 16) | 0xFF000000u;
          uint32_t* o = reinterpret_cast<uint32_t*>(out);
          std::fill(o, o + run.Count, v);
        } else {
          for (Integer k = 0; k < run.Count; ++k) std::memcpy(out + k * bpp, p, 3);
        }
      } else {
        opaque = false;
        if (a != 0)
          for (Integer k = 0; k < run.Count; ++k) BlendPixel(out + k * bpp, p);
      }
      out += static_cast<size_t>(run.Count) * bpp;
    }
    prevSrcRow = sy;
    prevOpaque = opaque;
  }
}

void PaintRibbonSlot(TBitmap& Target, const TBitmap& Skin, TRibbonSlotId Id, const TRect& Dest, const TRect& Clip) {
  const TRibbonSlot& slot = RibbonSlot(Id);
  const TRect& s = slot.Rect;
  switch (slot.Stretch) {
    case ssCopy: {
      const Integer x = Dest.Left + (Dest.Width() - s.Width()) / 2, y = Dest.Top + (Dest.Height() - s.Height()) / 2;
      BlendScaled(Target, Skin, s, {x, y, x + s.Width(), y + s.Height()}, Clip);
      return;
    }
    case ssStretch:
      BlendScaled(Target, Skin, s, Dest, Clip);
      return;
    case ssStrips: {
      const Integer m = std::min(slot.Margin, Dest.Width() / 2);
      BlendScaled(Target, Skin, {s.Left, s.Top, s.Left + m, s.Bottom},
                  {Dest.Left, Dest.Top, Dest.Left + m, Dest.Bottom}, Clip);
      BlendScaled(Target, Skin, {s.Left + slot.Margin, s.Top, s.Right - slot.Margin, s.Bottom},
                  {Dest.Left + m, Dest.Top, Dest.Right - m, Dest.Bottom}, Clip);
      BlendScaled(Target, Skin, {s.Right - m, s.Top, s.Right, s.Bottom},
                  {Dest.Right - m, Dest.Top, Dest.Right, Dest.Bottom}, Clip);
      return;
    }
    case ssNineGrid: {
      const Integer mx = std::min(slot.Margin, Dest.Width() / 2), my = std::min(slot.Margin, Dest.Height() / 2);
      const Integer sx[4] = {s.Left, s.Left + mx, s.Right - mx, s.Right};
      const Integer sy[4] = {s.Top, s.Top + my, s.Bottom - my, s.Bottom};
      const Integer dx[4] = {Dest.Left, Dest.Left + mx, Dest.Right - mx, Dest.Right};
      const Integer dy[4] = {Dest.Top, Dest.Top + my, Dest.Bottom - my, Dest.Bottom};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
          BlendScaled(Target, Skin, {sx[i], sy[j], sx[i + 1], sy[j + 1]}, {dx[i], dy[j], dx[i + 1], dy[j + 1]}, Clip);
      return;
    }
  }
}

bool RibbonSlotHides(const TBitmap& Skin, TRibbonSlotId Id, const TRect& Dest, const TRect& Area) {
  const TRibbonSlot& slot = RibbonSlot(Id);
  const TRect& r = slot.Rect;
  const TSurfaceData& s = Skin.Surface();
  if (slot.Stretch == ssCopy || Area.Left < Dest.Left || Area.Top < Dest.Top || Area.Right > Dest.Right ||
      Area.Bottom > Dest.Bottom || Dest.Width() <= 0 || Dest.Height() <= 0)
    return false;
  // The middle piece of strips and nine-grids is drawn only when the slot
  // has one.
  if ((slot.Stretch == ssStrips || slot.Stretch == ssNineGrid) && r.Width() <= 2 * slot.Margin) return false;
  if (slot.Stretch == ssNineGrid && r.Height() <= 2 * slot.Margin) return false;
  if (r.Left < 0 || r.Top < 0 || r.Right > s.Width || r.Bottom > s.Height || s.BitsPerPixel != 32 || r.Width() <= 0 ||
      r.Height() <= 0)
    return false;
  for (Integer y = r.Top; y < r.Bottom; ++y) {
    const Byte* p = s.Row(y) + static_cast<size_t>(r.Left) * 4 + 3;
    for (Integer x = r.Left; x < r.Right; ++x, p += 4)
      if (*p != 255) return false;
  }
  return true;
}

void FillOpaque(TBitmap& Target, const TRect& R, TColor Color) {
  TSurfaceData& d = Target.Surface();
  const COLORREF c = ColorToRGB(Color);
  const Integer x0 = std::max(R.Left, 0), x1 = std::min(R.Right, d.Width);
  const Integer y0 = std::max(R.Top, 0), y1 = std::min(R.Bottom, d.Height);
  if (x0 >= x1 || y0 >= y1) return;
  const Integer bpp = d.BitsPerPixel / 8;
  const uint32_t v = GetBValue(c) | (GetGValue(c) << 8) | (static_cast<uint32_t>(GetRValue(c)) << 16) | 0xFF000000u;
  for (Integer y = y0; y < y1; ++y) {
    Byte* out = d.Row(y) + static_cast<size_t>(x0) * bpp;
    if (bpp == 4) {
      uint32_t* o = reinterpret_cast<uint32_t*>(out);
      std::fill(o, o + (x1 - x0), v);
    } else {
      for (Integer x = x0; x < x1; ++x, out += bpp) std::memcpy(out, &v, 3);
    }
  }
}

}  // namespace kyt
