#pragma once
// Number helpers the interface code shares: normalising a list, a lerp that treats a tiny end
// as "from nothing", a random pick that avoids some values, and points on a circle. The static
// fields keep the last value computed; no caller relies on them.

#include <vector>

#include "engine/core/math.h"

namespace torchfall {

class FloatEx {
 public:
  // Scratch: the last sum Floatsnormalized divided by.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  inline static float NorFloat = 0;

  // Divides every element by the sum of all of them, in place, and keeps the sum in NorFloat.
  // An empty list stays as it is; a sum of zero leaves values that are not finite.
  static std::vector<float>& Floatsnormalized(std::vector<float>& floats);
  // start + (end - start) x value (clamped to [0, 1]), but from 0 when end is 0.001 or less.
  static float Lerp(float start, float end, float value);
};

class RandomEx {
 public:
  static constexpr int ErrorCount = 20;
  // Scratch: the draws of the last Range.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  inline static int L_Errorcount = 0;
  // Scratch: the last number Range drew.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  inline static int RangeValue = 0;

  // A number from min (included) to max (excluded) that is not in Errorints, in at most
  // ErrorCount draws; after that the error is logged and the last draw is returned anyway.
  static int Range(const std::vector<int>& Errorints, int min, int max);
};

class QuorMath {
 public:
  // The point `Distance` from the centre at `Angle` degrees from the x axis, at the centre's depth.
  static engine::Vector3 CenterRotation(engine::Vector3 CenterPoint, float Angle, float Distance);
  static engine::Vector2 CenterRotation(engine::Vector2 CenterPoint, float Angle, float Distance);
};

}  // namespace torchfall
