// Integer helpers of the fill engine's pixel arithmetic. Coordinates and
// vectors are 32-bit; differences of coordinates wrap to 32 bits (as the
// engine's 32-bit arithmetic does), products are formed in 64 bits, and the
// few results that could leave 64 bits for absurd geometry saturate, so that
// any input, however large, computes a defined value. For every geometry a
// bitmap can show the results are the exact integers of the formulas.
// Internal to the fill engine.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/rtl/arith.h"
#include "platform/rtl/types.h"

namespace kyt::fill_detail {

// The low 32 bits, as a signed value.
inline Integer Low32(Int64 v) { return static_cast<Integer>(static_cast<std::uint32_t>(v)); }

// a - b wrapped to 32 bits.
inline Integer Diff32(Integer a, Integer b) { return Low32(static_cast<Int64>(a) - b); }

// ax*bx + ay*by, saturated to +-(2^63 - 1).
inline Int64 Dot(Integer ax, Integer ay, Integer bx, Integer by) {
  const __int128 v = static_cast<__int128>(static_cast<Int64>(ax) * bx) + static_cast<Int64>(ay) * by;
  constexpr Int64 kMax = std::numeric_limits<Int64>::max();
  if (v > kMax) return kMax;
  if (v < -kMax) return -kMax;
  return static_cast<Int64>(v);
}

// |v| for a value that is never INT64_MIN (Dot saturates short of it).
inline Int64 Abs64(Int64 v) { return v < 0 ? -v : v; }

// Round (halves to even) to a 32-bit value; infinities, NaN and values
// beyond 64 bits are held at a bound first.
inline Integer RoundLow32(double v) {
  if (!(v >= -4e18)) v = -4e18;  // NaN too
  if (v > 4e18) v = 4e18;
  return Low32(Round(v));
}

// Round (halves to even, as the current rounding mode does) of a value
// within +-4e18, without the library call: the processor's own conversion
// rounds in the current mode as well, so the result is Round's.
inline Int64 RoundInRange(double v) {
#if defined(__SSE2__)
  return _mm_cvtsd_si64(_mm_set_sd(v));
#else
  return Round(v);
#endif
}

// RoundLow32 for the per-pixel loops: the same result.
inline Integer RoundLow32Fast(double v) {
  if (v >= -4e18 && v <= 4e18) return Low32(RoundInRange(v));
  return RoundLow32(v);
}

// The elliptic channel's distance before rounding: a = x * LT, b = y * LN,
// sqrt(a^2 + b^2), squares and sum in double precision.
inline double EllipseRadius(Int64 x, Int64 y, Integer LN, Integer LT) {
  const double a = static_cast<double>(x) * LT, b = static_cast<double>(y) * LN;
  return std::sqrt(a * a + b * b);
}

// Truncating division of a projection by an axis length; 0 for an axis of
// length 0.
inline Int64 ProjDiv(Int64 dot, Integer len) { return len == 0 ? 0 : dot / len; }

// a * b > c * d without overflow.
inline bool ProductGreater(Int64 a, Integer b, Int64 c, Integer d) {
  return static_cast<__int128>(a) * b > static_cast<__int128>(c) * d;
}

}  // namespace kyt::fill_detail

namespace kyt::fill_detail {

// Truncating division by a divisor fixed in advance: a multiplication by
// the divisor's reciprocal gives a quotient at most one off, and the
// remainder puts it right, so the result is exactly n / d (C++ division).
// Numerators beyond 2^52 (beyond what a double holds exactly) take the
// plain division.
class TDivider {
 public:
  explicit TDivider(Int64 d) : FD(d < 0 ? -d : d), FNeg(d < 0), FInv(d != 0 ? 1.0 / static_cast<double>(d < 0 ? -d : d) : 0) {}

  // n / d and n % d with the signs of C++ division; d must not be 0.
  Int64 Div(Int64 n) const {
    Int64 r;
    return DivRem(n, r);
  }
  Int64 DivRem(Int64 n, Int64& rem) const {
    const bool neg = n < 0;
    const Int64 a = neg ? -n : n;
    Int64 q, r;
    if (a > kExact) {
      q = a / FD;
      r = a % FD;
    } else {
      q = static_cast<Int64>(static_cast<double>(a) * FInv);
      r = a - q * FD;
      if (r < 0) {
        --q;
        r += FD;
      } else if (r >= FD) {
        ++q;
        r -= FD;
      }
    }
    rem = neg ? -r : r;
    return neg != FNeg ? -q : q;
  }

 private:
  static constexpr Int64 kExact = Int64{1} << 52;
  Int64 FD;
  bool FNeg;
  double FInv;
};

// n div d for sums of weighted bytes, 0 <= n <= 255 * d, without a
// division. For d up to 2048: (n + 0.5) / d lies at least 0.5 / d from
// every integer, and the float product (n + 0.5) * (1 / d) (n + 0.5 exact,
// two roundings) is within 256 * 2^-23 of it, far closer, so its
// truncation is the quotient; runs of such quotients vectorise. For d up
// to 65,659: with M = 2^40 div d + 1 the error e = M * d - 2^40 lies in
// 1..d, and n * M >> 40 = n div d exactly while n * e < 2^40, which holds
// for every such n. Larger divisors (sums of more than 257 full weights)
// divide.
class TWeightDivider {
 public:
  static constexpr Integer kFloatLargest = 2048;
  static constexpr Integer kLargest = 65659;
  explicit TWeightDivider(Integer d)
      : FD(d),
        FInv(d > 0 ? 1.0f / static_cast<float>(d) : 0.0f),
        FM(d > 0 && d <= kLargest ? (std::uint64_t{1} << 40) / static_cast<std::uint64_t>(d) + 1 : 0) {}
  // n must lie in 0..255 * d.
  Integer Div(Integer n) const {
    if (FD > 0 && FD <= kFloatLargest) return FloatDiv(n, FInv);
    if (FM != 0) return static_cast<Integer>((static_cast<std::uint64_t>(n) * FM) >> 40);
    return n / FD;
  }
  // out[i] := Div(n[i]) for 0 <= i < count.
  // n and out must not overlap.
  void DivBytes(const Integer* __restrict n, Integer count, Byte* __restrict out) const {
    if (FD > 0 && FD <= kFloatLargest) {
      const float inv = FInv;
      Integer i = 0;
#if defined(__SSE2__)
      // Eight at a time: the packed conversion, addition and product round
      // as the scalar ones do, and the truncating conversion is the cast.
      const __m128 half = _mm_set1_ps(0.5f), vinv = _mm_set1_ps(inv);
      auto quotients = [&](const Integer* at) {
        const __m128 f = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
        return _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(f, half), vinv));
      };
      for (; i + 8 <= count; i += 8) {
        const __m128i q16 = _mm_packs_epi32(quotients(n + i), quotients(n + i + 4));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(q16, q16));
      }
#endif
      for (; i < count; ++i) out[i] = static_cast<Byte>(FloatDiv(n[i], inv));
      return;
    }
    for (Integer i = 0; i < count; ++i) out[i] = static_cast<Byte>(Div(n[i]));
  }

 private:
  static Integer FloatDiv(Integer n, float inv) {
    return static_cast<Integer>((static_cast<float>(n) + 0.5f) * inv);
  }
  Integer FD;
  float FInv;
  std::uint64_t FM;
};

}  // namespace kyt::fill_detail
