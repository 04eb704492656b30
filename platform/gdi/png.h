// PNG files for bitmaps (libpng). Images with an alpha channel load as
// pf32bit bitmaps with straight (afDefined) alpha, others as pf24bit.
// Saving writes color and alpha for pf32bit bitmaps whose alpha format is not
// afIgnored (premultiplied colors are divided back), color only otherwise.
#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/gdi/graphic.h"

namespace kyt {

class TStream;

// Raises EInvalidGraphic for a malformed or oversized image (more than
// 32768 pixels on a side or 64 million pixels in all).
void LoadPngFromStream(TStream& Stream, TBitmap& Bitmap);
void SavePngToStream(const TBitmap& Bitmap, TStream& Stream);
void LoadPngFromFile(const TKytString& FileName, TBitmap& Bitmap);
void SavePngToFile(const TBitmap& Bitmap, const TKytString& FileName);

// A graphic held as a 32-bit bitmap and stored as PNG.
class TPngImage : public TGraphic {
 public:
  TPngImage();
  Integer Width() const override { return FBitmap.Width(); }
  Integer Height() const override { return FBitmap.Height(); }
  void SetWidth(Integer w) override;
  void SetHeight(Integer h) override;
  bool Empty() const override { return FBitmap.Empty(); }
  void Assign(const TGraphic* Source) override;
  void Draw(TCanvas* ACanvas, const TRect& Dest) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) const override;
  TBitmap& Bitmap() { return FBitmap; }
  const TBitmap& Bitmap() const { return FBitmap; }

 private:
  TBitmap FBitmap;
};

}  // namespace kyt
