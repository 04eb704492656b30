// Compressed stream containers: the first byte picks the codec, the rest is
// read as a container. Loading decodes or raises the codec's or the
// stream's error; saving and loading the input again gives it back. The
// string list and bitmap readers of the stream helpers read the same input,
// plain or compressed.
#include <cstdint>

#include "archive/compressed_stream.h"
#include "archive/stream_helpers.h"
#include "platform/gdi/graphic.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

using namespace kyt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const TKytCompressionType type = (data[0] & 1) ? ctZLib : ctLZRW;
  TMemoryStream src;
  src.WriteBuffer(data + 1, static_cast<Int64>(size - 1));
  src.SetPosition(0);
  TMemoryStream out;
  try {
    KytLoadCompressedStream(src, out, type);
  } catch (const EKytCompressionError&) {
  } catch (const EReadError&) {
  }

  for (bool compressed : {false, true}) {
    try {
      src.SetPosition(0);
      TStringList list;
      stReadStringList(src, list, compressed);
    } catch (const EKytCompressionError&) {
    } catch (const EReadError&) {
    }
    try {
      src.SetPosition(0);
      TBitmap bitmap;
      stReadBitmap(src, bitmap, compressed);
    } catch (const EKytCompressionError&) {
    } catch (const EReadError&) {
    } catch (const EInvalidGraphic&) {
    }
  }

  TMemoryStream packed, back;
  src.SetPosition(0);
  KytSaveCompressedStream(src, packed, src.Size(), type);
  packed.SetPosition(0);
  KytLoadCompressedStream(packed, back, type);
  if (back.Bytes() != src.Bytes()) __builtin_trap();
  return 0;
}
