#pragma once
// 2D colliders for point queries: boxes and circles in the object's own space (offset, size,
// radius), following its world position, rotation and scale.

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Collider2D : public Component {
 public:
  ~Collider2D() override = default;

  Vector2 offset{};

  // Whether the world point lies inside (edges included).
  [[nodiscard]] virtual bool OverlapPoint(Vector2 world_point) const = 0;

  template <class V>
  static void VisitFields(V& v) {
    v(Field("offset", &Collider2D::offset));
  }

 protected:
  Collider2D() = default;
  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider2D final : public Collider2D {
  ENGINE_COMPONENT(BoxCollider2D)

 public:
  BoxCollider2D() = default;
  Vector2 size{1, 1};

  template <class V>
  static void VisitFields(V& v) {
    Collider2D::VisitFields(v);
    v(Field("size", &BoxCollider2D::size));
  }
  [[nodiscard]] bool OverlapPoint(Vector2 world_point) const override;
};

class CircleCollider2D final : public Collider2D {
  ENGINE_COMPONENT(CircleCollider2D)

 public:
  CircleCollider2D() = default;
  // Scaled by the larger of the object's two world scales.
  float radius = 0.5f;

  template <class V>
  static void VisitFields(V& v) {
    Collider2D::VisitFields(v);
    v(Field("radius", &CircleCollider2D::radius));
  }
  [[nodiscard]] bool OverlapPoint(Vector2 world_point) const override;
};

namespace Physics2D {
// Every enabled collider of an active object that contains the point, in the order they
// were enabled.
[[nodiscard]] std::vector<Collider2D*> OverlapPointAll(Vector2 world_point);
// The first of those, or null.
[[nodiscard]] Collider2D* OverlapPoint(Vector2 world_point);
}  // namespace Physics2D

}  // namespace engine
