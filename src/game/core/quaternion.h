#pragma once
// Rotations as unit quaternions, for the few helpers that turn things towards a direction. The
// engine keeps rotations as Euler angles in degrees (only z turns a 2D picture); Euler() turns
// such angles into a quaternion, about z first, then x, then y.

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace torchfall {

struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  friend constexpr bool operator==(Quaternion, Quaternion) = default;
  friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

  [[nodiscard]] static Quaternion AngleAxis(float degrees, engine::Vector3 axis) {
    const float length = axis.Length();
    if (length <= 0) {
      return Identity();
    }
    const float half = degrees * engine::kDegreesToRadians / 2;
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
  }

  [[nodiscard]] static Quaternion Euler(engine::Vector3 degrees) {
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
           AngleAxis(degrees.z, {0, 0, 1});
  }

  // The shortest turn that takes the direction `from` onto `to`; none when either is zero. Two
  // opposite directions turn half a turn about z when they lie in the plane (the turn a 2D
  // picture can show), else about an axis square to `from`.
  [[nodiscard]] static Quaternion FromToRotation(engine::Vector3 from, engine::Vector3 to) {
    const float lengths = from.Length() * to.Length();
    if (!(lengths > 0)) {
      return Identity();
    }
    const float dot = from.x * to.x + from.y * to.y + from.z * to.z;
    if (dot <= -lengths * 0.999999f) {
      const engine::Vector3 axis =
          from.z == 0 ? engine::Vector3{0, 0, 1}
                      : (std::abs(from.x) > std::abs(from.y) ? engine::Vector3{-from.z, 0, from.x}
                                                             : engine::Vector3{0, from.z, -from.y});
      return AngleAxis(180, axis);
    }
    Quaternion q{from.y * to.z - from.z * to.y, from.z * to.x - from.x * to.z, from.x * to.y - from.y * to.x,
                 dot + lengths};
    return q.Normalized();
  }

  // From `a` to `b` by the share `t` (clamped to [0, 1]), the short way round.
  [[nodiscard]] static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    t = engine::Clamp01(t);
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosine < 0) {
      b = {-b.x, -b.y, -b.z, -b.w};
      cosine = -cosine;
    }
    float wa = 1 - t;
    float wb = t;
    if (cosine < 0.9995f) {
      const float angle = std::acos(std::min(cosine, 1.0f));
      const float sine = std::sin(angle);
      wa = std::sin((1 - t) * angle) / sine;
      wb = std::sin(t * angle) / sine;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
  }

  [[nodiscard]] Quaternion Normalized() const {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (!(length > 0)) {
      return Identity();
    }
    return {x / length, y / length, z / length, w / length};
  }
};

}  // namespace torchfall
