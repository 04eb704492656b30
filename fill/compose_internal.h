// The per-pixel mixing step of figure drawing, shared by the per-pixel walk
// and the span path. Src answers the filler's blue, green, red and alpha at
// the pixel (B(), G(), R(), A()); it is asked only for what the chosen branch
// needs. CP is the byte interpolation (KytCalcProportion or an inline copy
// of it). Internal to the fill engine.
#pragma once

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fill/coverage_math_internal.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/types.h"

namespace kyt::fill_detail {

struct TDrawParams24 {
  Integer BorderWidth;  // the figure's own
  bool AntiAliasing;
  bool SoftBorder;
  bool Transparent;
  Byte BorderR, BorderG, BorderB;
};

// px: blue, green, red. frac and bw as IsInside answered them; dist is
// CoverageDist(frac).
template <Byte (*CP)(Byte, Byte, Integer, Integer), typename Src>
inline void Compose24(Byte* px, double frac, Integer bw, Integer dist, const TDrawParams24& p, Src& src) {
  if (bw == -1) bw = p.BorderWidth;
  const Byte pb = px[0], pg = px[1], pr = px[2];
  Byte nb, ng, nr;
  if (dist == 255) {
    nb = src.B();
    ng = src.G();
    nr = src.R();
  } else if (p.AntiAliasing && dist > 0) {
    if (bw == 0) {
      nb = CP(pb, src.B(), 255, dist);
      ng = CP(pg, src.G(), 255, dist);
      nr = CP(pr, src.R(), 255, dist);
    } else if (p.SoftBorder) {
      if (dist > 127) {
        nb = CP(p.BorderB, src.B(), 127, dist - 127);
        ng = CP(p.BorderG, src.G(), 127, dist - 127);
        nr = CP(p.BorderR, src.R(), 127, dist - 127);
      } else {
        nb = CP(pb, p.BorderB, 127, dist);
        ng = CP(pg, p.BorderG, 127, dist);
        nr = CP(pr, p.BorderR, 127, dist);
      }
    } else {
      const double f = frac * (static_cast<double>(p.BorderWidth) + 1.0);
      if (f < 1) {
        dist = CoverageDist(f);
        nb = CP(pb, p.BorderB, 255, dist);
        ng = CP(pg, p.BorderG, 255, dist);
        nr = CP(pr, p.BorderR, 255, dist);
      } else if (f <= bw) {
        nb = p.BorderB;
        ng = p.BorderG;
        nr = p.BorderR;
      } else {
        dist = CoverageDist(f - bw);
        nb = CP(p.BorderB, src.B(), 255, dist);
        ng = CP(p.BorderG, src.G(), 255, dist);
        nr = CP(p.BorderR, src.R(), 255, dist);
      }
    }
  } else if (bw != 0) {
    nb = p.BorderB;
    ng = p.BorderG;
    nr = p.BorderR;
  } else {
    nb = pb;
    ng = pg;
    nr = pr;
  }
  if (dist <= 0) return;
  if (p.Transparent) {
    const Byte a = src.A();
    if (a < 255) {
      nb = CP(pb, nb, 255, a);
      ng = CP(pg, ng, 255, a);
      nr = CP(pr, nr, 255, a);
    }
  }
  px[0] = nb;
  px[1] = ng;
  px[2] = nr;
}

// MulDiv(c, a, 255) for bytes c and a: c * a / 255 is never a half, so
// MulDiv's rounding is the nearest integer, which the shifts give exactly for
// every product of two bytes (and the loops over a run vectorise).
inline Byte MulDiv255(Byte c, Byte a) {
  const unsigned t = static_cast<unsigned>(c) * a + 128u;
  return static_cast<Byte>((t + (t >> 8)) >> 8);
}

// The fully covered pixels of a 32-bit run, n pixels at p: alpha a[i] and
// the colors, premultiplied by it with MulDiv255 when asked (eight pixels at
// a time with SSE2: every product c * a + 128 and the sum t + (t >> 8) fit
// 16 bits).
inline void StoreCoveredRun32(Byte* p, const Byte* b, const Byte* g, const Byte* r, const Byte* a, Integer n,
                              bool aPremult) {
  Integer i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  auto load8 = [](const Byte* v) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v)); };
  auto premult = [&](__m128i c8, __m128i a16) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(c8, zero), a16), half);
    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    return _mm_packus_epi16(t, t);
  };
  for (; i + 8 <= n; i += 8, p += 32) {
    __m128i vb = load8(b + i), vg = load8(g + i), vr = load8(r + i);
    const __m128i va = load8(a + i);
    if (aPremult) {
      const __m128i a16 = _mm_unpacklo_epi8(va, zero);
      vb = premult(vb, a16);
      vg = premult(vg, a16);
      vr = premult(vr, a16);
    }
    const __m128i bg = _mm_unpacklo_epi8(vb, vg), ra = _mm_unpacklo_epi8(vr, va);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_unpacklo_epi16(bg, ra));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), _mm_unpackhi_epi16(bg, ra));
  }
#endif
  for (; i < n; ++i, p += 4) {
    const Byte al = a[i];
    p[0] = aPremult ? MulDiv255(b[i], al) : b[i];
    p[1] = aPremult ? MulDiv255(g[i], al) : g[i];
    p[2] = aPremult ? MulDiv255(r[i], al) : r[i];
    p[3] = al;
  }
}

// The fully covered pixels of an opaque 24-bit run, n pixels at p: the
// filler's colors as they are. With SSE2 sixteen pixels at a time, each
// stored as four bytes three bytes apart in pixel order (the fourth byte is
// the next pixel's blue, written again by that pixel), so the vector loop
// stops before the run's last pixel, which goes with the scalar rest.
inline void StoreCoveredRun24(Byte* p, const Byte* b, const Byte* g, const Byte* r, Integer n) {
  Integer i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  auto store4 = [](Byte* at, __m128i px) {
    for (int k = 0; k < 4; ++k, at += 3, px = _mm_srli_si128(px, 4)) {
      const int v = _mm_cvtsi128_si32(px);
      std::memcpy(at, &v, 4);
    }
  };
  for (; i + 16 < n; i += 16, p += 48) {
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i vg = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + i));
    const __m128i vr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + i));
    const __m128i bgLo = _mm_unpacklo_epi8(vb, vg), bgHi = _mm_unpackhi_epi8(vb, vg);
    const __m128i rLo = _mm_unpacklo_epi8(vr, zero), rHi = _mm_unpackhi_epi8(vr, zero);
    store4(p, _mm_unpacklo_epi16(bgLo, rLo));
    store4(p + 12, _mm_unpackhi_epi16(bgLo, rLo));
    store4(p + 24, _mm_unpacklo_epi16(bgHi, rHi));
    store4(p + 36, _mm_unpackhi_epi16(bgHi, rHi));
  }
#endif
  for (; i < n; ++i, p += 3) {
    p[0] = b[i];
    p[1] = g[i];
    p[2] = r[i];
  }
}

// px: blue, green, red, alpha. Earlier content is replaced, not blended.
template <Byte (*CP)(Byte, Byte, Integer, Integer), typename Src>
inline void Compose32(Byte* px, Integer dist, bool aAntiAliasing, bool aPremult, Src& src) {
  Byte a;
  if (dist == 255) {
    a = src.A();
  } else if (aAntiAliasing && dist > 0) {
    a = CP(0, src.A(), 255, dist);
  } else {
    return;
  }
  px[3] = a;
  px[0] = src.B();
  px[1] = src.G();
  px[2] = src.R();
  if (aPremult) {
    px[0] = MulDiv255(px[0], a);
    px[1] = MulDiv255(px[1], a);
    px[2] = MulDiv255(px[2], a);
  }
}

}  // namespace kyt::fill_detail
