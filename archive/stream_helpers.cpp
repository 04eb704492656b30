/*
 * Frames values in a stream, with numbers stored low byte first. String lists and bitmaps are
 * first saved to a memory stream, which then goes out as an LZRW container or behind its length;
 * reading fills such a memory stream and loads the object from it. Whether a block is compressed
 * is not recorded, so the reader must pass the same flag as the writer.
 */
#include "archive/stream_helpers.h"

#include "archive/compressed_stream.h"
#include "archive/dib_stream.h"
#include "platform/rtl/exceptions.h"

namespace kyt {

namespace {

void WriteBlock(TStream& Stream, TMemoryStream& data, bool Compressed) {
  // The object's save leaves the position behind its data, while the container reads from the
  // current position.
  data.SetPosition(0);
  if (Compressed) {
    KytSaveCompressedStream(data, Stream, data.Size(), ctLZRW);
  } else {
    // An empty block is just the length 0, and ReadBlock then leaves data empty.
    stWriteInteger(Stream, static_cast<Integer>(data.Size()));
    if (data.Size() > 0) Stream.WriteBuffer(data.Memory(), data.Size());
  }
}

// The block written by WriteBlock, at position 0 of data.
void ReadBlock(TStream& Stream, TMemoryStream& data, bool Compressed) {
  if (Compressed) {
    KytLoadCompressedStream(Stream, data, ctLZRW);
  } else {
    const Integer length = stReadInteger(Stream);
    // A length beyond what the stream holds is a read past its end; it is
    // refused before anything is allocated for it.
    if (length < 0 || length > Stream.Size() - Stream.Position()) throw EReadError(u"Stream read error");
    if (length > 0) {
      data.SetSize(length);
      Stream.ReadBuffer(data.Memory(), length);
    }
  }
  // Callers load from the current position, so it must be back at the first byte.
  data.SetPosition(0);
}

}  // namespace

void stWriteInteger(TStream& Stream, Integer aValue) {
  const Byte b[4] = {static_cast<Byte>(aValue), static_cast<Byte>(aValue >> 8), static_cast<Byte>(aValue >> 16),
                     static_cast<Byte>(aValue >> 24)};
  Stream.WriteBuffer(b, 4);
}

Integer stReadInteger(TStream& Stream) {
  Byte b[4];
  Stream.ReadBuffer(b, 4);
  // Each byte is widened to unsigned before the shift, so a top byte of $80 or more does not shift
  // into a sign bit; four bytes $FF give -1.
  return static_cast<Integer>(static_cast<Cardinal>(b[0]) | static_cast<Cardinal>(b[1]) << 8 |
                              static_cast<Cardinal>(b[2]) << 16 | static_cast<Cardinal>(b[3]) << 24);
}

void stWriteByte(TStream& Stream, Byte aValue) { Stream.WriteBuffer(&aValue, 1); }

Byte stReadByte(TStream& Stream) {
  Byte b;
  Stream.ReadBuffer(&b, 1);
  return b;
}

void stWriteStringList(TStream& Stream, const TStringList& aValue, bool Compressed) {
  TMemoryStream data;
  aValue.SaveToStream(data);
  WriteBlock(Stream, data, Compressed);
}

void stReadStringList(TStream& Stream, TStringList& aValue, bool Compressed) {
  TMemoryStream data;
  ReadBlock(Stream, data, Compressed);
  aValue.LoadFromStream(data);
}

void stWriteBitmap(TStream& Stream, const TBitmap& aValue, bool Compressed, Integer colors) {
  TMemoryStream data;
  // The value -1 has to be caught here, because KytDIBDepth raises ERangeError for it.
  if (colors == -1)
    aValue.SaveToStream(data);
  else if (Compressed)
    KytBmpSaveDIBStream(aValue, data, colors);
  else
    KytBitmapToDIBStream(aValue, data, colors);
  WriteBlock(Stream, data, Compressed);
}

void stReadBitmap(TStream& Stream, TBitmap& aValue, bool Compressed) {
  TMemoryStream data;
  ReadBlock(Stream, data, Compressed);
  aValue.LoadFromStream(data);
}

}  // namespace kyt
