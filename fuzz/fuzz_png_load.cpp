// Feeds arbitrary bytes to the PNG loader; a valid image is saved again.
//
// The loader refuses a chunk whose CRC is wrong, so plain mutations would
// stop at the first chunk they touch: the custom mutator below mutates as
// libFuzzer does (dictionary fuzz/png_load.dict included) and then puts the
// CRC of every complete chunk right, so that the mutated contents reach
// the decoder. The seeds cover every colour type and bit depth.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/gdi/png.h"
#include "platform/rtl/streams.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace {

std::uint32_t Crc32(const uint8_t* p, size_t n) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t GetBE32(const uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Rewrites the CRC of each complete chunk after the 8-byte signature.
void FixCrcs(uint8_t* data, size_t size) {
  size_t at = 8;
  while (at + 12 <= size) {
    const std::uint32_t length = GetBE32(data + at);
    if (length > size - at - 12) break;
    const std::uint32_t crc = Crc32(data + at + 4, length + 4);
    uint8_t* out = data + at + 8 + length;
    out[0] = static_cast<uint8_t>(crc >> 24);
    out[1] = static_cast<uint8_t>(crc >> 16);
    out[2] = static_cast<uint8_t>(crc >> 8);
    out[3] = static_cast<uint8_t>(crc);
    at += 12 + length;
  }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int /*seed*/) {
  size = LLVMFuzzerMutate(data, size, max_size);
  FixCrcs(data, size);
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Images the loader accepts may be large (up to 64M pixels); larger sides
  // than 4096 or more than 256K pixels take the same decoding paths, only
  // slower and with gigabytes of memory over a run, so such headers are
  // passed over (the loader's own limits are tested by the unit tests).
  if (size >= 24) {
    const std::uint64_t w = GetBE32(data + 16), h = GetBE32(data + 20);
    if (w > 4096 || h > 4096 || w * h > (1u << 18)) return 0;
  }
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
