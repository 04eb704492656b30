// Typed values framed in the pack's component streams (numbers
// little-endian): integers, bytes, string lists, bitmaps and waves, each
// either plain (a 32-bit length and the data) or as a compressed stream
// container of LZRW blocks.
#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

namespace kyt {

void stWriteInteger(TStream& Stream, Integer aValue);
Integer stReadInteger(TStream& Stream);
void stWriteByte(TStream& Stream, Byte aValue);
Byte stReadByte(TStream& Stream);

// The list's text form (its SaveToStream), as a container when Compressed,
// otherwise behind its 32-bit length.
void stWriteStringList(TStream& Stream, const TStringList& aValue, bool Compressed);
void stReadStringList(TStream& Stream, TStringList& aValue, bool Compressed);

// colors -1: the bitmap's own save (SaveToStream); otherwise a
// device-independent bitmap file at the depth colors gives (see
// dib_stream.h), compressed or behind its 32-bit length.
void stWriteBitmap(TStream& Stream, const TBitmap& aValue, bool Compressed, Integer colors);
// Loads the bitmap (LoadFromStream) from either shape.
void stReadBitmap(TStream& Stream, TBitmap& aValue, bool Compressed);

// Waves store themselves; any object with SaveToStream(TStream&, bool) and
// LoadFromStream(TStream&, bool) will do.
template <typename TWave>
void stWriteWave(TStream& Stream, const TWave& aValue, bool Compressed) {
  aValue.SaveToStream(Stream, Compressed);
}
template <typename TWave>
void stReadWave(TStream& Stream, TWave& aValue, bool Compressed) {
  aValue.LoadFromStream(Stream, Compressed);
}

}  // namespace kyt
