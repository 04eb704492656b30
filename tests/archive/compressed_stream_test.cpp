/*
 * Checks the chunked container that KytSaveCompressedStream writes and KytLoadCompressedStream
 * reads, for the LZRW and zlib codecs, and the zlib block functions on their own. A container is a
 * 32-bit total followed by chunks, each a 32-bit encoded size and its bytes; the total counts the
 * chunks' size fields but not itself. The tests make repeatable bytes, save them, walk the chunks
 * without the loader's help, and then load them whole or damaged. A stream has one position for
 * reading and writing, so it must be set back before loading.
 */
#include "archive/compressed_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

namespace kyt {
namespace {

using Bytes = std::vector<Byte>;

// The same n and seed give the same bytes on any platform, since the standard fixes the output of
// mt19937 and no library distribution is used.
Bytes Sample(size_t n, unsigned seed) {
  // Compressible but not trivial: words with noise.
  std::mt19937 rng(seed);
  const char* words[] = {"alpha ", "beta ", "gamma ", "delta ", "\r\n"};
  Bytes b;
  while (b.size() < n) {
    // About one step in eight adds a random byte, which breaks up the runs of words.
    if (rng() % 8 == 0) {
      b.push_back(static_cast<Byte>(rng()));
    } else {
      const char* w = words[rng() % 5];
      b.insert(b.end(), w, w + std::strlen(w));
    }
  }
  // The last word may overshoot n by a few bytes; this cuts the result to exactly n.
  b.resize(n);
  return b;
}

TMemoryStream StreamOf(const Bytes& b) {
  TMemoryStream s;
  if (!b.empty()) s.WriteBuffer(b.data(), static_cast<Int64>(b.size()));
  // Writing leaves the position at the end, where a reader would find nothing.
  s.SetPosition(0);
  return s;
}

Integer Int32At(const TMemoryStream& s, size_t pos) {
  Integer v;
  // Copied rather than read through a pointer, because chunk sizes can lie at odd offsets. The
  // caller makes sure that four bytes are there.
  std::memcpy(&v, s.Memory() + pos, 4);
  return v;
}

struct Chunk {
  // The size field lies just before, at Offset - 4, which the test of wrong sizes relies on.
  size_t Offset;  // of the encoded bytes
  Integer Size;
};

// The chunks of the container at pos, checked against its total.
std::vector<Chunk> Chunks(const TMemoryStream& s, size_t pos) {
  std::vector<Chunk> chunks;
  const Integer total = Int32At(s, pos);
  size_t p = pos + 4;
  Integer sum = 0;
  while (sum < total) {
    const Integer c = Int32At(s, p);
    chunks.push_back({p + 4, c});
    p += 4 + static_cast<size_t>(c);
    // The size field counts towards the total: chunks of 10 and 20 bytes give 4 + 10 + 4 + 20 =
    // 38.
    sum += 4 + c;
  }
  EXPECT_EQ(sum, total);
  // Holds only when the container is the last thing in the stream, as it is in the tests that call
  // this.
  EXPECT_EQ(p, s.Bytes().size());
  return chunks;
}

Bytes Load(TMemoryStream& container, TKytCompressionType t) {
  // Expects the container at the very start of the stream; a container behind other data has to be
  // loaded directly.
  container.SetPosition(0);
  TMemoryStream out;
  KytLoadCompressedStream(container, out, t);
  return out.Bytes();
}

TEST(CompressedStream, EmptySourceWritesATotalOfZero) {
  for (auto t : {ctLZRW, ctZLib}) {
    TMemoryStream src, target;
    KytSaveCompressedStream(src, target, 0, t);
    EXPECT_EQ(target.Bytes(), (Bytes{0, 0, 0, 0}));
    EXPECT_TRUE(Load(target, t).empty());
  }
}

TEST(CompressedStream, SplitsIntoChunksOfTheCodecsSize) {
  // The last chunk takes what is left: 40000 - 32781 = 7219 for LZRW, 40000 - 32767 = 7233 for
  // zlib, and 100000 - 3 * 32781 = 1657.
  const Bytes data = Sample(100000, 3);
  struct Case {
    TKytCompressionType Type;
    size_t Size;
    std::vector<size_t> Sources;
  } cases[] = {
      {ctLZRW, 40000, {32781, 7219}},
      {ctZLib, 40000, {32767, 7233}},
      {ctLZRW, 100000, {32781, 32781, 32781, 1657}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Size);
    Bytes src(data.begin(), data.begin() + static_cast<long>(c.Size));
    TMemoryStream in = StreamOf(src), target;
    target.WriteBuffer("head", 4);  // the container starts at the target's position
    KytSaveCompressedStream(in, target, static_cast<Int64>(src.size()), c.Type);
    EXPECT_EQ(target.Position(), target.Size());
    const auto chunks = Chunks(target, 4);
    ASSERT_EQ(chunks.size(), c.Sources.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
      // Larger than a chunk of either codec, so a chunk cut too long would show as a wrong size.
      Bytes decoded(40000);
      const Byte* enc = target.Memory() + chunks[i].Offset;
      if (c.Type == ctLZRW) {
        decoded.resize(KytLZRWDecompress(enc, decoded.data(), static_cast<Word>(chunks[i].Size), 40000));
      } else {
        // Each zlib chunk is a complete zlib stream.
        uLongf n = decoded.size();
        ASSERT_EQ(uncompress(decoded.data(), &n, enc, static_cast<uLong>(chunks[i].Size)), Z_OK);
        decoded.resize(n);
      }
      EXPECT_EQ(decoded.size(), c.Sources[i]);
    }
    TMemoryStream out;
    target.SetPosition(4);
    KytLoadCompressedStream(target, out, c.Type);
    EXPECT_EQ(out.Bytes(), src);
  }
}

TEST(CompressedStream, ReadsWholeChunksEvenWhenSizeIsSmaller) {
  const Bytes data = Sample(50000, 5);
  TMemoryStream in = StreamOf(data), target;
  // The size is compared between chunks, not within one. Asking for 100 bytes still reads a full
  // LZRW chunk from the source, so the container can hold more than was asked for.
  KytSaveCompressedStream(in, target, 100, ctLZRW);
  ASSERT_EQ(Chunks(target, 0).size(), 1u);
  EXPECT_EQ(Load(target, ctLZRW), Bytes(data.begin(), data.begin() + KytLZRWChunkSize));
}

TEST(CompressedStream, LoadingBadContainersRaises) {
  const Bytes data = Sample(5000, 9);
  TMemoryStream in = StreamOf(data), good;
  // 5000 bytes fit in one chunk, so the total lies at offset 0, the chunk's size at 4 and its data
  // at 8; the patches below use these offsets.
  KytSaveCompressedStream(in, good, 5000, ctLZRW);
  const Bytes g = good.Bytes();

  auto patched = [&](size_t at, std::initializer_list<Byte> bytes) {
    Bytes b = g;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  struct Case {
    const char* Name;
    Bytes Container;
    // True where the loader runs out of bytes and the stream raises; false where the size or the
    // data are refused as a compression error.
    bool ReadError;
  } cases[] = {
      {"truncated chunk", Bytes(g.begin(), g.end() - 5), true},
      {"total beyond the chunks", patched(0, {0xFF, 0xFF, 0, 0}), true},
      {"negative chunk size", patched(4, {0xFF, 0xFF, 0xFF, 0xFF}), false},
      {"chunk size beyond 16 bits", patched(4, {0x00, 0x00, 0x01, 0x00}), false},
      {"match before the start", patched(8, {0x40, 0x80, 0x00, 0x00, 0x10}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryStream s = StreamOf(c.Container), out;
    if (c.ReadError) {
      EXPECT_THROW(KytLoadCompressedStream(s, out, ctLZRW), EReadError);
    } else {
      try {
        KytLoadCompressedStream(s, out, ctLZRW);
        ADD_FAILURE() << "no error";
      } catch (const EKytCompressionError& e) {
        EXPECT_EQ(e.Message(), u"LZRW Error!");
      }
    }
  }
  // A total that ends inside a chunk is a lie too.
  TMemoryStream s = StreamOf(patched(0, {1, 0, 0, 0})), out;
  // The total of 1 is passed by the chunk's size field alone, so the loader must check that the
  // chunks end exactly on the total.
  EXPECT_THROW(KytLoadCompressedStream(s, out, ctLZRW), EKytCompressionError);
}

// Every size field of a two-chunk container told wrong, per codec: each
// load fails, none gives short or wrong bytes without an error.
TEST(CompressedStream, LyingSizeFieldsAreRefused) {
  // 40000 bytes make two chunks with either codec, so there is both a size field in the middle and
  // one before the last chunk.
  const Bytes data = Sample(40000, 17);
  for (auto t : {ctLZRW, ctZLib}) {
    SCOPED_TRACE(t == ctLZRW ? "LZRW" : "zlib");
    TMemoryStream in = StreamOf(data), good;
    KytSaveCompressedStream(in, good, static_cast<Int64>(data.size()), t);
    const Bytes g = good.Bytes();
    const auto chunks = Chunks(good, 0);
    ASSERT_EQ(chunks.size(), 2u);
    // The bytes with the 32-bit field at `at` changed by `by`, and `tail`
    // bytes of the following data appended (so that reading on finds some).
    auto lie = [&](size_t at, Integer by, size_t tail = 0) {
      Bytes b = g;
      Integer v;
      std::memcpy(&v, b.data() + at, 4);
      // The fields hold small positive numbers, so adding -0x7FFFFFF0 gives a negative value
      // without overflowing.
      v += by;
      std::memcpy(b.data() + at, &v, 4);
      b.insert(b.end(), tail, 0x55);
      return b;
    };
    const size_t first = chunks[0].Offset - 4, second = chunks[1].Offset - 4;
    struct Case {
      const char* Name;
      Bytes Container;
    } cases[] = {
        {"total one more", lie(0, 1, 8)},
        {"total one less", lie(0, -1)},
        {"total four more", lie(0, 4, 8)},
        {"total negative", lie(0, -0x7FFFFFF0)},
        {"total of the first chunk and a half", lie(0, -(chunks[1].Size / 2))},
        {"first chunk one longer", lie(first, 1)},
        {"first chunk one shorter", lie(first, -1)},
        {"first chunk ten shorter, total too", [&] {
           // Chunk size and total shrink by the same 10, so the two still agree. The next size is
           // then read from inside the first chunk's data, and the error has to be found there.
           Bytes b = lie(first, -10);
           Integer v = Int32At(good, 0) - 10;
           std::memcpy(b.data(), &v, 4);
           return b;
         }()},
        {"first chunk negative", lie(first, -0x7FFFFFF0)},
        {"first chunk beyond the total", lie(first, 0x10000)},
        {"second chunk one longer", lie(second, 1, 8)},
        {"second chunk one shorter", lie(second, -1)},
        {"second chunk zero", lie(second, -chunks[1].Size)},
        {"second chunk beyond the total", lie(second, 40000, 40000)},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      TMemoryStream s = StreamOf(c.Container), out;
      // Which exception comes depends on the field and the codec; what counts is that loading does
      // not end quietly.
      EXPECT_ANY_THROW(KytLoadCompressedStream(s, out, t));
    }
  }
}

// A chunk the writer never makes: more than a chunk's worth from a small
// block (60 MB of zeros are 61 KB of zlib).
TEST(CompressedStream, ChunksDecodingPastTheChunkSizeAreRefused) {
  // One byte more than the writer puts into a chunk, the smallest input that breaks the limit.
  const Bytes zeros(static_cast<size_t>(KytZLibChunkSize) + 1, 0);
  Bytes enc;
  const Integer n = KytZLibCompress(zeros.data(), enc, static_cast<Integer>(zeros.size()));
  TMemoryStream c;
  // The total includes the four bytes of the size field, so the container is well formed and only
  // the decoded length is wrong.
  c.WriteValue<Integer>(n + 4);
  c.WriteValue<Integer>(n);
  c.WriteBuffer(enc.data(), n);
  c.SetPosition(0);
  TMemoryStream out;
  try {
    KytLoadCompressedStream(c, out, ctZLib);
    ADD_FAILURE() << "no error";
  } catch (const EKytCompressionError& e) {
    EXPECT_EQ(e.Message(), u"Compression error -3");
  }
  EXPECT_LE(out.Size(), 0);
  // The block function takes the same limit unless told otherwise.
  Bytes back;
  EXPECT_THROW(KytZLibDecompress(enc.data(), back, n), EKytCompressionError);
  // A limit of -1 lifts the check, which shows that the block itself is sound and was refused for
  // its length alone.
  EXPECT_EQ(KytZLibDecompress(enc.data(), back, n, -1), KytZLibChunkSize + 1);
  Bytes given(100000, 7);  // a large buffer handed in does not lift the limit
  EXPECT_THROW(KytZLibDecompress(enc.data(), given, n, 1000), EKytCompressionError);
}

TEST(ZLibBlocks, RoundTripWithOwnAndGivenBuffers) {
  const Bytes data = Sample(30000, 11);
  Bytes enc;  // empty: allocated and trimmed
  const Integer n = KytZLibCompress(data.data(), enc, static_cast<Integer>(data.size()));
  EXPECT_EQ(enc.size(), static_cast<size_t>(n));
  EXPECT_EQ(enc[0], 0x78);  // zlib header
  EXPECT_EQ(enc[1], 0xDA);  // level 9

  Bytes own;
  EXPECT_EQ(KytZLibDecompress(enc.data(), own, n), 30000);
  EXPECT_EQ(own, data);

  Bytes given(10, 0xEE);  // too small: enlarged, never overrun
  const Integer m = KytZLibDecompress(enc.data(), given, n);
  ASSERT_EQ(m, 30000);
  EXPECT_GE(given.size(), 30000u);
  // The buffer may stay larger than the result, so the returned length, not the buffer's size,
  // tells how many bytes count.
  EXPECT_TRUE(std::equal(data.begin(), data.end(), given.begin()));

  // Incompressible data grows the output of the compressor.
  std::mt19937 rng(1);
  Bytes noise(5000);
  for (auto& b : noise) b = static_cast<Byte>(rng());
  // Too small on purpose: the compressor has to enlarge it to hold more than the 5000 source
  // bytes.
  Bytes small(16);
  const Integer k = KytZLibCompress(noise.data(), small, 5000);
  EXPECT_GT(k, 5000);
  Bytes back;
  EXPECT_EQ(KytZLibDecompress(small.data(), back, k), 5000);
  EXPECT_EQ(back, noise);
}

TEST(ZLibBlocks, BadStreamsRaiseAndReleaseTheBuffer) {
  const Bytes data = Sample(3000, 13);
  Bytes enc;
  const Integer n = KytZLibCompress(data.data(), enc, 3000);
  Bytes corrupt = enc;
  // The low four bits of the first byte name the method and must be 8 for deflate, so zlib rejects
  // the stream at once.
  corrupt[0] = 0x00;  // bad header
  // The header passes zlib's check, as 0x78BB = 30907 = 31 * 997, and bit 0x20 of the second byte
  // asks for a dictionary, whose id follows in four bytes. It has to be reported as bad data.
  Bytes dict = {0x78, 0xBB, 0, 0, 0, 1};  // asks for a preset dictionary
  struct Case {
    const char* Name;
    Bytes Source;
    const char16_t* Message;
  } cases[] = {
      {"bad header", corrupt, u"Compression error -3"},
      {"truncated", Bytes(enc.begin(), enc.begin() + n / 2), u"Compression error -5"},
      {"empty", Bytes{}, u"Compression error -5"},
      {"preset dictionary", dict, u"Compression error -3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts with 100 bytes, so finding it empty afterwards proves that the failing call emptied
    // it.
    Bytes out(100, 1);
    try {
      KytZLibDecompress(c.Source.data(), out, static_cast<Integer>(c.Source.size()));
      ADD_FAILURE() << "no error";
    } catch (const EKytCompressionError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
}  // namespace kyt
