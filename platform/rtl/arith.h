// The integer and rounding rules every pixel computation relies on. One
// implementation each, used everywhere: results are compared pixel for pixel.
#pragma once

#include <cmath>
#include <cstdint>

namespace kyt {

// a*b in 64 bits, divided by c, rounded to nearest with halves away from
// zero; -1 when c is 0.
constexpr std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0) return -1;
  std::int64_t p = static_cast<std::int64_t>(a) * b;
  std::int64_t q = p / c;
  std::int64_t r = p % c;
  // |2r| >= |c| means the fraction is at least one half: round away from zero.
  std::int64_t r2 = r < 0 ? -2 * r : 2 * r;
  std::int64_t ac = c < 0 ? -static_cast<std::int64_t>(c) : c;
  if (r2 >= ac) q += ((p < 0) != (c < 0)) ? -1 : 1;
  return static_cast<std::int32_t>(q);
}

// Nearest integer, halves to even (banker's rounding), as the platform's Round.
inline std::int64_t Round(double v) { return static_cast<std::int64_t>(std::nearbyint(v)); }
inline std::int64_t Round(float v) { return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(v))); }

// Toward zero.
inline std::int64_t Trunc(double v) { return static_cast<std::int64_t>(std::trunc(v)); }

// Integer division and modulo as the platform's div and mod (toward zero).
constexpr std::int32_t Div(std::int32_t a, std::int32_t b) { return a / b; }
constexpr std::int32_t Mod(std::int32_t a, std::int32_t b) { return a % b; }

template <typename T>
constexpr T Min(T a, T b) { return a < b ? a : b; }
template <typename T>
constexpr T Max(T a, T b) { return a > b ? a : b; }

}  // namespace kyt
