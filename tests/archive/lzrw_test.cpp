#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "archive/compressed_stream.h"
#include "platform/rtl/strings.h"

namespace kyt {
namespace {

using Bytes = std::vector<Byte>;

Bytes Encode(const Bytes& src) {
  Bytes out(src.size() + 1);
  out.resize(KytLZRWCompress(src.data(), out.data(), static_cast<Word>(src.size())));
  return out;
}

Bytes Decode(const Bytes& enc, size_t cap = KytLZRWChunkSize) {
  Bytes out(cap);
  out.resize(KytLZRWDecompress(enc.data(), out.data(), static_cast<Word>(enc.size()), static_cast<Word>(cap)));
  return out;
}

Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

Bytes Random(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& c : b) c = static_cast<Byte>(rng());
  return b;
}

void ExpectLZRWError(const Bytes& enc, size_t cap = KytLZRWChunkSize) {
  try {
    Decode(enc, cap);
    ADD_FAILURE() << "no error";
  } catch (const EKytCompressionError& e) {
    EXPECT_EQ(e.Message(), u"LZRW Error!");
  }
}

TEST(LZRW, EncodesTheDocumentedShapes) {
  struct Case {
    const char* Name;
    Bytes Source;
    Bytes Encoded;
  } cases[] = {
      // One run item: 0, (20 - 16) as 16 bits, the byte; control word 1000...
      {"20 equal bytes", Bytes(20, 'q'), {0x40, 0x80, 0x00, 0x00, 0x00, 0x04, 'q'}},
      // Three literals, then one match of length 9 at distance 3: (3 << 4) + 6.
      {"abcabcabcabc", Text("abcabcabcabc"), {0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x36}},
      {"empty", {}, {0x80}},
      {"three bytes are stored", Text("aaa"), {0x80, 'a', 'a', 'a'}},
      // Longest match: 3 literals and an 18-byte match at distance 3 (0x3F).
      {"longest match", Text("xyzxyzxyzxyzxyzxyzxyz"), {0x40, 0x10, 0x00, 'x', 'y', 'z', 0x00, 0x3F}},
      // Longest run: 4095 bytes (count - 16 = 0x0FEF).
      {"longest run", Bytes(4095, 7), {0x40, 0x80, 0x00, 0x00, 0x0F, 0xEF, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Encode(c.Source), c.Encoded);
    EXPECT_EQ(Decode(c.Encoded), c.Source);
  }
}

TEST(LZRW, SplitsRunsAndMatchesAtTheirLimits) {
  // 4096 equal bytes: a run of 4095, then one literal (no match can start:
  // its key position is one of the last two).
  Bytes run(4096, 9);
  EXPECT_EQ(Encode(run), (Bytes{0x40, 0x80, 0x00, 0x00, 0x0F, 0xEF, 9, 9}));
  EXPECT_EQ(Decode(Encode(run)), run);

  // 22 bytes of a period-3 pattern: 3 literals, an 18-byte match, then a
  // literal (one byte left).
  Bytes pattern = Text("xyzxyzxyzxyzxyzxyzxyzx");
  EXPECT_EQ(Encode(pattern), (Bytes{0x40, 0x10, 0x00, 'x', 'y', 'z', 0x00, 0x3F, 'x'}));
}

TEST(LZRW, StoresWhatDoesNotShrink) {
  Bytes noise = Random(200, 1);
  Bytes enc = Encode(noise);
  ASSERT_EQ(enc.size(), 201u);
  EXPECT_EQ(enc[0], 0x80);
  EXPECT_TRUE(std::equal(noise.begin(), noise.end(), enc.begin() + 1));
  EXPECT_EQ(Decode(enc), noise);
}

// The size is 16 bits: 65,535 bytes that do not shrink have no stored form
// (it would be 65,536 bytes long) and are refused; one byte less is stored.
TEST(LZRW, RefusesBlocksWhoseStoredFormHasNoSize) {
  const Bytes noise = Random(65535, 7);
  Bytes out(noise.size() + 1);
  try {
    KytLZRWCompress(noise.data(), out.data(), 65535);
    ADD_FAILURE() << "no error";
  } catch (const EKytCompressionError& e) {
    EXPECT_EQ(KytToUtf8(e.Message()), "LZRW Error!");
  }
  const Bytes shorter(noise.begin(), noise.end() - 1);
  const Bytes stored = Encode(shorter);
  EXPECT_EQ(stored.size(), 65535u);
  EXPECT_EQ(Decode(stored, 65534), shorter);
  const Bytes zeros(65535, 0);  // shrinks: its size fits
  EXPECT_EQ(Decode(Encode(zeros), 65535), zeros);
}

TEST(LZRW, RoundTripsMixedData) {
  // Text, runs, noise and far repeats, up to a full chunk and beyond the
  // positions that no longer match (32768 and up).
  std::mt19937 rng(7);
  Bytes data;
  const char* words[] = {"theme ", "color ", "scheme ", "ribbon ", "gradient ", "\r\n", "Blue ", "Silver "};
  while (data.size() < static_cast<size_t>(KytLZRWChunkSize)) {
    switch (rng() % 4) {
      case 0: data.insert(data.end(), 17 + rng() % 300, static_cast<Byte>(rng())); break;
      case 1: {
        Bytes r = Random(rng() % 64, rng());
        data.insert(data.end(), r.begin(), r.end());
        break;
      }
      default:
        for (int i = 0; i < 20; ++i) {
          const char* w = words[rng() % 8];
          data.insert(data.end(), w, w + std::strlen(w));
        }
    }
  }
  for (size_t n : {size_t{4}, size_t{5}, size_t{17}, size_t{1000}, size_t{32767}, size_t{32768},
                   static_cast<size_t>(KytLZRWChunkSize)}) {
    SCOPED_TRACE(n);
    Bytes src(data.begin(), data.begin() + static_cast<long>(n));
    Bytes enc = Encode(src);
    EXPECT_LE(enc.size(), n + 1);
    EXPECT_EQ(Decode(enc), src);
  }
  EXPECT_LT(Encode(Bytes(data.begin(), data.begin() + KytLZRWChunkSize)).size(), data.size() / 2);
}

// The block format written step by step, the plain way, as the reference
// the fast encoder must agree with byte for byte.
Bytes ReferenceEncode(const Bytes& s) {
  const int n = static_cast<int>(s.size());
  Bytes out(static_cast<size_t>(n) + 8);
  std::vector<std::int16_t> table(4096, -1);
  out[0] = 0x40;
  int x = 0, y = 3, z = 1, bit = 0;
  std::uint16_t command = 0;
  auto at = [&](int i) -> int { return i < n ? s[static_cast<size_t>(i)] : 0; };
  while (x < n && y <= n) {
    if (bit > 15) {
      out[z] = static_cast<Byte>(command >> 8);
      out[z + 1] = static_cast<Byte>(command);
      z = y;
      y += 2;
      bit = 0;
    }
    int size = 1;
    while (x + size < n && size < 4095 && at(x + size) == at(x)) ++size;
    if (size >= 16) {
      out[y] = 0;
      out[y + 1] = static_cast<Byte>((size - 16) >> 8);
      out[y + 2] = static_cast<Byte>(size - 16);
      out[y + 3] = static_cast<Byte>(at(x));
      y += 4;
      x += size;
      command = static_cast<std::uint16_t>(command * 2 + 1);
    } else {
      const unsigned key = ((((at(x) << 4) ^ at(x + 1)) << 4 ^ at(x + 2)) * 40543u >> 4) & 0xFFF;
      const int p = table[key];
      int len = 0;
      if (p != -1 && x - p < 4096)
        while (len < 18 && x + len < n && at(x + len) == at(p + len)) ++len;
      table[key] = static_cast<std::int16_t>(x);
      if (len >= 3) {
        const unsigned item = (static_cast<unsigned>(x - p) << 4) + static_cast<unsigned>(len - 3);
        out[y] = static_cast<Byte>(item >> 8);
        out[y + 1] = static_cast<Byte>(item);
        y += 2;
        x += len;
        command = static_cast<std::uint16_t>(command * 2 + 1);
      } else {
        out[y++] = static_cast<Byte>(at(x));
        ++x;
        command = static_cast<std::uint16_t>(command * 2);
      }
    }
    ++bit;
  }
  command = static_cast<std::uint16_t>(command << (16 - bit));
  out[z] = static_cast<Byte>(command >> 8);
  out[z + 1] = static_cast<Byte>(command);
  if (y > n) {
    out.assign(1, 0x80);
    out.insert(out.end(), s.begin(), s.end());
  } else {
    out.resize(static_cast<size_t>(y));
  }
  return out;
}

TEST(LZRW, AgreesWithTheStepByStepEncoder) {
  // Sources of every kind and size the fast paths and their hand-over to the
  // careful end of a block meet: letters, words, long runs, 3-byte pixels,
  // noise, sizes around the edges of the fast part, and blocks beyond 32768
  // bytes.
  std::mt19937 rng(99);
  const char* words[] = {"theme ", "the ", "gradient ", "colour ", "scheme ", "ribbon ", "of ", "a ", "\r\n"};
  for (int round = 0; round < 300; ++round) {
    const size_t n = round < 40 ? static_cast<size_t>(round) : 1 + rng() % (round % 7 == 0 ? 65535 : 3000);
    Bytes src;
    const int kind = round % 5;
    while (src.size() < n) {
      const unsigned r = rng();
      if (kind == 0) src.push_back(static_cast<Byte>('a' + r % 6));
      else if (kind == 4) src.insert(src.end(), words[r % 9], words[r % 9] + std::strlen(words[r % 9]));
      else if (kind == 1) src.insert(src.end(), 1 + r % 40, static_cast<Byte>(r >> 8 & 3));
      else if (kind == 2) {
        const Byte px[3] = {static_cast<Byte>(r), static_cast<Byte>(r >> 8), static_cast<Byte>(r >> 16)};
        for (unsigned k = 0; k < 1 + (r >> 24) % 30; ++k) src.insert(src.end(), px, px + 3);
      } else src.push_back(static_cast<Byte>(r % (1 + round % 256)));
    }
    src.resize(n);
    SCOPED_TRACE(testing::Message() << "round " << round << ", " << n << " bytes");
    const Bytes enc = Encode(src);
    ASSERT_EQ(enc, ReferenceEncode(src));
    ASSERT_EQ(Decode(enc, 65535), src);
  }
}

// Sources the size of the edges of the encoder's parts: blocks too small to
// code, the last sizes coded only item by item, the first that reach the
// group-at-a-time part, the distance window, the positions that no longer
// match and the full chunk; each as noise, words, pixel rows of flat panels,
// gradients and noise, and runs over a small alphabet.
TEST(LZRW, AgreesWithTheStepByStepEncoderAtTheEdgesOfItsParts) {
  std::mt19937 rng(26);
  const char* words[] = {"theme ", "ribbon ", "gradient ", "of ", "\r\n", "Silver "};
  Bytes pixels, prose, runs;
  for (int y = 0; pixels.size() < 70000; ++y) {
    for (int x = 0; x < 256; ++x) {
      const int panel = (y / 16) * 4 + x / 64;
      const Byte px[3] = {panel % 3 == 0   ? Byte{0xF0}
                          : panel % 3 == 1 ? static_cast<Byte>(200 - y % 16 * 2)
                                           : static_cast<Byte>((x + y) / 4 + (rng() & 3)),
                          static_cast<Byte>(panel % 3 == 2 ? x / 2 : 0xD8), static_cast<Byte>(y)};
      pixels.insert(pixels.end(), px, px + 3);
    }
  }
  while (prose.size() < 70000) {
    const char* w = words[rng() % 6];
    prose.insert(prose.end(), w, w + std::strlen(w));
  }
  while (runs.size() < 70000) runs.insert(runs.end(), 1 + rng() % 24, static_cast<Byte>('a' + rng() % 3));
  const Bytes noise = Random(70000, 26);
  const size_t sizes[] = {0,    1,    2,    3,    4,     17,    18,    19,    20,   300,
                          305,  306,  307,  308,  600,   4095,  4096,  4097,  8192, 32767,
                          32768, 32769, 32780, static_cast<size_t>(KytLZRWChunkSize), 32782, 65534};
  // 65,534 bytes of noise are the longest source with a stored form.
  const Bytes* sources[] = {&noise, &prose, &pixels, &runs};
  for (int k = 0; k < 4; ++k) {
    for (size_t n : sizes) {
      const Bytes src(sources[k]->begin(), sources[k]->begin() + static_cast<long>(n));
      SCOPED_TRACE(testing::Message() << "source " << k << ", " << n << " bytes");
      const Bytes enc = Encode(src);
      ASSERT_EQ(enc, ReferenceEncode(src));
      ASSERT_EQ(Decode(enc, 65535), src);
    }
  }
}

// Decodes a block item by item, the plain way.
Bytes ReferenceDecode(const Bytes& b) {
  Bytes out;
  if (b.empty()) return out;
  if (b[0] == 0x80) return Bytes(b.begin() + 1, b.end());
  size_t x = 1;
  while (x < b.size()) {
    const unsigned command = static_cast<unsigned>(b[x]) << 8 | b[x + 1];
    x += 2;
    for (int bit = 15; bit >= 0 && x < b.size(); --bit) {
      if (!(command >> bit & 1)) {
        out.push_back(b[x++]);
        continue;
      }
      const unsigned offset = static_cast<unsigned>(b[x]) << 4 | b[x + 1] >> 4;
      if (offset) {
        for (unsigned i = 0; i < (b[x + 1] & 0x0Fu) + 3; ++i) out.push_back(out[out.size() - offset]);
        x += 2;
      } else {
        out.insert(out.end(), (static_cast<size_t>(b[x + 1]) << 8 | b[x + 2]) + 16, b[x + 3]);
        x += 4;
      }
    }
  }
  return out;
}

TEST(LZRW, DecodesEveryItemShapeAsTheStepByStepDecoder) {
  // Blocks made item by item (not by the encoder, which never writes some
  // of these): matches at every distance from 1 to 40 and far ones, every
  // length, runs long and short, stretches of literals, in blocks long
  // enough for the word-at-a-time part and ending in its careful part.
  std::mt19937 rng(5);
  for (int round = 0; round < 200; ++round) {
    Bytes block{0x40};
    size_t y = 0;
    const size_t target = 200 + rng() % 32000;
    while (y < target) {
      const size_t z = block.size();
      block.insert(block.end(), {0, 0});
      unsigned command = 0;
      for (int item = 0; item < 16 && y < target; ++item) {
        const unsigned r = rng();
        if (r % 3 == 0 || y == 0) {
          block.push_back(static_cast<Byte>(r >> 8));
          ++y;
          continue;
        }
        command |= 0x8000u >> item;
        if (r % 29 == 1 && y + 4111 < 32781) {
          const unsigned count = (r >> 8) % (round % 4 == 0 ? 4096 : 40);
          block.insert(block.end(), {0, static_cast<Byte>(count >> 8), static_cast<Byte>(count), static_cast<Byte>(r)});
          y += count + 16;
          continue;
        }
        const unsigned far = (r >> 8) % 4 == 0 ? 1 + (r >> 10) % 4095 : 1 + (r >> 10) % 40;
        const unsigned offset = static_cast<unsigned>(std::min<size_t>(far, y));
        const unsigned len = 3 + (r >> 24) % 16;
        block.insert(block.end(), {static_cast<Byte>(offset >> 4), static_cast<Byte>(offset << 4 | (len - 3))});
        y += len;
      }
      block[z] = static_cast<Byte>(command >> 8);
      block[z + 1] = static_cast<Byte>(command);
    }
    if (y > 32781 || block.size() > 0xFFFF) continue;
    SCOPED_TRACE(testing::Message() << "round " << round << ", " << y << " bytes");
    const Bytes want = ReferenceDecode(block);
    ASSERT_EQ(want.size(), y);
    ASSERT_EQ(Decode(block), want);
    ASSERT_EQ(Decode(block, y), want);  // into a destination of exactly its size
  }
}

std::uint64_t Fnv1a(const Bytes& b) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (Byte c : b) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

// The bytes the codec wrote before it was made faster, fixed: a container
// of three chunks of words, pixels, runs and noise, by its size and hash.
TEST(LZRW, WritesTheSameBytesAsEver) {
  std::mt19937 rng(2024);
  const char* words[] = {"theme ", "color ", "scheme ", "ribbon ", "gradient ", "\r\n", "Blue ", "Silver "};
  Bytes data;
  while (data.size() < 80000) {
    const unsigned r = rng();
    switch (r % 4) {
      case 0: data.insert(data.end(), 1 + r % 200, static_cast<Byte>(r >> 8)); break;
      case 1:
        for (unsigned k = 0; k < 1 + (r >> 8) % 40; ++k) data.insert(data.end(), {static_cast<Byte>(r >> 16), 0xD8, 0xC4});
        break;
      case 2:
        for (unsigned k = 0; k < (r >> 8) % 50; ++k) data.push_back(static_cast<Byte>(rng()));
        break;
      default:
        for (int i = 0; i < 10; ++i) {
          const char* w = words[rng() % 8];
          data.insert(data.end(), w, w + std::strlen(w));
        }
    }
  }
  TMemoryStream in, container;
  in.WriteBuffer(data.data(), static_cast<Int64>(data.size()));
  in.SetPosition(0);
  KytSaveCompressedStream(in, container, static_cast<Int64>(data.size()), ctLZRW);
  EXPECT_EQ(container.Size(), 20757);
  EXPECT_EQ(Fnv1a(container.Bytes()), 17087513854853066466ull);
  container.SetPosition(0);
  TMemoryStream back;
  KytLoadCompressedStream(container, back, ctLZRW);
  EXPECT_EQ(back.Bytes(), data);
}

TEST(LZRW, CorruptBlocksRaiseInsteadOfReadingOrWritingOutOfBounds) {
  struct Case {
    const char* Name;
    Bytes Encoded;
    size_t Cap;
  } cases[] = {
      {"match before the start of the output", {0x40, 0x80, 0x00, 0x00, 0x10}, 100},
      {"match reaching one byte too far back", {0x40, 0x40, 0x00, 'a', 0x00, 0x20}, 100},
      {"run past the destination", {0x40, 0x80, 0x00, 0x00, 0x00, 0x04, 'q'}, 19},
      {"literals past the destination", {0x40, 0x00, 0x00, 'a', 'b', 'c'}, 2},
      {"stored block past the destination", {0x80, 1, 2, 3}, 2},
      {"match cut short", {0x40, 0x40, 0x00, 'a', 0x00}, 100},
      {"run cut short", {0x40, 0x80, 0x00, 0x00, 0x00, 0x04}, 100},
      {"control word cut short", {0x40}, 100},
      {"last control word announcing a match it lacks", {0x40, 0x40, 0x00, 'a'}, 100},
      {"second control word cut short",
       {0x40, 0x00, 0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 0x80},
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectLZRWError(c.Encoded, c.Cap);
  }
  // The documented shapes still decode into a destination of exactly their size.
  EXPECT_EQ(Decode({0x40, 0x80, 0x00, 0x00, 0x00, 0x04, 'q'}, 20), Bytes(20, 'q'));
  EXPECT_EQ(Decode({0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x36}, 12), Text("abcabcabcabc"));
  EXPECT_EQ(Decode({}, 0), Bytes{});
}

}  // namespace
}  // namespace kyt
