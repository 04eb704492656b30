// LZRW blocks: arbitrary input decoded into destinations of several sizes
// must decode or raise, never touch memory outside the buffers; the input
// compressed and decoded again must come back unchanged.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "archive/compressed_stream.h"

using namespace kyt;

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

  std::unique_ptr<Byte[]> enc(new Byte[size + 1]);
  Word e = KytLZRWCompress(data, enc.get(), n);
  if (e > size + 1) __builtin_trap();
  std::vector<Byte> back(n ? n : 1);
  Word d = KytLZRWDecompress(enc.get(), back.data(), e, n);
  if (d != n || (n && std::memcmp(back.data(), data, n) != 0)) __builtin_trap();
  return 0;
}
