// Device-independent bitmap files (the BMP format) written from a bitmap at
// a chosen depth.
//
// colors selects the depth: 0 the bitmap's own depth (1 stays 1, 24 and 32
// become 24), 2 gives 1 bit, 16 gives 4 bits, 256 gives 8 bits per pixel.
// Depths below 24 carry a palette: black and white for 1 bit, the 16 base
// colors for 4 bits, and for 8 bits the 16 base colors, a 6 x 6 x 6 color
// cube and 24 grays; each pixel takes the nearest palette color.
#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/rtl/streams.h"

namespace kyt {

// The bits per pixel that colors gives for Bitmap; raises ERangeError for a
// value other than 0, 2, 16 and 256.
Integer KytDIBDepth(const TBitmap& Bitmap, Integer colors);

// Writes the file at the stream's position. Raises EInvalidGraphic "Bitmap
// image is not valid" for a bitmap without handle or pixels.
void KytBitmapToDIBStream(const TBitmap& Bitmap, TStream& Stream, Integer colors);
// The same, except that a monochrome bitmap is always written with 1 bit.
void KytBmpSaveDIBStream(const TBitmap& Bitmap, TStream& Stream, Integer colors);

}  // namespace kyt
