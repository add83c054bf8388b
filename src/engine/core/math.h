/*
 * Plain arithmetic on values: each operator takes its operands by copy and returns a new value, so
 * expressions chain without aliasing. Nothing is clamped or checked here; dividing by zero follows
 * floating-point rules, and colour sums can leave the 0 to 1 range. The Lerp functions build on
 * these operators, so a type with +, - and * by a float can be interpolated.
 */
#pragma once
// Small value types shared by every engine module: 2- and 3-vectors and RGBA colours.

#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
  float x = 0;
  float y = 0;

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return a * s; }
  friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  // Compares the floats exactly, with no tolerance, so values reached by different calculations
  // may differ in the last bit.
  friend constexpr bool operator==(Vector2, Vector2) = default;
  [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so a 2D value becomes 3D only where the code says so; z keeps its default 0.
  constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y) {}

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
  friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  friend constexpr bool operator==(Vector3, Vector3) = default;
  [[nodiscard]] constexpr Vector2 xy() const { return {x, y}; }
  [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y + z * z); }

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
};

// Linear RGBA colour with components from 0 to 1, as authored resources write them.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  friend constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
  friend constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
  // Scales alpha too: opaque white times 0.5 gives alpha 0.5 as well as half the brightness.
  friend constexpr Color operator*(Color p, float s) { return {p.r * s, p.g * s, p.b * s, p.a * s}; }
  // Component by component, so white leaves the other colour unchanged.
  friend constexpr Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
  friend constexpr bool operator==(Color, Color) = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
};

template <class T>
constexpr T Lerp(T from, T to, float t) {
  // t is not clamped: from 2 to 4, t = 1.5 gives 5. Callers that must stay between the ends pass t
  // through Clamp01.
  return from + (to - from) * t;
}

// Integer lerp rounds to nearest so that an int tween lands exactly on its end value.
constexpr int Lerp(int from, int to, float t) {
  const float value = static_cast<float>(from) + static_cast<float>(to - from) * t;
  // The cast drops the fraction, so the half is added away from zero: 2.5 becomes 3 and -2.5
  // becomes -3.
  return static_cast<int>(value < 0 ? value - 0.5f : value + 0.5f);
}

// NaN fails both comparisons and comes back unchanged.
constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

}  // namespace engine
