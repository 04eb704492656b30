#include "platform/gdi/blend_row_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <cstring>

namespace kyt::gdi_detail {

namespace {
#if defined(__SSE2__)
// kFirstBytes[m]: m bytes of 0xFF, then zeros.
struct TFirstBytes {
  alignas(8) Byte V[9][8];
  constexpr TFirstBytes() : V{} {
    for (int m = 0; m <= 8; ++m)
      for (int j = 0; j < 8; ++j) V[m][j] = j < m ? 0xFF : 0;
  }
};
constexpr TFirstBytes kFirstBytesTable{};
constexpr const Byte (&kFirstBytes)[9][8] = kFirstBytesTable.V;
#else
struct TIdentityMap {
  Byte V[256];
  TIdentityMap() {
    for (int i = 0; i < 256; ++i) V[i] = static_cast<Byte>(i);
  }
};
const TIdentityMap& IdentityMap() {
  static const TIdentityMap map;
  return map;
}
#endif
}  // namespace

void BlendCoverageRow32Scalar(Byte* p, Integer n, const Byte* coverage, const Byte* map, COLORREF c) {
  const unsigned sb = GetBValue(c), sg = GetGValue(c), sr = GetRValue(c);
  for (Integer i = 0; i < n; ++i, p += 4) {
    const unsigned cov = map[coverage[i]];
    if (!cov) continue;
    const unsigned inv = 255u - cov;
    p[0] = static_cast<Byte>((p[0] * inv + sb * cov + 127) / 255);
    p[1] = static_cast<Byte>((p[1] * inv + sg * cov + 127) / 255);
    p[2] = static_cast<Byte>((p[2] * inv + sr * cov + 127) / 255);
    p[3] = static_cast<Byte>(p[3] + ((255u - p[3]) * cov + 127) / 255);
  }
}

#if defined(__SSE2__)
namespace {
// The alpha byte's rule is the color rule with a source of 255:
// a + ((255 - a) * k + 127) / 255 = (a * (255 - k) + 255 * k + 127) / 255,
// since the 255 * a taken out divides exactly. Every sum
// d * (255 - k) + s * k + 127 is at most 255 * 255 + 127 and fits 16 bits,
// and x / 255 = (x + 1 + (x >> 8)) >> 8 for every such x.
inline __m128i BlendTwo(__m128i d, __m128i k, __m128i src) {
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), k);
  __m128i x = _mm_add_epi16(_mm_mullo_epi16(d, inv), _mm_mullo_epi16(src, k));
  x = _mm_add_epi16(x, _mm_set1_epi16(127));
  x = _mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8));
  return _mm_srli_epi16(x, 8);
}

// Eight pixels at p by the coverages in the low 8 bytes of k.
inline void BlendEight(Byte* p, __m128i k, __m128i src) {
  const __m128i zero = _mm_setzero_si128();
  // Each pixel's coverage in its four 16-bit lanes.
  const __m128i k16 = _mm_unpacklo_epi8(k, zero);
  const __m128i k4lo = _mm_unpacklo_epi16(k16, k16), k4hi = _mm_unpackhi_epi16(k16, k16);
  const __m128i k01 = _mm_unpacklo_epi32(k4lo, k4lo), k23 = _mm_unpackhi_epi32(k4lo, k4lo);
  const __m128i k45 = _mm_unpacklo_epi32(k4hi, k4hi), k67 = _mm_unpackhi_epi32(k4hi, k4hi);
  __m128i* q = reinterpret_cast<__m128i*>(p);
  const __m128i a = _mm_loadu_si128(q), b = _mm_loadu_si128(q + 1);
  const __m128i ra = _mm_packus_epi16(BlendTwo(_mm_unpacklo_epi8(a, zero), k01, src),
                                      BlendTwo(_mm_unpackhi_epi8(a, zero), k23, src));
  const __m128i rb = _mm_packus_epi16(BlendTwo(_mm_unpacklo_epi8(b, zero), k45, src),
                                      BlendTwo(_mm_unpackhi_epi8(b, zero), k67, src));
  _mm_storeu_si128(q, ra);
  _mm_storeu_si128(q + 1, rb);
}

// Four pixels at p by the coverages in the low 4 bytes of k.
inline void BlendFour(Byte* p, __m128i k, __m128i src) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k16 = _mm_unpacklo_epi8(k, zero);
  const __m128i k4 = _mm_unpacklo_epi16(k16, k16);
  const __m128i k01 = _mm_unpacklo_epi32(k4, k4), k23 = _mm_unpackhi_epi32(k4, k4);
  __m128i* q = reinterpret_cast<__m128i*>(p);
  const __m128i a = _mm_loadu_si128(q);
  _mm_storeu_si128(q, _mm_packus_epi16(BlendTwo(_mm_unpacklo_epi8(a, zero), k01, src),
                                       BlendTwo(_mm_unpackhi_epi8(a, zero), k23, src)));
}

inline void BlendEight(Byte* p, const Byte* k8, __m128i src) {
  BlendEight(p, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k8)), src);
}

// Source lanes of two pixels: blue, green, red, 255.
inline __m128i SourceLanes(COLORREF c) {
  return _mm_setr_epi16(static_cast<short>(GetBValue(c)), static_cast<short>(GetGValue(c)),
                        static_cast<short>(GetRValue(c)), 255, static_cast<short>(GetBValue(c)),
                        static_cast<short>(GetGValue(c)), static_cast<short>(GetRValue(c)), 255);
}
}  // namespace

void BlendCoverageRow32(Byte* p, Integer n, const Byte* coverage, const Byte* map, COLORREF c, Integer room) {
  const __m128i src = SourceLanes(c);
  Integer i = 0;
  for (; i < n; i += 8, p += 32) {
    // A run's last pixels (glyph rows are often shorter than eight) go
    // through a copy, padded with coverage 0, which leaves a byte as it is.
    const Integer m = n - i < 8 ? n - i : 8;
    alignas(8) Byte k8[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    unsigned any = 0;
    for (Integer j = 0; j < m; ++j) {
      k8[j] = map[coverage[i + j]];
      any |= k8[j];
    }
    if (!any) continue;
    // Where the row goes on for eight pixels the block is blended in place:
    // the padding's coverage 0 writes its bytes back unchanged.
    if (m == 8 || room - i >= 8) {
      BlendEight(p, k8, src);
      continue;
    }
    alignas(16) Byte tail[32] = {};
    std::memcpy(tail, p, static_cast<size_t>(m) * 4);
    BlendEight(tail, k8, src);
    std::memcpy(p, tail, static_cast<size_t>(m) * 4);
  }
}

namespace {
inline void BlendInkRow(Byte* p, Integer n, const Byte* ink, __m128i src, Integer room) {
  for (Integer i = 0; i < n; i += 8, p += 32) {
    // The ink of a run's last block is cut to the run: the bytes past it
    // belong to the next row or to the padding.
    const Integer m = n - i < 8 ? n - i : 8;
    __m128i k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ink + i));
    if (m < 8) k = _mm_and_si128(k, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kFirstBytes[m])));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(k, _mm_setzero_si128())) == 0xFFFF) continue;
    // Four pixels or fewer (narrow glyphs) take half the work.
    const Integer block = m <= 4 ? 4 : 8;
    if (m == block || room - i >= block) {
      if (block == 4)
        BlendFour(p, k, src);
      else
        BlendEight(p, k, src);
      continue;
    }
    alignas(16) Byte tail[32] = {};
    std::memcpy(tail, p, static_cast<size_t>(m) * 4);
    if (block == 4)
      BlendFour(tail, k, src);
    else
      BlendEight(tail, k, src);
    std::memcpy(p, tail, static_cast<size_t>(m) * 4);
  }
}
}  // namespace

#if defined(__x86_64__) && defined(__GNUC__)
#define KYT_BLEND_AVX2 1
namespace {
// The same blend four pixels to a 256-bit register: each pixel's bytes in
// 16-bit lanes, its coverage spread over them by a byte shuffle.
__attribute__((target("avx2"))) inline __m256i BlendFourLanes(__m256i d, __m256i k, __m256i src) {
  const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), k);
  __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(d, inv), _mm256_mullo_epi16(src, k));
  x = _mm256_add_epi16(x, _mm256_set1_epi16(127));
  x = _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8));
  return _mm256_srli_epi16(x, 8);
}

// Pixels 0-3 (Half 0) or 4-7 (Half 1) of k's coverages, each four times.
__attribute__((target("avx2"))) inline __m256i SpreadCoverage(__m128i k, int aHalf) {
  const __m128i spread = aHalf == 0 ? _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3)
                                    : _mm_setr_epi8(4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
  return _mm256_cvtepu8_epi16(_mm_shuffle_epi8(k, spread));
}

__attribute__((target("avx2"))) inline void BlendFourAvx2(Byte* p, __m128i k, __m256i src) {
  __m128i* q = reinterpret_cast<__m128i*>(p);
  const __m256i r = BlendFourLanes(_mm256_cvtepu8_epi16(_mm_loadu_si128(q)), SpreadCoverage(k, 0), src);
  _mm_storeu_si128(q, _mm_packus_epi16(_mm256_castsi256_si128(r), _mm256_extracti128_si256(r, 1)));
}

__attribute__((target("avx2"))) inline void BlendEightAvx2(Byte* p, __m128i k, __m256i src) {
  __m128i* q = reinterpret_cast<__m128i*>(p);
  const __m256i r0 = BlendFourLanes(_mm256_cvtepu8_epi16(_mm_loadu_si128(q)), SpreadCoverage(k, 0), src);
  const __m256i r1 = BlendFourLanes(_mm256_cvtepu8_epi16(_mm_loadu_si128(q + 1)), SpreadCoverage(k, 1), src);
  // The pack works per 128-bit lane: pixels 0-1, 4-5, 2-3, 6-7 put in order.
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(r0, r1), 0xD8);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), packed);
}

// BlendInkRow with the AVX2 blends.
__attribute__((target("avx2"))) void BlendInkRowsAvx2(Byte* p, Integer stride, Integer rows, Integer n, const Byte* ink,
                                                      Integer inkStride, COLORREF c, Integer room) {
  const __m256i src = _mm256_setr_epi16(
      static_cast<short>(GetBValue(c)), static_cast<short>(GetGValue(c)), static_cast<short>(GetRValue(c)), 255,
      static_cast<short>(GetBValue(c)), static_cast<short>(GetGValue(c)), static_cast<short>(GetRValue(c)), 255,
      static_cast<short>(GetBValue(c)), static_cast<short>(GetGValue(c)), static_cast<short>(GetRValue(c)), 255,
      static_cast<short>(GetBValue(c)), static_cast<short>(GetGValue(c)), static_cast<short>(GetRValue(c)), 255);
  for (Integer y = 0; y < rows; ++y, p += stride, ink += inkStride) {
    Byte* row = p;
    for (Integer i = 0; i < n; i += 8, row += 32) {
      const Integer m = n - i < 8 ? n - i : 8;
      __m128i k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ink + i));
      if (m < 8) k = _mm_and_si128(k, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kFirstBytes[m])));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(k, _mm_setzero_si128())) == 0xFFFF) continue;
      const Integer block = m <= 4 ? 4 : 8;
      if (m == block || room - i >= block) {
        if (block == 4)
          BlendFourAvx2(row, k, src);
        else
          BlendEightAvx2(row, k, src);
        continue;
      }
      alignas(32) Byte tail[32] = {};
      std::memcpy(tail, row, static_cast<size_t>(m) * 4);
      if (block == 4)
        BlendFourAvx2(tail, k, src);
      else
        BlendEightAvx2(tail, k, src);
      std::memcpy(row, tail, static_cast<size_t>(m) * 4);
    }
  }
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
}  // namespace
#endif

void BlendInkRow32(Byte* p, Integer n, const Byte* ink, COLORREF c, Integer room) {
#ifdef KYT_BLEND_AVX2
  if (HasAvx2()) {
    BlendInkRowsAvx2(p, 0, 1, n, ink, 0, c, room);
    return;
  }
#endif
  BlendInkRow(p, n, ink, SourceLanes(c), room);
}

void BlendInkRow32Baseline(Byte* p, Integer n, const Byte* ink, COLORREF c, Integer room) {
  BlendInkRow(p, n, ink, SourceLanes(c), room);
}

void BlendInkBlock32(Byte* p, Integer stride, Integer rows, Integer n, const Byte* ink, Integer inkStride, COLORREF c,
                     Integer room) {
#ifdef KYT_BLEND_AVX2
  if (HasAvx2()) {
    BlendInkRowsAvx2(p, stride, rows, n, ink, inkStride, c, room);
    return;
  }
#endif
  const __m128i src = SourceLanes(c);
  for (Integer y = 0; y < rows; ++y, p += stride, ink += inkStride) BlendInkRow(p, n, ink, src, room);
}
#else
void BlendCoverageRow32(Byte* p, Integer n, const Byte* coverage, const Byte* map, COLORREF c, Integer) {
  BlendCoverageRow32Scalar(p, n, coverage, map, c);
}

void BlendInkRow32(Byte* p, Integer n, const Byte* ink, COLORREF c, Integer) {
  BlendCoverageRow32Scalar(p, n, ink, IdentityMap().V, c);
}

void BlendInkRow32Baseline(Byte* p, Integer n, const Byte* ink, COLORREF c, Integer room) {
  BlendInkRow32(p, n, ink, c, room);
}

void BlendInkBlock32(Byte* p, Integer stride, Integer rows, Integer n, const Byte* ink, Integer inkStride, COLORREF c,
                     Integer) {
  for (Integer y = 0; y < rows; ++y, p += stride, ink += inkStride) BlendCoverageRow32Scalar(p, n, ink, IdentityMap().V, c);
}
#endif

}  // namespace kyt::gdi_detail
