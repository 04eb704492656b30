// Bitmaps: pixel storage behind HBITMAP handles, and TBitmap, the graphic
// class the pack draws into and reads pixels from.
//
// Pixel layout. Rows are stored top-down: ScanLine(0) is the top row and
// ScanLine(y + 1) follows ScanLine(y) in memory at a stride that is a
// multiple of 4 bytes (rows of 24-bit bitmaps are padded). Always step rows
// through ScanLine, never by assuming width * bytes per pixel.
//   pf24bit: 3 bytes per pixel, blue, green, red (TRGBTriple).
//   pf32bit: 4 bytes per pixel, blue, green, red, alpha (TRGBQuad).
//   pfDevice: the display format, stored like pf32bit with the alpha byte
//             unused.
//   pf1bit:  monochrome, 1 bit per pixel, most significant bit first; 1 is
//            white (the background), 0 is black.
// A new pixel area is white in every format except pf32bit, where it is all
// zero (black and fully transparent).
//
// Drawing primitives of device contexts write alpha 255 into 32-bit
// bitmaps; figure drawing that sets alpha itself writes it through ScanLine.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/colors.h"
#include "platform/gdi/gdiobj.h"
#include "platform/gdi/graphic.h"

namespace kyt {

class TCanvas;
class TStream;

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
// How the alpha byte of a 32-bit bitmap is used when the bitmap is drawn:
// afIgnored: not at all (the bitmap is opaque); afDefined: straight alpha;
// afPremultiplied: the color bytes are already multiplied by alpha / 255.
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };

struct TRGBTriple {
  Byte rgbtBlue;
  Byte rgbtGreen;
  Byte rgbtRed;
};
struct TRGBQuad {
  Byte rgbBlue;
  Byte rgbGreen;
  Byte rgbRed;
  Byte rgbReserved;
};
static_assert(sizeof(TRGBTriple) == 3 && sizeof(TRGBQuad) == 4);

// The pixels of one bitmap.
struct TSurfaceData {
  Integer Width = 0;
  Integer Height = 0;
  Integer BitsPerPixel = 32;  // 1, 24 or 32
  Integer Stride = 0;         // bytes per row
  std::vector<Byte> Bits;

  Byte* Row(Integer y) { return Bits.data() + static_cast<size_t>(y) * Stride; }
  const Byte* Row(Integer y) const { return Bits.data() + static_cast<size_t>(y) * Stride; }
  // Reallocates to w x h at bpp, keeping the overlapping top-left pixels
  // (converted) and filling the rest as described above.
  void Resize(Integer w, Integer h, Integer bpp);
  // Pixel access in 0x00BBGGRR color plus alpha; no bounds check.
  COLORREF GetColor(Integer x, Integer y) const;
  Byte GetAlpha(Integer x, Integer y) const;  // 255 for formats without alpha
  void SetColor(Integer x, Integer y, COLORREF c, Byte alpha = 255);
  bool Contains(Integer x, Integer y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
};

Integer StrideFor(Integer width, Integer bpp);

// The object behind an HBITMAP.
class TGdiBitmap : public TGdiObject {
 public:
  TGdiBitmap() : TGdiObject(OBJ_BITMAP) {}
  TSurfaceData Surface;
};

struct BITMAP {
  Integer bmType = 0;
  Integer bmWidth = 0;
  Integer bmHeight = 0;
  Integer bmWidthBytes = 0;
  Word bmPlanes = 1;
  Word bmBitsPixel = 0;
  void* bmBits = nullptr;
};

// A bitmap of 1, 24 or 32 bits per pixel (planes must be 1); bits, when given,
// holds top-down rows at the stride described above. 0 for another depth or
// a negative size.
HBITMAP CreateBitmap(Integer width, Integer height, UINT planes, UINT bitsPerPixel, const void* bits);
// A bitmap in the display format (32 bits per pixel) whatever dc holds.
HBITMAP CreateCompatibleBitmap(HDC dc, Integer width, Integer height);
// GetObject for bitmaps: fills a BITMAP record; the byte count written, 0 on
// failure.
Integer GetObjectW(HGDIOBJ h, Integer size, void* out);
inline Integer GetObject(HGDIOBJ h, Integer size, void* out) { return GetObjectW(h, size, out); }

class TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(Integer width, Integer height, TPixelFormat pf = pfDevice);
  ~TBitmap() override;

  Integer Width() const override;
  Integer Height() const override;
  void SetWidth(Integer w) override;
  void SetHeight(Integer h) override;
  void SetSize(Integer w, Integer h) override;
  bool Empty() const override;

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  // Converts the existing pixels to the new format.
  void SetPixelFormat(TPixelFormat pf);
  TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
  // Switching between afDefined and afPremultiplied converts the pixels
  // (multiplies or divides the colors by alpha); other switches only relabel.
  void SetAlphaFormat(TAlphaFormat af);

  // The first byte of row y (0 = top). Raises ERangeError for a row outside
  // the bitmap.
  void* ScanLine(Integer y);
  const void* ScanLine(Integer y) const;

  HBITMAP Handle() const { return FHandle; }
  // The canvas whose device context draws into this bitmap (created on first
  // use, owned by the bitmap).
  TCanvas* Canvas();
  bool HasCanvas() const { return FCanvas != nullptr; }
  TSurfaceData& Surface();
  const TSurfaceData& Surface() const;

  // Copies size, pixel format, alpha format, pixels and transparency.
  void Assign(const TGraphic* Source) override;
  void Assign(const TBitmap& Source) { Assign(static_cast<const TGraphic*>(&Source)); }

  // Stretches the bitmap into Dest: composed by its alpha when it is 32-bit
  // with a defined or premultiplied alpha format; otherwise copied with the
  // canvas's copy mode, leaving out TransparentColor pixels when Transparent
  // is set.
  void Draw(TCanvas* ACanvas, const TRect& Dest) override;

  // The color left out when Transparent is set: TransparentColor if set
  // explicitly, otherwise the bottom-left pixel.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor c);

  // Windows BMP files (1, 4, 8, 24 and 32 bits read; 24 or 32 written).
  // Raises EInvalidGraphic for a malformed file.
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) const override;

 private:
  HBITMAP FHandle = nullptr;
  std::shared_ptr<TGdiBitmap> FBitmap;
  TPixelFormat FPixelFormat = pfDevice;
  TAlphaFormat FAlphaFormat = afIgnored;
  TColor FTransparentColor = clDefault;
  std::unique_ptr<TCanvas> FCanvas;
};

Integer BitsPerPixelOf(TPixelFormat pf);  // 1, 24 or 32 (pfDevice and the unsupported ones: 32)

}  // namespace kyt
