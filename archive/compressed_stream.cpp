#include "archive/compressed_stream.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "platform/rtl/strings.h"

namespace kyt {

namespace {

static_assert(std::endian::native == std::endian::little, "the word-wise comparisons assume little-endian loads");

constexpr int kHashSize = 4096;
constexpr int kMaxDistance = 4096;  // exclusive
constexpr int kMaxMatch = 18;
constexpr int kMaxRun = 4095;
constexpr int kMinRun = 16;
constexpr Byte kStored = 0x80;
constexpr std::uint16_t kEmpty = 0x8080;
// Positions are compared as signed 16-bit values: from here on they never match.
constexpr int kFirstUnmatched = 32768;
constexpr Byte kCompressed = 0x40;
// Largest encoded chunk the loader accepts: the LZRW writer's chunks grow
// by one byte at most (stored), and a zlib chunk of KytZLibChunkSize by
// deflate's worst case, well below the codecs' 16-bit sizes.
constexpr Integer kMaxEncodedLZRWChunk = KytLZRWChunkSize + 1;
constexpr Integer kMaxEncodedChunk = 0xFFFF;

[[noreturn]] void LZRWError() { throw EKytCompressionError(u"LZRW Error!"); }

inline std::uint64_t Load64(const Byte* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

inline unsigned HashKey(const Byte* p) {
  const std::uint32_t v = ((static_cast<std::uint32_t>(p[0]) << 4 ^ p[1]) << 4) ^ p[2];
  return (v * 40543u >> 4) & 0xFFF;
}

// Length of the run of p[0] starting at p, at most limit (>= 1).
inline int RunLength(const Byte* p, int limit) {
  int size = 1;
  if (limit > 1 && p[1] != p[0]) return 1;
  const std::uint64_t pattern = 0x0101010101010101ull * p[0];
  while (size + 8 <= limit) {
    const std::uint64_t d = Load64(p + size) ^ pattern;
    if (d) return size + (std::countr_zero(d) >> 3);
    size += 8;
  }
  while (size < limit && p[size] == p[0]) ++size;
  return size;
}

// Number of equal leading bytes of a and b (b before a), at most limit.
inline int MatchLength(const Byte* a, const Byte* b, int limit) {
  if (limit == kMaxMatch) {
    std::uint64_t d = Load64(a) ^ Load64(b);
    if (d) return std::countr_zero(d) >> 3;
    d = Load64(a + 8) ^ Load64(b + 8);
    if (d) return 8 + (std::countr_zero(d) >> 3);
    if (a[16] != b[16]) return 16;
    return a[17] != b[17] ? 17 : 18;
  }
  int len = 0;
  while (len < limit && a[len] == b[len]) ++len;
  return len;
}

[[noreturn]] void CCheckFail(int code, std::vector<Byte>& buffer) {
  buffer.clear();
  buffer.shrink_to_fit();
  throw EKytCompressionError(u"Compression error " + IntToStr(code));
}

}  // namespace

// [SECTION] LZRW blocks

namespace {

// Coding state of one block. The control word carries a marker bit above
// the items of the current group: after 16 items the marker reaches bit 16.
struct LZRWCoder {
  const Byte* src = nullptr;
  Byte* dst = nullptr;
  int n = 0;
  int x = 0, y = 3, z = 1;
  unsigned command = 1;
  // Last position tried for each key. Empty entries, and positions from
  // 32768 on (which never match), hold kEmpty. In the main part, where x is
  // below kEmpty, x - kEmpty taken unsigned lies beyond the window, so one
  // distance test refuses both.
  std::uint16_t table[kHashSize];
  // The first eight source bytes at each position in the table: the match
  // test and most match lengths need no load from the earlier source.
  std::uint64_t heads[kHashSize];
  // Keys of the positions of the main part.
  std::uint16_t keys[kFirstUnmatched];
};

// The main part of a block, from its start: while a whole group of 16
// items has 18 source bytes left for each item and room in the output for
// its longest items, no item can make the block fail to shrink, so the
// checks of the careful loop are left out. The decisions are the same.
void CompressMain(LZRWCoder& c) {
  const Byte* __restrict const src = c.src;
  Byte* __restrict const dst = c.dst;
  const int n = c.n;
  // Positions from 32768 on are left to the careful loop, which stores
  // them as kEmpty.
  const int keyCount = std::min(n - kMaxMatch, kFirstUnmatched);
  if (keyCount <= 0) return;
  // Keys of all positions, computed up front in one vectorisable pass.
  std::uint16_t* __restrict const keys = c.keys;
  for (int i = 0; i < keyCount; ++i) {
    const auto v = static_cast<std::uint16_t>((src[i] << 8) ^ (src[i + 1] << 4) ^ src[i + 2]);
    keys[i] = static_cast<std::uint16_t>(static_cast<std::uint16_t>(v * 40543u) >> 4);
  }
  std::uint16_t* __restrict const table = c.table;
  std::uint64_t* __restrict const heads = c.heads;
  int x = c.x;
  Byte* out = dst + c.y;
  Byte* control = dst + c.z;
  unsigned command = c.command;
  // A group starts only while its items can pass neither limit: an item
  // other than a run moves x by at most 18 (a run checks x on its own); the
  // output grows by at most 4 bytes an item and the next control word.
  const int xGroupEnd = keyCount - 16 * kMaxMatch;
  const Byte* const outGroupEnd = dst + n - (16 * 4 + 2);
  while (x < xGroupEnd && out <= outGroupEnd) {
    // A fixed count of items per group: no branch on the control word.
#pragma GCC unroll 16
    for (int item = 0; item < 16; ++item) {
      const Byte* p = src + x;
      const std::uint64_t w = Load64(p);
      // A run needs 16 equal bytes; eight equal bytes are cheap to see.
      if (((w ^ (w >> 8)) & 0x00FFFFFFFFFFFFFFull) == 0) [[unlikely]] {
        const int size = RunLength(p, std::min(kMaxRun, n - x));
        if (size >= kMinRun) {
          out[0] = 0;
          out[1] = static_cast<Byte>((size - kMinRun) >> 8);
          out[2] = static_cast<Byte>(size - kMinRun);
          out[3] = static_cast<Byte>(w);
          out += 4;
          x += size;
          command = command * 2 + 1;
          if (x >= xGroupEnd) goto done;
          continue;
        }
      }
      const unsigned key = keys[x];
      const unsigned previous = table[key];
      const std::uint64_t previousHead = heads[key];
      table[key] = static_cast<std::uint16_t>(x);
      heads[key] = w;
      const unsigned distance = static_cast<unsigned>(x) - previous;
      const std::uint64_t d = w ^ previousHead;
      // One test for "the first three bytes agree and the entry lies in
      // the window". Matches are laid out of line, as a measured choice:
      // the literal path then runs straight on.
      static_assert(kMaxDistance == 1 << 12);
      if (((static_cast<std::uint32_t>(d) << 8) | (distance >> 12)) == 0) [[unlikely]] {
        const Byte* q = src + previous;
        const int z1 = std::countr_zero(d) >> 3;
        const int z2 = std::countr_zero(Load64(p + 8) ^ Load64(q + 8)) >> 3;
        int len = z1 == 8 ? 8 + z2 : z1;
        if (len == 16) [[unlikely]]
          len += p[16] != q[16] ? 0 : p[17] != q[17] ? 1 : 2;
        const unsigned code = (distance << 4) + static_cast<unsigned>(len - 3);
        out[0] = static_cast<Byte>(code >> 8);
        out[1] = static_cast<Byte>(code);
        out += 2;
        x += len;
        command = command * 2 + 1;
      } else {
        *out++ = static_cast<Byte>(w);
        ++x;
        command = command * 2;
      }
    }
    control[0] = static_cast<Byte>(command >> 8);
    control[1] = static_cast<Byte>(command);
    control = out;
    out += 2;
    command = 1;
  }
done:
  c.x = x;
  c.y = static_cast<int>(out - dst);
  c.z = static_cast<int>(control - dst);
  c.command = command;
}

}  // namespace

Word KytLZRWCompress(const Byte* Source, Byte* Dest, Word SourceSize) {
  const int n = SourceSize;
  auto stored = [Source, Dest, n]() -> Word {
    // The stored form is one byte longer than the source; for a source of
    // 65,535 bytes its size has no 16-bit value, and the block is refused.
    if (n + 1 > 0xFFFF) LZRWError();
    Dest[0] = kStored;
    if (n) std::memmove(Dest + 1, Source, static_cast<size_t>(n));
    return static_cast<Word>(n + 1);
  };
  std::unique_ptr<LZRWCoder> coder(new (std::nothrow) LZRWCoder);
  if (!coder) LZRWError();
  // Coding starts at output position 3, so up to 3 bytes never shrink.
  if (n <= 3) return stored();
  LZRWCoder& c = *coder;
  c.src = Source;
  c.dst = Dest;
  c.n = n;
  static_assert(kEmpty == 0x8080, "the table is cleared byte by byte");
  std::memset(c.table, 0x80, sizeof c.table);
  std::memset(c.heads, 0, sizeof c.heads);
  Dest[0] = kCompressed;
  CompressMain(c);

  // The rest, checking every item against the source size before it is
  // written: an item that would end beyond it means the block does not
  // shrink, and the block is stored instead. Dest therefore needs only
  // n + 1 bytes.
  int x = c.x, y = c.y, z = c.z;
  unsigned command = c.command;
  const int keyLimit = n - 2;  // positions with three bytes for the key
  while (x < n) {
    if (command >= 0x10000) {
      if (y + 2 > n) return stored();
      Dest[z] = static_cast<Byte>(command >> 8);
      Dest[z + 1] = static_cast<Byte>(command);
      z = y;
      y += 2;
      command = 1;
    }
    const Byte* p = Source + x;
    const int size = RunLength(p, std::min(kMaxRun, n - x));
    if (size >= kMinRun) {
      if (y + 4 > n) return stored();
      Dest[y] = 0;
      Dest[y + 1] = static_cast<Byte>((size - kMinRun) >> 8);
      Dest[y + 2] = static_cast<Byte>(size - kMinRun);
      Dest[y + 3] = *p;
      y += 4;
      x += size;
      command = command * 2 + 1;
      continue;
    }
    int len = 0, distance = 0;
    // The last two positions have no key; a match there could not reach
    // three bytes anyway.
    if (x < keyLimit) {
      const unsigned key = HashKey(p);
      const int previous = c.table[key];
      c.table[key] = x < kFirstUnmatched ? static_cast<std::uint16_t>(x) : kEmpty;
      if (previous != kEmpty && x - previous < kMaxDistance) {
        distance = x - previous;
        len = MatchLength(p, Source + previous, std::min(kMaxMatch, n - x));
      }
    }
    if (len >= 3) {
      if (y + 2 > n) return stored();
      const unsigned item = (static_cast<unsigned>(distance) << 4) + static_cast<unsigned>(len - 3);
      Dest[y] = static_cast<Byte>(item >> 8);
      Dest[y + 1] = static_cast<Byte>(item);
      y += 2;
      x += len;
      command = command * 2 + 1;
    } else {
      if (y + 1 > n) return stored();
      Dest[y++] = *p;
      ++x;
      command = command * 2;
    }
  }
  // Move the items of the last group to the top of its control word.
  command <<= std::countl_zero(command) - 15;
  Dest[z] = static_cast<Byte>(command >> 8);
  Dest[z + 1] = static_cast<Byte>(command);
  return static_cast<Word>(y);
}

namespace {

// Decoding state of one block.
struct LZRWDecoder {
  const Byte* src;
  Byte* dst;
  int n, cap;
  int x = 1, y = 0;
  unsigned command = 0;  // the current control word, its next item's bit at 0x8000
  int left = 0;          // items left in it
};

// Source bytes the longest control word takes (the word, 16 runs) and the
// 16 bytes a stretch of literals copies at once; output bytes its longest
// items write (16 matches of 18 bytes, the last copied in 24).
constexpr int kWordIn = 2 + 16 * 4 + 16;
// For a pattern of 1 to 7 bytes: the factor that repeats it through a
// 64-bit word, and where the pattern stands at the output's bytes 8 and 16.
constexpr std::uint64_t kRepeat[8] = {0,
                                      0x0101010101010101ull,
                                      0x0001000100010001ull,
                                      0x0001000001000001ull,
                                      0x0000000100000001ull,
                                      0x0000010000000001ull,
                                      0x0001000000000001ull,
                                      0x0100000000000001ull};
constexpr unsigned kPhase8[8] = {0, 0, 0, 2, 0, 3, 2, 1};
constexpr unsigned kPhase16[8] = {0, 0, 0, 1, 0, 1, 4, 2};
constexpr int kWordOut = 16 * kMaxMatch + 16;

// Whole control words while their longest items fit on both sides: no
// bounds check per item but for runs, whose length is their own. Leaves at
// a control word boundary, or inside a word after a run that left too
// little room, for the careful loop to go on.
void DecompressMain(LZRWDecoder& d) {
  const Byte* __restrict const src = d.src;
  Byte* __restrict const dst = d.dst;
  const int n = d.n, cap = d.cap;
  int x = d.x, y = d.y;
  while (x <= n - kWordIn && y <= cap - kWordOut) {
    unsigned command = static_cast<unsigned>(src[x]) << 8 | src[x + 1];
    x += 2;
    int left = 16;
    for (;;) {
      if ((command & 0x8000) == 0) {
        // A stretch of literals, as many as the 0 bits in a row (16 when
        // the whole word is 0), copied 16 bytes at once; a match or run
        // follows unless the word is done.
        const int count = std::countl_zero(static_cast<std::uint16_t>(command | 0x8000u >> left));
        std::memcpy(dst + y, src + x, 16);
        x += count;
        y += count;
        command <<= count;
        left -= count;
        if (left == 0) break;
      }
      const unsigned b0 = src[x], b1 = src[x + 1];
      const int offset = static_cast<int>(b0 << 4 | b1 >> 4);
      if (offset >= 16) {
        if (offset > y) LZRWError();
        Byte* out = dst + y;
        std::memcpy(out, out - offset, 16);
        std::memcpy(out + 16, out + 16 - offset, 2);
        y += static_cast<int>(b1 & 0x0F) + 3;
        x += 2;
      } else if (offset != 0) {
        // A pattern shorter than 16 bytes repeats into the output. It is
        // spread in registers from one read of the bytes before the
        // output, not read back from the bytes the copy has just written
        // (which would wait for those writes).
        if (offset > y) LZRWError();
        Byte* out = dst + y;
        const Byte* from = out - offset;
        const int len = static_cast<int>(b1 & 0x0F) + 3;
        std::uint64_t w0, w1, w2;
        if (offset < 8) {
          const unsigned bits = 8u * static_cast<unsigned>(offset);
          const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
          const std::uint64_t p = Load64(from) & mask;
          auto rotated = [&](unsigned aPhase) {
            return ((p >> (8 * aPhase)) | (p << (bits - 8 * aPhase))) & mask;
          };
          const std::uint64_t rep = kRepeat[offset];
          w0 = p * rep;
          w1 = rotated(kPhase8[offset]) * rep;
          w2 = rotated(kPhase16[offset]) * rep;
        } else {
          const std::uint64_t a = Load64(from), b = Load64(from + 8);
          const unsigned tail = 8u * static_cast<unsigned>(offset - 8);  // bits of b in the pattern
          w0 = a;
          w1 = (b & ((std::uint64_t{1} << tail) - 1)) | (a << tail);
          const unsigned __int128 ab = static_cast<unsigned __int128>(b) << 64 | a;
          w2 = static_cast<std::uint64_t>(ab >> (offset == 8 ? 0 : 8 * (16 - offset)));
        }
        std::memcpy(out, &w0, 8);
        std::memcpy(out + 8, &w1, 8);
        std::memcpy(out + 16, &w2, 8);
        y += len;
        x += 2;
      } else {
        const int count = static_cast<int>(b1 << 8 | src[x + 2]) + kMinRun;
        if (count > cap - y) LZRWError();
        std::memset(dst + y, src[x + 3], static_cast<size_t>(count));
        y += count;
        x += 4;
        if (y > cap - kWordOut) {
          // Too little room left for the word's other items unchecked.
          d.x = x;
          d.y = y;
          d.command = command << 1;
          d.left = left - 1;
          return;
        }
      }
      command <<= 1;
      if (--left == 0) break;
    }
  }
  d.x = x;
  d.y = y;
  d.command = 0;
  d.left = 0;
}

}  // namespace

Word KytLZRWDecompress(const Byte* Source, Byte* Dest, Word Size, Word DestSize) {
  const int n = Size, cap = DestSize;
  if (n == 0) return 0;
  if (Source[0] == kStored) {
    if (n - 1 > cap) LZRWError();
    if (n > 1) std::memmove(Dest, Source + 1, static_cast<size_t>(n - 1));
    return static_cast<Word>(n - 1);
  }
  if (n < 3) LZRWError();
  LZRWDecoder d{Source, Dest, n, cap};
  DecompressMain(d);
  // The rest, every item checked against both ends.
  int x = d.x, y = d.y, left = d.left;
  unsigned command = d.command;
  if (left == 0) {
    if (x + 2 > n) LZRWError();
    command = static_cast<unsigned>(Source[x]) << 8 | Source[x + 1];
    x += 2;
    left = 16;
  }
  while (x < n) {
    if (left == 0) {
      if (x + 2 > n) LZRWError();
      command = static_cast<unsigned>(Source[x]) << 8 | Source[x + 1];
      x += 2;
      left = 16;
    }
    if ((command & 0x8000) == 0) {
      // A stretch of literals: as many as the control word has 0 bits in a
      // row (the trailing bits of the last word pad past the end).
      const unsigned bits = command & 0xFFFF;
      int count = bits ? std::countl_zero(static_cast<std::uint16_t>(bits)) : 16;
      count = std::min({count, left, n - x});
      if (count > cap - y) LZRWError();
      std::memcpy(Dest + y, Source + x, static_cast<size_t>(count));
      x += count;
      y += count;
      command <<= count;
      left -= count;
      continue;
    }
    if (x + 2 > n) LZRWError();
    const int offset = Source[x] << 4 | Source[x + 1] >> 4;
    if (offset != 0) {
      const int len = (Source[x + 1] & 0x0F) + 3;
      if (offset > y || len > cap - y) LZRWError();
      Byte* out = Dest + y;
      const Byte* from = out - offset;
      for (int i = 0; i < len; ++i) out[i] = from[i];
      y += len;
      x += 2;
    } else {
      if (x + 4 > n) LZRWError();
      const int count = (Source[x + 1] << 8 | Source[x + 2]) + kMinRun;
      if (count > cap - y) LZRWError();
      std::memset(Dest + y, Source[x + 3], static_cast<size_t>(count));
      y += count;
      x += 4;
    }
    command <<= 1;
    --left;
  }
  // The items of the last control word end with the block; its remaining
  // bits are padding, always 0. A 1 there is an item the block lacks: it
  // was cut short.
  if ((command & 0xFFFF) != 0) LZRWError();
  return static_cast<Word>(y);
}

// [SECTION] zlib blocks

Integer KytZLibCompress(const Byte* Source, std::vector<Byte>& Dest, Integer SourceSize) {
  const bool own = Dest.empty();
  if (SourceSize < 0) CCheckFail(Z_STREAM_ERROR, Dest);
  if (own) Dest.resize(static_cast<size_t>(std::max(256, (SourceSize / 10 + SourceSize + 267) / 256 * 256)));
  z_stream zs{};
  int rc = deflateInit(&zs, 9);
  if (rc < 0) CCheckFail(rc, Dest);
  zs.next_in = const_cast<Bytef*>(Source);
  zs.avail_in = static_cast<uInt>(SourceSize);
  zs.next_out = Dest.data();
  zs.avail_out = static_cast<uInt>(Dest.size());
  for (;;) {
    rc = deflate(&zs, Z_FINISH);
    if (rc == Z_STREAM_END) break;
    if (rc < 0) {
      deflateEnd(&zs);
      CCheckFail(rc, Dest);
    }
    if (zs.avail_out == 0) {
      const size_t done = Dest.size();
      Dest.resize(done + 256);
      zs.next_out = Dest.data() + done;
      zs.avail_out = 256;
    }
  }
  const auto result = static_cast<Integer>(zs.total_out);
  deflateEnd(&zs);
  if (own) Dest.resize(static_cast<size_t>(result));
  return result;
}

Integer KytZLibDecompress(const Byte* Source, std::vector<Byte>& Dest, Integer Size) {
  return KytZLibDecompress(Source, Dest, Size, KytZLibChunkSize);
}

Integer KytZLibDecompress(const Byte* Source, std::vector<Byte>& Dest, Integer Size, Integer MaxSize) {
  const bool own = Dest.empty();
  if (Size < 0) CCheckFail(Z_STREAM_ERROR, Dest);
  // One byte beyond the limit is room enough to see that a stream exceeds it.
  const size_t room = MaxSize >= 0 ? static_cast<size_t>(MaxSize) + 1 : SIZE_MAX;
  const size_t step = static_cast<size_t>(std::max(256, (Size + 255) / 256 * 256));
  if (own) Dest.resize(step);
  z_stream zs{};
  int rc = inflateInit(&zs);
  if (rc < 0) CCheckFail(rc, Dest);
  zs.next_in = const_cast<Bytef*>(Source);
  zs.avail_in = static_cast<uInt>(Size);
  zs.next_out = Dest.data();
  zs.avail_out = static_cast<uInt>(std::min(Dest.size(), room));
  for (;;) {
    rc = inflate(&zs, Z_NO_FLUSH);
    // A stream decoding to more than MaxSize, or followed by bytes of the
    // block that are not its own, is not a block the writer made.
    if (zs.total_out >= room || (rc == Z_STREAM_END && zs.avail_in != 0)) rc = Z_DATA_ERROR;
    if (rc == Z_STREAM_END) break;
    // A stream asking for a preset dictionary cannot be decoded here; without
    // this it would be asked again and again.
    if (rc == Z_NEED_DICT) rc = Z_DATA_ERROR;
    if (rc < 0) {
      inflateEnd(&zs);
      CCheckFail(rc, Dest);
    }
    if (zs.avail_out == 0) {
      const size_t done = zs.total_out;
      if (done >= Dest.size()) Dest.resize(std::min(done + step, std::max(room, done + 1)));
      zs.next_out = Dest.data() + done;
      zs.avail_out = static_cast<uInt>(std::min(Dest.size(), room) - done);
    }
  }
  const auto result = static_cast<Integer>(zs.total_out);
  inflateEnd(&zs);
  if (own) Dest.resize(static_cast<size_t>(result));
  return result;
}

// [SECTION] Container

void KytSaveCompressedStream(TStream& src, TStream& target, Int64 size, TKytCompressionType cType) {
  const Int64 start = target.Position();
  target.WriteValue<Integer>(0);
  const bool zlib = cType == ctZLib;
  const Integer chunk = zlib ? KytZLibChunkSize : KytLZRWChunkSize;
  std::vector<Byte> in(static_cast<size_t>(chunk));
  std::vector<Byte> out(zlib ? 0 : static_cast<size_t>(KytLZRWChunkSize + 1));
  Integer total = 0;
  while (size > 0) {
    const Int64 got = src.Read(in.data(), chunk);
    if (got <= 0) break;
    Integer encoded;
    if (zlib)
      encoded = KytZLibCompress(in.data(), out, static_cast<Integer>(got));
    else
      encoded = KytLZRWCompress(in.data(), out.data(), static_cast<Word>(got));
    target.WriteValue<Integer>(encoded);
    target.WriteBuffer(out.data(), encoded);
    total += encoded + 4;
    size -= got;
  }
  const Int64 end = target.Position();
  target.SetPosition(start);
  target.WriteValue<Integer>(total);
  target.SetPosition(end);
}

void KytLoadCompressedStream(TStream& src, TStream& target, TKytCompressionType cType) {
  const bool zlib = cType == ctZLib;
  const Integer chunk = zlib ? KytZLibChunkSize : KytLZRWChunkSize;
  auto bad = [zlib]() {
    if (zlib) throw EKytCompressionError(u"Compression error " + IntToStr(Z_DATA_ERROR));
    LZRWError();
  };
  // Every size field is held against what was read: the total must be made
  // of whole chunks, a chunk must fit in what the total leaves, decode to
  // at most a chunk's worth and, unless it is the last, to exactly that (the
  // writer fills every chunk but the last).
  Integer total = src.ReadValue<Integer>();
  if (total < 0) bad();
  std::vector<Byte> in;
  std::vector<Byte> out(static_cast<size_t>(KytLZRWChunkSize));
  Integer previous = chunk;
  while (total > 0) {
    const Integer encoded = src.ReadValue<Integer>();
    if (previous != chunk) bad();  // a chunk before this one was not full
    if (encoded < 0 || encoded > (zlib ? kMaxEncodedChunk : kMaxEncodedLZRWChunk) || encoded > total - 4) bad();
    in.resize(static_cast<size_t>(encoded));
    src.ReadBuffer(in.data(), encoded);
    Integer decoded;
    if (zlib) {
      decoded = KytZLibDecompress(in.data(), out, encoded, KytZLibChunkSize);
    } else {
      decoded = KytLZRWDecompress(in.data(), out.data(), static_cast<Word>(encoded), KytLZRWChunkSize);
      // A compressed block is only written when it is smaller than its source.
      if (encoded > 0 && in[0] != kStored && decoded < encoded) bad();
    }
    target.WriteBuffer(out.data(), decoded);
    total -= encoded + 4;
    previous = decoded;
  }
}

}  // namespace kyt
