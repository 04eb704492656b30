// Feeds arbitrary bytes to the BMP loader; a valid image is saved again.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/bitmap.h"
#include "platform/rtl/streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kyt::TMemoryStream in;
  if (size) in.WriteBuffer(data, static_cast<kyt::Int64>(size));
  in.SetPosition(0);
  kyt::TBitmap bmp;
  try {
    bmp.LoadFromStream(in);
  } catch (const kyt::EInvalidGraphic&) {
    return 0;
  } catch (const kyt::EStreamError&) {
    return 0;
  }
  kyt::TMemoryStream out;
  bmp.SaveToStream(out);
  return 0;
}
