#pragma once
// The integer arithmetic of the battle rules. Stats are 32-bit and wrap as two's complement on
// overflow, the way the game's integers always behaved, so that adding a bonus and taking it off
// again restores the value exactly whatever the tables hold; reals become integers only through
// the two conversions below, which saturate instead of leaving the range.

#include <cmath>
#include <cstdint>

#include "engine/core/random.h"

namespace torchfall {

inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

namespace stat_math_detail {
inline double ClampToInt32(double value) {
  if (std::isnan(value)) {
    return 0.0;
  }
  if (value < -2147483648.0) {
    return -2147483648.0;
  }
  if (value > 2147483647.0) {
    return 2147483647.0;
  }
  return value;
}
}  // namespace stat_math_detail

// Towards zero (smelting, fire level); out-of-range values stop at the int32 bounds.
inline std::int32_t TruncateToStat(double value) {
  return engine::TruncateTowardZero(stat_math_detail::ClampToInt32(value));
}

// To nearest, halves to even (rolled weapon and entry stats); saturating like TruncateToStat.
inline std::int32_t RoundToStat(double value) {
  return engine::RoundHalfToEven(stat_math_detail::ClampToInt32(value));
}

}  // namespace torchfall
