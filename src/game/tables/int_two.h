#pragma once
// A pair of 32-bit integers: a grid cell or offset (column X, row Y), or an integer range
// (X the lower, Y the upper bound) for random rolls.

#include <cstdint>

namespace torchfall {

struct IntTwo {
  std::int32_t X = 0;
  std::int32_t Y = 0;

  constexpr IntTwo() = default;
  constexpr IntTwo(std::int32_t x, std::int32_t y) : X(x), Y(y) {}

  friend constexpr IntTwo operator+(IntTwo a, IntTwo b) { return {a.X + b.X, a.Y + b.Y}; }
  friend constexpr IntTwo operator-(IntTwo a, IntTwo b) { return {a.X - b.X, a.Y - b.Y}; }
  friend constexpr IntTwo operator*(IntTwo a, std::int32_t s) { return {a.X * s, a.Y * s}; }
  friend constexpr IntTwo operator*(std::int32_t s, IntTwo a) { return a * s; }
  friend constexpr bool operator==(IntTwo, IntTwo) = default;
};

}  // namespace torchfall
