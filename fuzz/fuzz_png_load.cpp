// Feeds arbitrary bytes to the PNG loader; a valid image is saved again.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/png.h"
#include "platform/rtl/streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kyt::TMemoryStream in;
  if (size) in.WriteBuffer(data, static_cast<kyt::Int64>(size));
  in.SetPosition(0);
  kyt::TBitmap bmp;
  try {
    kyt::LoadPngFromStream(in, bmp);
  } catch (const kyt::EInvalidGraphic&) {
    return 0;
  }
  kyt::TMemoryStream out;
  kyt::SavePngToStream(bmp, out);
  return 0;
}
