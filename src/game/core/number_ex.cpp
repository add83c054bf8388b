/*
 * Small arithmetic helpers that need no object: scaling a list by its sum, interpolating, drawing
 * with exclusions and placing a point on a circle. They do not call each other; the list and draw
 * helpers also leave working values in static fields.
 */
#include "game/core/number_ex.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace torchfall {
namespace {

// Degrees to radians, pi / 180 to a float's precision.
constexpr float kDegrees = 0.017453292f;

}  // namespace

std::vector<float>& FloatEx::Floatsnormalized(std::vector<float>& floats) {
  if (floats.empty()) {
    return floats;
  }
  float sum = 0;
  for (float value : floats) {
    sum += value;
  }
  NorFloat = sum;
  for (float& value : floats) {
    value /= sum;
  }
  return floats;
}

float FloatEx::Lerp(float start, float end, float value) {
  // For start 5, end 0 and value 0.5 the result is 0, not 2.5, because `from` becomes 0.
  const float from = end > 0.001f ? start : 0;
  return from + (end - from) * engine::Clamp01(value);
}

int RandomEx::Range(const std::vector<int>& Errorints, int min, int max) {
  L_Errorcount = 1;
  for (;;) {
    RangeValue = engine::Random::Range(min, max);
    if (std::ranges::find(Errorints, RangeValue) == Errorints.end()) {
      return RangeValue;
    }
    ++L_Errorcount;
    // The count starts at 1, so the twentieth blocked draw raises it to 21 and ends the loop.
    if (L_Errorcount > ErrorCount) {
      engine::Log::Error("达到最大错误次数，跳出循环 + 请检查代码是否存在问题");
      return RangeValue;
    }
  }
}

// Angle 90 and Distance 2 from (1, 1, 5) give about (1, 3, 5).
engine::Vector3 QuorMath::CenterRotation(engine::Vector3 CenterPoint, float Angle, float Distance) {
  const float a = Angle * kDegrees;
  return {CenterPoint.x + std::cos(a) * Distance, CenterPoint.y + std::sin(a) * Distance, CenterPoint.z};
}

engine::Vector2 QuorMath::CenterRotation(engine::Vector2 CenterPoint, float Angle, float Distance) {
  const float a = Angle * kDegrees;
  return {CenterPoint.x + std::cos(a) * Distance, CenterPoint.y + std::sin(a) * Distance};
}

}  // namespace torchfall
