// LZRW blocks: arbitrary input decoded into destinations of several sizes
// must decode or raise, never touch memory outside the buffers; the input
// compressed and decoded again must come back unchanged. Now and then the
// input is also repeated up to the largest block size, where a block that
// does not shrink has no stored form and must be refused.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "archive/compressed_stream.h"

using namespace kyt;

namespace {
// Compresses and decodes again; a refusal is only allowed where the stored
// form would need a 17-bit size.
void RoundTrip(const Byte* data, Word n) {
  std::unique_ptr<Byte[]> enc(new Byte[size_t{n} + 1]);
  Word e;
  try {
    e = KytLZRWCompress(data, enc.get(), n);
  } catch (const EKytCompressionError&) {
    if (n != 0xFFFF) __builtin_trap();
    return;
  }
  if (e > size_t{n} + 1 || e == 0) __builtin_trap();
  std::vector<Byte> back(n ? n : 1);
  Word d = KytLZRWDecompress(enc.get(), back.data(), e, n);
  if (d != n || (n && std::memcmp(back.data(), data, n) != 0)) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size > 0xFFFF) size = 0xFFFF;
  const Word n = static_cast<Word>(size);

  // Exactly sized heap buffers so that the sanitizer sees any overrun.
  for (Word cap : {Word{0}, Word{17}, static_cast<Word>(n), static_cast<Word>(KytLZRWChunkSize)}) {
    std::unique_ptr<Byte[]> src(new Byte[n ? n : 1]);
    if (n) std::memcpy(src.get(), data, n);
    std::unique_ptr<Byte[]> dst(new Byte[cap ? cap : 1]);
    try {
      Word got = KytLZRWDecompress(src.get(), dst.get(), n, cap);
      if (got > cap) __builtin_trap();
    } catch (const EKytCompressionError&) {
    }
  }

  RoundTrip(data, n);
  if (n && (data[0] & 0x0F) == 0) {
    std::vector<Byte> tiled(0xFFFF);
    for (size_t i = 0; i < tiled.size(); ++i) tiled[i] = data[i % n];
    RoundTrip(tiled.data(), 0xFFFF);
  }
  return 0;
}
