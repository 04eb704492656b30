// Block codecs on the same data cut into the same chunks as the compressed
// stream container (32781 bytes): the pack's LZRW codec against LZ4 and
// zlib at level 1. Throughput counts uncompressed bytes; "ratio" is encoded
// size / source size.
//
// Text: the license texts of /usr/share/common-licenses (English prose,
// about 260 KB) when present, otherwise generated sentences. Bitmap: a
// generated 24-bit 512 x 512 image of flat panels, gradients and a little
// noise, the kind of picture that skins and glyph caches hold.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "archive/compressed_stream.h"

namespace {

using Bytes = std::vector<unsigned char>;
// Both this size and the size plus one fit into 16 bits, so the casts to Word below lose nothing.
constexpr size_t kChunk = kyt::KytLZRWChunkSize;

// The fixed seed yields the same word sequence on each run. Sentences have 5 to 16 words, and the
// last one is finished, so the result can run slightly past 262144 bytes.
Bytes GeneratedText() {
  std::mt19937 rng(42);
  const char* words[] = {"the",  "theme",   "color", "scheme", "of",    "a",      "ribbon", "gradient",
                         "fill", "renders", "each",  "button", "with",  "frame",  "and",    "text",
                         "when", "loaded",  "from",  "file",   "which", "stores", "XML",    "cabinet"};
  std::string s;
  while (s.size() < 262144) {
    int n = 5 + static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) {
      std::string w = words[rng() % 24];
      if (i == 0) w[0] = static_cast<char>(std::toupper(w[0]));
      s += w;
      s += i + 1 < n ? " " : ".\n";
    }
  }
  return Bytes(s.begin(), s.end());
}

// Joins the files into one block of text. If the directory cannot be opened, the error code
// overload gives an empty iteration instead of throwing, and the empty result makes Text fall back
// to generated sentences.
Bytes LicenseText() {
  namespace fs = std::filesystem;
  Bytes out;
  std::error_code ec;
  std::set<fs::path> seen;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator("/usr/share/common-licenses", ec)) files.push_back(e.path());
  // Directory order is unspecified; sorting keeps the chunk contents the same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    fs::path real = fs::canonical(f, ec);
    // Several names may link to one file. Comparing resolved paths takes each file in once.
    if (ec || !fs::is_regular_file(real) || !seen.insert(real).second) continue;
    std::ifstream in(real, std::ios::binary);
    out.insert(out.end(), std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

// Built on the first call and then shared by reference. The benchmarks fetch it before their timed
// loops, so loading is not measured. Fewer than 100000 bytes of license text count as absent.
const Bytes& Text() {
  static const Bytes text = [] {
    Bytes t = LicenseText();
    return t.size() >= 100000 ? t : GeneratedText();
  }();
  return text;
}

const Bytes& Bitmap() {
  static const Bytes bmp = [] {
    const int w = 512, h = 512;
    Bytes b(static_cast<size_t>(w * h * 3));
    std::mt19937 rng(3);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        unsigned char* p = &b[static_cast<size_t>((y * w + x) * 3)];
        // The image is 8 x 8 panels of 64 pixels, numbered row by row. The pixel x = 130, y = 70
        // is in panel 8 + 2 = 10, and 10 % 3 = 1 makes it a vertical gradient. As 8 is not a
        // multiple of 3, the kinds shift from one panel row to the next.
        const int panel = (y / 64) * 8 + x / 64;
        if (panel % 3 == 0) {  // flat panel
          p[0] = 0xF0;
          p[1] = 0xD8;
          p[2] = 0xC4;
        } else if (panel % 3 == 1) {  // vertical gradient
          p[0] = static_cast<unsigned char>(200 - (y % 64) * 2);
          p[1] = static_cast<unsigned char>(220 - (y % 64));
          p[2] = 0xFF;
        } else {  // diagonal gradient with noise
          // No value wraps here: the last panel of this kind is 62, where x + y is at most 447 +
          // 511 = 958, which gives 239 plus noise of up to 3.
          p[0] = static_cast<unsigned char>((x + y) / 4 + (rng() & 3));
          p[1] = static_cast<unsigned char>(x / 2);
          p[2] = static_cast<unsigned char>(y / 2);
        }
      }
    }
    return b;
  }();
  return bmp;
}

const Bytes& Data(int which) { return which == 0 ? Text() : Bitmap(); }
// Repeats the size test of Text, so the label names the data really used. This reads the license
// files again, which is harmless to the timing because Report runs after the loop.
const char* Label(int which) { return which == 0 ? (LicenseText().size() >= 100000 ? "licenses" : "generated") : "bitmap"; }

// Blocks are kept apart because each decoder needs the exact size of its block. Total sums the
// encoded bytes alone, without any container size fields.
struct Encoded {
  std::vector<Bytes> Chunks;
  size_t Total = 0;
};

// Expects encoded to be the size of one pass over src, while the processed bytes cover all
// iterations. A ratio below 1 means the data shrank.
void Report(benchmark::State& state, const Bytes& src, size_t encoded) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
  state.counters["ratio"] = static_cast<double>(encoded) / static_cast<double>(src.size());
  state.SetLabel(Label(static_cast<int>(state.range(0))));
}

// [SECTION] LZRW

Encoded LZRWEncode(const Bytes& src) {
  Encoded e;
  for (size_t at = 0; at < src.size(); at += kChunk) {
    const size_t n = std::min(kChunk, src.size() - at);
    // The extra byte is for the marker in front of a chunk that does not shrink; the buffer is
    // then cut to the encoded size.
    Bytes out(n + 1);
    out.resize(kyt::KytLZRWCompress(src.data() + at, out.data(), static_cast<kyt::Word>(n)));
    e.Total += out.size();
    e.Chunks.push_back(std::move(out));
  }
  return e;
}

void BM_LZRW_Compress(benchmark::State& state) {
  const Bytes& src = Data(static_cast<int>(state.range(0)));
  Bytes out(kChunk + 1);
  size_t total = 0;
  for (auto _ : state) {
    // Reset in each iteration, so that after the loop it holds the size of a single pass and not
    // the sum of them all.
    total = 0;
    for (size_t at = 0; at < src.size(); at += kChunk) {
      const size_t n = std::min(kChunk, src.size() - at);
      total += kyt::KytLZRWCompress(src.data() + at, out.data(), static_cast<kyt::Word>(n));
      benchmark::DoNotOptimize(out.data());
    }
  }
  Report(state, src, total);
}

void BM_LZRW_Decompress(benchmark::State& state) {
  const Bytes& src = Data(static_cast<int>(state.range(0)));
  // Encoding happens ahead of the loop, so only decoding is timed.
  const Encoded e = LZRWEncode(src);
  Bytes out(kChunk);
  for (auto _ : state) {
    for (const Bytes& c : e.Chunks) {
      benchmark::DoNotOptimize(kyt::KytLZRWDecompress(c.data(), out.data(), static_cast<kyt::Word>(c.size()),
                                                      static_cast<kyt::Word>(kChunk)));
      // Makes the compiler treat the decoded bytes as read by someone, so the writes to out cannot
      // be dropped.
      benchmark::ClobberMemory();
    }
  }
  Report(state, src, e.Total);
}

// [SECTION] LZ4

void BM_LZ4_Compress(benchmark::State& state) {
  const Bytes& src = Data(static_cast<int>(state.range(0)));
  // With room for the worst case of a full chunk, LZ4 cannot run out of output space, and one
  // buffer serves all chunks.
  Bytes out(static_cast<size_t>(LZ4_compressBound(static_cast<int>(kChunk))));
  size_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (size_t at = 0; at < src.size(); at += kChunk) {
      const int n = static_cast<int>(std::min(kChunk, src.size() - at));
      total += static_cast<size_t>(LZ4_compress_default(reinterpret_cast<const char*>(src.data() + at),
                                                        reinterpret_cast<char*>(out.data()), n,
                                                        static_cast<int>(out.size())));
      benchmark::DoNotOptimize(out.data());
    }
  }
  Report(state, src, total);
}

void BM_LZ4_Decompress(benchmark::State& state) {
  const Bytes& src = Data(static_cast<int>(state.range(0)));
  Encoded e;
  for (size_t at = 0; at < src.size(); at += kChunk) {
    const int n = static_cast<int>(std::min(kChunk, src.size() - at));
    Bytes out(static_cast<size_t>(LZ4_compressBound(n)));
    out.resize(static_cast<size_t>(LZ4_compress_default(reinterpret_cast<const char*>(src.data() + at),
                                                        reinterpret_cast<char*>(out.data()), n,
                                                        static_cast<int>(out.size()))));
    e.Total += out.size();
    e.Chunks.push_back(std::move(out));
  }
  Bytes out(kChunk);
  for (auto _ : state) {
    for (const Bytes& c : e.Chunks) {
      benchmark::DoNotOptimize(LZ4_decompress_safe(reinterpret_cast<const char*>(c.data()),
                                                   reinterpret_cast<char*>(out.data()), static_cast<int>(c.size()),
                                                   static_cast<int>(kChunk)));
      benchmark::ClobberMemory();
    }
  }
  Report(state, src, e.Total);
}

// [SECTION] zlib level 1

void BM_ZLib1_Compress(benchmark::State& state) {
  const Bytes& src = Data(static_cast<int>(state.range(0)));
  Bytes out(compressBound(kChunk));
  size_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (size_t at = 0; at < src.size(); at += kChunk) {
      // compress2 takes the capacity in n and leaves the encoded size there, so n must be set anew
      // for each chunk; otherwise the next one would get the previous result's size as its
      // capacity.
      uLongf n = out.size();
      compress2(out.data(), &n, src.data() + at, std::min(kChunk, src.size() - at), 1);
      total += n;
      benchmark::DoNotOptimize(out.data());
    }
  }
  Report(state, src, total);
}

void BM_ZLib1_Decompress(benchmark::State& state) {
  const Bytes& src = Data(static_cast<int>(state.range(0)));
  Encoded e;
  for (size_t at = 0; at < src.size(); at += kChunk) {
    Bytes out(compressBound(kChunk));
    uLongf n = out.size();
    compress2(out.data(), &n, src.data() + at, std::min(kChunk, src.size() - at), 1);
    out.resize(n);
    e.Total += n;
    e.Chunks.push_back(std::move(out));
  }
  Bytes out(kChunk);
  for (auto _ : state) {
    for (const Bytes& c : e.Chunks) {
      // Also in and out: without the reset, a shorter last chunk would leave too little capacity
      // for the full chunk that starts the next pass.
      uLongf n = out.size();
      benchmark::DoNotOptimize(uncompress(out.data(), &n, c.data(), c.size()));
      benchmark::ClobberMemory();
    }
  }
  Report(state, src, e.Total);
}

// [SECTION] The container with LZRW blocks, as string lists and bitmaps use it

void BM_Container_LZRW_SaveLoad(benchmark::State& state) {
  // Times saving and loading together, including the growth of the fresh memory streams, but
  // counts the source bytes once per iteration. The ratio includes the size fields: the bitmap's
  // 786432 bytes make 24 chunks, so 4 + 24 * 4 = 100 bytes of framing.
  const Bytes& src = Data(static_cast<int>(state.range(0)));
  kyt::TMemoryStream in;
  in.WriteBuffer(src.data(), static_cast<kyt::Int64>(src.size()));
  size_t packedSize = 0;
  for (auto _ : state) {
    kyt::TMemoryStream packed, out;
    // Filling the stream, and each save after that, leaves the position at the end; without the
    // rewind there would be nothing to pack.
    in.SetPosition(0);
    kyt::KytSaveCompressedStream(in, packed, in.Size(), kyt::ctLZRW);
    // Loading starts at the current position, which is behind the container just written.
    packed.SetPosition(0);
    kyt::KytLoadCompressedStream(packed, out, kyt::ctLZRW);
    packedSize = static_cast<size_t>(packed.Size());
    benchmark::DoNotOptimize(out.Memory());
  }
  Report(state, src, packedSize);
}

}  // namespace

// Registers each function twice: argument 0 runs it on the text, 1 on the bitmap.
#define KYT_CODEC_BENCH(fn) BENCHMARK(fn)->ArgName("data")->Arg(0)->Arg(1)
KYT_CODEC_BENCH(BM_LZRW_Compress);
KYT_CODEC_BENCH(BM_LZRW_Decompress);
KYT_CODEC_BENCH(BM_LZ4_Compress);
KYT_CODEC_BENCH(BM_LZ4_Decompress);
KYT_CODEC_BENCH(BM_ZLib1_Compress);
KYT_CODEC_BENCH(BM_ZLib1_Decompress);
KYT_CODEC_BENCH(BM_Container_LZRW_SaveLoad);

BENCHMARK_MAIN();
