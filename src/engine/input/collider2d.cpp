/*
 * Colliders enter the input service's list when enabled and leave it when disabled, and the
 * Physics2D queries walk that list. A query tests the state of each collider first, then its
 * shape, and returns raw pointers that it does not own.
 */
#include "engine/input/collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {

void Collider2D::OnEnable() { Input::Service().AddCollider(this); }

void Collider2D::OnDisable() {
  // Looks the service up without creating one, so disabling a collider when none exists does
  // nothing.
  if (auto* service = World::Get().FindService<InputService>()) {
    service->RemoveCollider(this);
  }
}

bool BoxCollider2D::OverlapPoint(Vector2 world_point) const {
  // In the object's own space the box is axis-aligned, whatever the rotation and scale.
  const Vector3 local = transform()->InverseTransformPoint(Vector3(world_point));
  const float half_w = std::abs(size.x) * 0.5f;
  const float half_h = std::abs(size.y) * 0.5f;
  // The slack is in local units and grows with the box: 0.0001 up to a half side of 1, 0.005 at
  // 50.
  const float tolerance = 1e-4f * std::max({1.0f, half_w, half_h});
  return std::abs(local.x - offset.x) <= half_w + tolerance &&
         std::abs(local.y - offset.y) <= half_h + tolerance;
}

bool CircleCollider2D::OverlapPoint(Vector2 world_point) const {
  const Vector3 centre = transform()->TransformPoint(Vector3(offset));
  const Vector3 scale = transform()->GetLossyScale();
  // Radius 0.5 under scale (2, -3) gives 1.5.
  const float world_radius = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.y));
  const Vector2 d = world_point - centre.xy();
  // Comparing squares avoids a root; the small constant keeps a margin even at radius zero.
  return d.x * d.x + d.y * d.y <= world_radius * world_radius * (1.0f + 1e-5f) + 1e-8f;
}

namespace Physics2D {

std::vector<Collider2D*> OverlapPointAll(Vector2 world_point) {
  std::vector<Collider2D*> found;
  auto* service = World::Get().FindService<InputService>();
  if (service == nullptr) {
    return found;
  }
  for (Collider2D* collider : service->Colliders()) {
    if (collider->IsAlive() && collider->IsActiveAndEnabled() && collider->OverlapPoint(world_point)) {
      found.push_back(collider);
    }
  }
  return found;
}

Collider2D* OverlapPoint(Vector2 world_point) {
  const std::vector<Collider2D*> all = OverlapPointAll(world_point);
  return all.empty() ? nullptr : all.front();
}

}  // namespace Physics2D

}  // namespace engine
