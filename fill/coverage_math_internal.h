// Coverage formulas of the figures, shared by IsInside and the row-at-a-time
// drawing path so that both compute the same floating-point values. Internal
// to the fill engine.
#pragma once

#include <cmath>
#include <numbers>

#include "fill/corner_cuts.h"
#include "fill/figures.h"
#include "fill/int_math_internal.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/types.h"

namespace kyt::fill_detail {

inline double MinD(double a, double b) { return a < b ? a : b; }

// Coverage along one axis of a rectangle: 1 on lo..hi, falling off over the
// border band outside a side that has a border, 0 beyond.
inline double AxisCoverage(Int64 p, Int64 lo, Int64 hi, Integer BW, bool sideLo, bool sideHi) {
  if (lo <= p && p <= hi) return 1.0;
  if (p < lo) {
    const Int64 d = lo - p;
    return (d <= BW && sideLo) ? 1.0 - static_cast<double>(d) / (static_cast<double>(BW) + 1.0) : 0.0;
  }
  const Int64 d = p - hi;
  return (d <= BW && sideHi) ? 1.0 - static_cast<double>(d) / (static_cast<double>(BW) + 1.0) : 0.0;
}

// A rectangle's geometry as the coverage formulas read it.
struct TRectGeom {
  Int64 x1, x2, y1, y2;
  Integer BW;
  bool left, right, top, bottom;

  TRectGeom(const TPoint& B, const TPoint& N, const TPoint& T, Integer aBW, TKytBorderSides sides)
      : x1(B.X), x2(static_cast<Int64>(B.X) + N.X), y1(B.Y), y2(static_cast<Int64>(B.Y) + T.Y), BW(aBW),
        left(sides.Contains(ebsLeft)), right(sides.Contains(ebsRight)), top(sides.Contains(ebsTop)),
        bottom(sides.Contains(ebsBottom)) {}

  double Fx(Int64 px) const { return AxisCoverage(px, x1, x2, BW, left, right); }
  double Fy(Int64 py) const { return AxisCoverage(py, y1, y2, BW, top, bottom); }
  double Coverage(Int64 px, Int64 py) const { return MinD(Fx(px), Fy(py)); }
};

// The corner region of a cut rectangle; AX, AY count from the region's
// inner point (FXCut, FYCut away from the corner) toward the corner.
inline double CornerCoverage(Int64 AX, Int64 AY, TKytCutType ACutType, Integer FXCut, Integer FYCut, Integer BW) {
  switch (ACutType) {
    case ctLine: {
      // An integer in the formula; held in a double, which is exact for
      // every coordinate a bitmap can have and cannot overflow.
      const double c = (static_cast<double>(AY) - FYCut) * FXCut + static_cast<double>(FYCut) * static_cast<double>(AX);
      if (c <= 0) return 1.0;
      const double len = std::sqrt(static_cast<double>(FXCut) * FXCut + static_cast<double>(FYCut) * FYCut);
      return 1.0 - (c / len) / (static_cast<double>(BW) + 1.0);
    }
    case ctRound: {
      // Inside the inscribed circle of the smaller semi-axis the point is
      // inside the quarter ellipse whatever the angle: the exact test below
      // would answer 1 as well (its radius g is never below that semi-axis
      // by more than rounding, far less than the gap between m and the
      // largest distance sqrt(m*m - 1) below it), so the trigonometry is
      // skipped.
      const double m = FXCut < FYCut ? FXCut : FYCut;
      const double ax = static_cast<double>(AX), ay = static_cast<double>(AY);
      const double dd = ax * ax + ay * ay;
      if (m > 0 && dd < m * m) return 1.0;
      const double d = std::sqrt(dd);
      double angle;
      if (AX == 0) {
        angle = std::numbers::pi / 2;
      } else {
        const double t = (static_cast<double>(AY) / static_cast<double>(AX)) * FXCut;
        // t / 0 is +-infinity (arctan +-pi/2); 0 / 0 is given the angle 0.
        angle = FYCut != 0 ? std::atan(t / FYCut) : (t == 0 ? 0.0 : std::copysign(std::numbers::pi / 2, t));
      }
      const double cx = std::cos(angle) * FXCut, sy = std::sin(angle) * FYCut;
      const double g = std::sqrt(cx * cx + sy * sy);
      if (d < g) return 1.0;
      return 1.0 - (d - g) / (static_cast<double>(BW) + 1.0);
    }
    default:  // ctNone, and a packed value that names no cut type
      return 1.0;
  }
}

// Cut-rectangle coverage given the rectangle coverage r (> 0) of the point.
inline double CutCoverage(double r, Int64 px, Int64 py, const TPoint& B, const TPoint& N, const TPoint& T,
                          const TKytCornerCut& cuts, Integer FXCut, Integer FYCut, Integer BW) {
  Int64 x = px - B.X, W = N.X, y = py - B.Y, H = T.Y;
  if (N.X < 0) {
    x = -x;
    W = -W;
  }
  if (T.Y < 0) {
    y = -y;
    H = -H;
  }
  if (x < FXCut) {
    if (y < FYCut) r = MinD(r, CornerCoverage(FXCut - x, FYCut - y, cuts[rcTopLeft], FXCut, FYCut, BW));
    if (y > H - FYCut) r = MinD(r, CornerCoverage(FXCut - x, y - (H - FYCut), cuts[rcBottomLeft], FXCut, FYCut, BW));
  }
  if (x > W - FXCut) {
    if (y < FYCut) r = MinD(r, CornerCoverage(x - (W - FXCut), FYCut - y, cuts[rcTopRight], FXCut, FYCut, BW));
    if (y > H - FYCut)
      r = MinD(r, CornerCoverage(x - (W - FXCut), y - (H - FYCut), cuts[rcBottomRight], FXCut, FYCut, BW));
  }
  return r;
}

// Circle coverage of a pixel dx, dy (exact differences) from the centre.
inline double CircleCoverage(double dx, double dy, Integer Radius, Integer BW) {
  const double a = std::sqrt(dx * dx + dy * dy) - Radius;
  const double bw1 = static_cast<double>(BW) + 1.0;
  if (a <= 0) return 1;
  if (a < bw1) return 1 - a / bw1;
  return 0;
}

// Line coverage of a pixel dx, dy from the start point; ABorderWidth
// receives the border width that applies there. LN > 0.
struct TLineGeom {
  TPoint N, T;
  Integer LN, WidthLeft, WidthRight, BW;
  TKytBorderSides Sides;

  double Coverage(Int64 dx, Int64 dy, Integer& ABorderWidth) const {
    ABorderWidth = BW;
    const double len = LN;
    // e and a below are integers; held in doubles (exact for any coordinate
    // a bitmap can have) they cannot overflow.
    const double e = static_cast<double>(dx) * N.X + static_cast<double>(dy) * N.Y;
    const double along = e / len;
    const double h = e < 0 ? -along : along - len;
    double r1;
    if (h <= 0) {
      r1 = 1;
    } else {
      const Integer bw1 = ((e >= 0 && Sides.Contains(ebsRight)) || (e < 0 && Sides.Contains(ebsLeft))) ? BW : 0;
      ABorderWidth = bw1;
      r1 = h <= bw1 + 1.0 ? (bw1 + 1.0 - h) / (bw1 + 1.0) : 0;
    }
    if (r1 == 0) return 0;

    const double a = static_cast<double>(dx) * T.X + static_cast<double>(dy) * T.Y;
    const double across = a / len;
    const double m = a > 0 ? across - WidthLeft : -across - WidthRight;
    double r2;
    Integer bw2;
    if (m <= 0) {
      r2 = 1;
      bw2 = 0;
    } else {
      bw2 = ((a >= 0 && Sides.Contains(ebsTop)) || (a < 0 && Sides.Contains(ebsBottom))) ? BW : 0;
      r2 = m <= bw2 + 1.0 ? (bw2 + 1.0 - m) / (bw2 + 1.0) : 0;
    }
    if (r1 >= r2) {
      ABorderWidth = bw2;
      return r2;
    }
    return r1;
  }
};

// Round(frac * 255) with infinities and NaN (from degenerate input such as
// a border width of -1) kept to a range that converts safely; a NaN counts
// as outside.
inline Integer CoverageDist(double frac) {
  double s = frac * 255.0;
  s = s >= -1e9 ? s : -1e9;  // NaN too; written so that it compiles to max and min
  s = s <= 1e9 ? s : 1e9;
  return static_cast<Integer>(RoundInRange(s));
}

}  // namespace kyt::fill_detail
