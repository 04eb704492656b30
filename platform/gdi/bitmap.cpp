/*
 * Keeps bitmap pixels at 1, 24 or 32 bits and makes them reachable both directly and through
 * GDI-style handles. A TBitmap holds its TGdiBitmap together with a handle registered for that
 * same object; changes of size, depth or content replace the Surface inside it, so the handle and
 * the canvas built on it stay valid. Drawing goes through a memory device context with the bitmap
 * selected, which must be released before the handle is deleted.
 */
#include "platform/gdi/bitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/canvas.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/png.h"
#include "platform/rtl/exceptions.h"

namespace kyt {

// Rows are padded to whole 32-bit units: 3 pixels of 24 bits make 72 bits, so 3 units or 12 bytes.
// The product is taken in 64 bits so that a wide row does not overflow it.
Integer StrideFor(Integer width, Integer bpp) {
  Int64 bits = static_cast<Int64>(width) * bpp;
  return static_cast<Integer>(((bits + 31) / 32) * 4);
}

Integer BitsPerPixelOf(TPixelFormat pf) {
  switch (pf) {
    case pf1bit: return 1;
    case pf24bit: return 24;
    default: return 32;
  }
}

namespace {
// Formats this platform does not store are kept as 24-bit bitmaps.
TPixelFormat Supported(TPixelFormat pf) {
  switch (pf) {
    case pfDevice:
    case pf1bit:
    case pf24bit:
    case pf32bit: return pf;
    default: return pf24bit;
  }
}

}  // namespace

// Builds the new surface beside the old one and moves it in at the end, so the old pixels stay
// readable during the copy. Negative sizes count as 0, and pointers into the old Bits must not be
// used afterwards.
void TSurfaceData::Resize(Integer w, Integer h, Integer bpp) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (w == Width && h == Height && bpp == BitsPerPixel) return;
  TSurfaceData n;
  n.Width = w;
  n.Height = h;
  n.BitsPerPixel = bpp;
  n.Stride = StrideFor(w, bpp);
  n.Bits.assign(static_cast<size_t>(n.Stride) * h, 0);
  Integer cw = std::min(w, Width), ch = std::min(h, Height);
  // At 1 bit, bpp / 8 would be 0, so such rows, like changes of depth, are copied pixel by pixel.
  if (bpp == BitsPerPixel && bpp != 1) {
    for (Integer y = 0; y < ch; ++y) std::memcpy(n.Row(y), Row(y), static_cast<size_t>(cw) * (bpp / 8));
  } else {
    for (Integer y = 0; y < ch; ++y)
      for (Integer x = 0; x < cw; ++x) n.SetColor(x, y, GetColor(x, y), GetAlpha(x, y));
  }
  // Pixels that come from nowhere: a wider row's right part and new rows.
  // 32-bit pixels are transparent black, which the zeroed rows are already;
  // 24-bit ones white, every byte 0xFF.
  if ((cw < w || ch < h) && bpp != 32) {
    TSurfaceData& t = n;
    for (Integer y = 0; y < h; ++y) {
      // Going from 2x2 to 3x3, rows 0 and 1 are filled from x 2 and row 2 from x 0.
      Integer x0 = y < ch ? cw : 0;
      if (bpp == 24) {
        std::memset(t.Row(y) + static_cast<size_t>(x0) * 3, 0xFF, static_cast<size_t>(w - x0) * 3);
        continue;
      }
      for (Integer x = x0; x < w; ++x) t.SetColor(x, y, 0xFFFFFF);
    }
  }
  *this = std::move(n);
}

COLORREF TSurfaceData::GetColor(Integer x, Integer y) const {
  const Byte* row = Row(y);
  switch (BitsPerPixel) {
    // The leftmost pixel is the highest bit: x 10 lies in byte 1 under mask 0x20.
    case 1: return (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0;
    case 24: {
      const Byte* p = row + x * 3;
      return RGB(p[2], p[1], p[0]);
    }
    default: {
      const Byte* p = row + x * 4;
      return RGB(p[2], p[1], p[0]);
    }
  }
}

Byte TSurfaceData::GetAlpha(Integer x, Integer y) const {
  if (BitsPerPixel != 32) return 255;
  return Row(y)[x * 4 + 3];
}

void TSurfaceData::SetColor(Integer x, Integer y, COLORREF c, Byte alpha) {
  Byte* row = Row(y);
  switch (BitsPerPixel) {
    case 1: {
      // A pixel is white when the color is nearer to white than to black.
      unsigned sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
      Byte mask = static_cast<Byte>(0x80 >> (x & 7));
      // Gray 128 sums to 384 and turns white; gray 127 sums to 381 and turns black.
      if (sum >= 384)
        row[x >> 3] |= mask;
      else
        row[x >> 3] &= static_cast<Byte>(~mask);
      break;
    }
    case 24: {
      Byte* p = row + x * 3;
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
      break;
    }
    default: {
      Byte* p = row + x * 4;
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
      p[3] = alpha;
    }
  }
}

HBITMAP CreateBitmap(Integer width, Integer height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || width < 0 || height < 0) return nullptr;
  if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) return nullptr;
  auto b = std::make_shared<TGdiBitmap>();
  b->Surface.Resize(width, height, static_cast<Integer>(bitsPerPixel));
  // The whole buffer is copied, so bits must hold rows padded as StrideFor does: 3x2 at 24 bits
  // reads 24 bytes. Without bits, the fill from Resize stays.
  if (bits && !b->Surface.Bits.empty()) std::memcpy(b->Surface.Bits.data(), bits, b->Surface.Bits.size());
  return static_cast<HBITMAP>(gdi_detail::RegisterObject(b));
}

HBITMAP CreateCompatibleBitmap(HDC, Integer width, Integer height) {
  return CreateBitmap(width, height, 1, 32, nullptr);
}

// TBitmap ------------------------------------------------------------------

TBitmap::TBitmap() : FBitmap(std::make_shared<TGdiBitmap>()) {
  FBitmap->Surface.Resize(0, 0, 32);
  FHandle = static_cast<HBITMAP>(gdi_detail::RegisterObject(FBitmap));
}

TBitmap::TBitmap(Integer width, Integer height, TPixelFormat pf) : TBitmap() {
  // The format comes first so that SetSize fills new pixels for the final depth; a 24-bit bitmap
  // starts white.
  SetPixelFormat(pf);
  SetSize(width, height);
}

namespace {
// The canvas of a bitmap: a memory device context holding the bitmap.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(HBITMAP bmp) : FBitmap(bmp) {}
  ~TBitmapCanvas() override {
    HDC dc = HandleAllocated() ? Handle() : nullptr;
    DeselectObjects();
    if (dc) {
      // Puts the former object back so that the bitmap is no longer selected when the device
      // context is deleted. The handle is cleared in between so that the canvas does not keep a
      // deleted one.
      SelectObject(dc, FOld);
      SetHandle(nullptr);
      DeleteDC(dc);
    }
  }

 protected:
  void CreateHandle() override {
    HDC dc = CreateCompatibleDC(nullptr);
    FOld = SelectObject(dc, FBitmap);
    SetHandle(dc);
  }

 private:
  HBITMAP FBitmap;
  HGDIOBJ FOld = nullptr;
};
}  // namespace

TBitmap::~TBitmap() {
  // The canvas may have the bitmap selected in its device context, so it goes before the bitmap's
  // handle.
  FCanvas.reset();
  if (FHandle) DeleteObject(FHandle);
}

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(FHandle);
  return FCanvas.get();
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Dest) {
  if (!ACanvas || Empty()) return;
  HDC dst = ACanvas->Handle();
  HDC src = Canvas()->Handle();
  Integer w = Width(), h = Height();
  // Alpha takes precedence over the transparent color. pfDevice is also stored in 32 bits but is
  // not blended.
  if (FPixelFormat == pf32bit && FAlphaFormat != afIgnored) {
    BLENDFUNCTION bf;
    bf.AlphaFormat = AC_SRC_ALPHA;
    if (FAlphaFormat == afPremultiplied) {
      AlphaBlend(dst, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, 0, 0, w, h, bf);
    } else {
      // Straight alpha: compose from a premultiplied copy.
      TBitmap pre;
      // Assign brings over the alpha format, so the next call sees straight alpha and multiplies
      // the copy, while this bitmap keeps its own pixels.
      pre.Assign(*this);
      pre.SetAlphaFormat(afPremultiplied);
      AlphaBlend(dst, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), pre.Canvas()->Handle(), 0, 0, w, h, bf);
    }
  } else if (Transparent()) {
    TransparentBlt(dst, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, 0, 0, w, h,
                   static_cast<UINT>(ColorToRGB(TransparentColor())));
  } else {
    StretchBlt(dst, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, 0, 0, w, h, ACanvas->CopyMode());
  }
}

Integer TBitmap::Width() const { return FBitmap->Surface.Width; }
Integer TBitmap::Height() const { return FBitmap->Surface.Height; }
void TBitmap::SetWidth(Integer w) { SetSize(w, Height()); }
void TBitmap::SetHeight(Integer h) { SetSize(Width(), h); }

void TBitmap::SetSize(Integer w, Integer h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (w == Width() && h == Height()) return;
  FBitmap->Surface.Resize(w, h, BitsPerPixelOf(FPixelFormat));
  Changed();
}

bool TBitmap::Empty() const { return Width() == 0 || Height() == 0; }

void TBitmap::SetPixelFormat(TPixelFormat pf) {
  pf = Supported(pf);
  if (pf == FPixelFormat) return;
  Integer oldBpp = BitsPerPixelOf(FPixelFormat);
  FPixelFormat = pf;
  TSurfaceData& s = FBitmap->Surface;
  Integer bpp = BitsPerPixelOf(pf);
  // Between pfDevice and pf32bit only the label changes, since both are stored in 32 bits.
  if (bpp != oldBpp) {
    // Same size at a new depth: Resize converts every pixel; pixels gaining
    // an alpha byte become opaque.
    TSurfaceData n;
    n.Resize(s.Width, s.Height, bpp);
    for (Integer y = 0; y < s.Height; ++y)
      for (Integer x = 0; x < s.Width; ++x) n.SetColor(x, y, s.GetColor(x, y), oldBpp == 32 ? s.GetAlpha(x, y) : 255);
    s = std::move(n);
  }
  Changed();
}

// Pixels are rewritten only between straight and premultiplied alpha; a change to or from
// afIgnored just sets the label.
void TBitmap::SetAlphaFormat(TAlphaFormat af) {
  if (af == FAlphaFormat) return;
  TSurfaceData& s = FBitmap->Surface;
  if (s.BitsPerPixel == 32) {
    if (FAlphaFormat == afDefined && af == afPremultiplied) {
      // Color 200 at alpha 128 becomes (25600 + 127) / 255 = 100.
      for (Integer y = 0; y < s.Height; ++y) {
        Byte* p = s.Row(y);
        for (Integer x = 0; x < s.Width; ++x, p += 4)
          for (int i = 0; i < 3; ++i) p[i] = static_cast<Byte>((p[i] * p[3] + 127) / 255);
      }
    } else if (FAlphaFormat == afPremultiplied && af == afDefined) {
      // Color 100 at alpha 128 goes back to 199, so a round trip can lose a little. A color above
      // its alpha is capped at 255, and pixels with alpha 0 are skipped because the division needs
      // a non-zero alpha.
      for (Integer y = 0; y < s.Height; ++y) {
        Byte* p = s.Row(y);
        for (Integer x = 0; x < s.Width; ++x, p += 4)
          if (p[3] != 0)
            for (int i = 0; i < 3; ++i) p[i] = static_cast<Byte>(std::min(255, (p[i] * 255 + p[3] / 2) / p[3]));
      }
    }
  }
  FAlphaFormat = af;
  Changed();
}

// The pointer leads into the live buffer and lasts until SetSize, SetPixelFormat or Assign
// replaces it. Writing through it does not call Changed. On an empty bitmap any index throws.
void* TBitmap::ScanLine(Integer y) {
  if (y < 0 || y >= Height()) throw ERangeError("Scan line index out of range");
  return FBitmap->Surface.Row(y);
}

const void* TBitmap::ScanLine(Integer y) const {
  if (y < 0 || y >= Height()) throw ERangeError("Scan line index out of range");
  return FBitmap->Surface.Row(y);
}

TSurfaceData& TBitmap::Surface() { return FBitmap->Surface; }
const TSurfaceData& TBitmap::Surface() const { return FBitmap->Surface; }

void TBitmap::Assign(const TGraphic* Source) {
  if (Source == this) return;
  auto* src = dynamic_cast<const TBitmap*>(Source);
  if (auto* png = dynamic_cast<const TPngImage*>(Source)) src = &png->Bitmap();
  if (Source && !src) throw EInvalidGraphicOperation("Cannot assign this graphic to a bitmap");
  // A null source empties the bitmap but keeps its pixel format.
  if (!src) {
    FBitmap->Surface.Resize(0, 0, BitsPerPixelOf(FPixelFormat));
  } else {
    FPixelFormat = src->FPixelFormat;
    FAlphaFormat = src->FAlphaFormat;
    FTransparentColor = src->FTransparentColor;
    // The pixels go into the existing object, so FHandle and the canvas still refer to this
    // bitmap.
    FBitmap->Surface = src->FBitmap->Surface;
    SetTransparent(src->Transparent());
  }
  Changed();
}

TColor TBitmap::TransparentColor() const {
  // clDefault means automatic: the first pixel of the last row decides, so the answer follows the
  // picture as it changes.
  if (FTransparentColor != clDefault) return FTransparentColor;
  if (Empty()) return clDefault;
  return static_cast<TColor>(FBitmap->Surface.GetColor(0, Height() - 1));
}

void TBitmap::SetTransparentColor(TColor c) {
  if (c == FTransparentColor) return;
  FTransparentColor = c;
  Changed();
}

// Finds the kind of object by trying one lookup after another. With out null the answer is the
// size needed, and a size too small gives 0; otherwise the record is copied out and its size
// returned. A handle of no listed kind gives 0.
Integer GetObjectW(HGDIOBJ h, Integer size, void* out) {
  auto b = gdi_detail::Lookup<TGdiBitmap>(h);
  if (b) {
    if (!out) return static_cast<Integer>(sizeof(BITMAP));
    if (size < static_cast<Integer>(sizeof(BITMAP))) return 0;
    BITMAP bm;
    bm.bmWidth = b->Surface.Width;
    bm.bmHeight = b->Surface.Height;
    bm.bmWidthBytes = b->Surface.Stride;
    bm.bmBitsPixel = static_cast<Word>(b->Surface.BitsPerPixel);
    // Points at the live pixels, so it goes stale once Resize replaces them.
    bm.bmBits = b->Surface.Bits.empty() ? nullptr : b->Surface.Bits.data();
    std::memcpy(out, &bm, sizeof bm);
    return static_cast<Integer>(sizeof bm);
  }
  if (auto p = gdi_detail::Lookup<TGdiPen>(h)) {
    if (!out) return static_cast<Integer>(sizeof(LOGPEN));
    if (size < static_cast<Integer>(sizeof(LOGPEN))) return 0;
    LOGPEN lp{static_cast<UINT>(p->Style), {p->Width, 0}, p->Color};
    std::memcpy(out, &lp, sizeof lp);
    return static_cast<Integer>(sizeof lp);
  }
  if (auto br = gdi_detail::Lookup<TGdiBrush>(h)) {
    if (!out) return static_cast<Integer>(sizeof(LOGBRUSH));
    if (size < static_cast<Integer>(sizeof(LOGBRUSH))) return 0;
    LOGBRUSH lb{br->Style, br->Color, static_cast<NativeUInt>(br->Hatch)};
    std::memcpy(out, &lb, sizeof lb);
    return static_cast<Integer>(sizeof lb);
  }
  if (auto f = gdi_detail::Lookup<TGdiFont>(h)) {
    if (!out) return static_cast<Integer>(sizeof(LOGFONTW));
    if (size < static_cast<Integer>(sizeof(LOGFONTW))) return 0;
    std::memcpy(out, &f->LogFont, sizeof(LOGFONTW));
    return static_cast<Integer>(sizeof(LOGFONTW));
  }
  return 0;
}

}  // namespace kyt
