// Text blending of one run of 32-bit pixels (blue, green, red, alpha bytes):
// pixel i takes color c by coverage k = map[coverage[i]] / 255, each color
// byte d becoming (d * (255 - k) + s * k + 127) / 255 and the alpha byte
// a + ((255 - a) * k + 127) / 255. The scalar version is the reference; the
// vector one works on 8 pixels at a time (a run's last ones through a
// padded copy) and gives the same bytes. Internal to the graphics layer.
#pragma once

#include "platform/gdi/colors.h"
#include "platform/rtl/types.h"

namespace kyt::gdi_detail {

void BlendCoverageRow32Scalar(Byte* pixels, Integer n, const Byte* coverage, const Byte* map, COLORREF c);
// The fastest version this processor runs. room (at least n) is the number
// of pixels from pixels to the end of its row: up to eight pixels past the
// run may be read and written back unchanged.
void BlendCoverageRow32(Byte* pixels, Integer n, const Byte* coverage, const Byte* map, COLORREF c, Integer room);
// The same with the coverage already through its map (k = ink[i]); up to
// eight bytes past the run's ink are read and ignored.
void BlendInkRow32(Byte* pixels, Integer n, const Byte* ink, COLORREF c, Integer room);
// BlendInkRow32 without the AVX2 version (on an AVX2 processor the SSE2
// one), so that both can be checked on one machine.
void BlendInkRow32Baseline(Byte* pixels, Integer n, const Byte* ink, COLORREF c, Integer room);
// BlendInkRow32 over rows rows, stepping pixels by stride bytes and ink by
// inkStride bytes.
void BlendInkBlock32(Byte* pixels, Integer stride, Integer rows, Integer n, const Byte* ink, Integer inkStride, COLORREF c,
                     Integer room);

}  // namespace kyt::gdi_detail
