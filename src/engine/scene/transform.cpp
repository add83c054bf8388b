/*
 * Stores placement relative to the parent and derives world values on demand by walking up the
 * parents, so no world value is cached here. Points go through a 2D affine matrix in x and y, with
 * z simply added along the chain; angles and scales are combined separately, per axis. Changes to
 * placement end in Touch, which raises the revision and calls the placement hook. The hierarchy
 * itself lives in the game objects, so reparenting and reordering move owning pointers between
 * their lists.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

void Transform::Touch() {
  // Raised before the hook, so that code called from it already sees the new revision.
  ++revision_;
  OnPlacementChanged();
}

void Transform::SetLocalPosition(Vector3 position) {
  local_position_ = position;
  Touch();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  local_euler_ = degrees;
  Touch();
}

void Transform::SetLocalScale(Vector3 scale) {
  local_scale_ = scale;
  Touch();
}

// Writes the fields directly, so three changes cost one revision and one hook call.
void Transform::CopyPlacementFrom(const Transform& other) {
  local_position_ = other.local_position_;
  local_euler_ = other.local_euler_;
  local_scale_ = other.local_scale_;
  Touch();
}

// Scales first, then rotates about z, then translates. (a, b) is where the x axis lands and (c, d)
// the y axis: with 90 degrees and scale (2, 3), they are about (0, 2) and (-3, 0). The x and y
// angles and the z scale do not enter.
Transform::Affine Transform::LocalMatrix() const {
  const float radians = local_euler_.z * kDegreesToRadians;
  const float cos_r = std::cos(radians);
  const float sin_r = std::sin(radians);
  Affine m;
  m.a = cos_r * local_scale_.x;
  m.b = sin_r * local_scale_.x;
  m.c = -sin_r * local_scale_.y;
  m.d = cos_r * local_scale_.y;
  m.tx = local_position_.x;
  m.ty = local_position_.y;
  m.z = local_position_.z;
  return m;
}

Transform::Affine Transform::WorldMatrix() const {
  Affine world = LocalMatrix();
  for (const Transform* at = GetParent(); at != nullptr; at = at->GetParent()) {
    const Affine p = at->LocalMatrix();
    // Built in a separate value because each product still needs the old entries. A child at (1,
    // 0) under a parent at (10, 0) turned by 90 degrees ends up at (10, 1).
    Affine next;
    next.a = p.a * world.a + p.c * world.b;
    next.b = p.b * world.a + p.d * world.b;
    next.c = p.a * world.c + p.c * world.d;
    next.d = p.b * world.c + p.d * world.d;
    next.tx = p.a * world.tx + p.c * world.ty + p.tx;
    next.ty = p.b * world.tx + p.d * world.ty + p.ty;
    next.z = world.z + p.z;
    world = next;
  }
  return world;
}

Vector3 Transform::TransformPoint(Vector3 local_point) const {
  const Affine m = WorldMatrix();
  return {m.a * local_point.x + m.c * local_point.y + m.tx, m.b * local_point.x + m.d * local_point.y + m.ty,
          m.z + local_point.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world_point) const {
  const Affine m = WorldMatrix();
  const float det = m.a * m.d - m.b * m.c;
  // A scale of zero on an axis flattens the plane and leaves no inverse, so x and y become 0
  // instead of the result of a division by zero.
  if (std::fabs(det) < 1e-12f) {
    return {0, 0, world_point.z - m.z};
  }
  const float x = world_point.x - m.tx;
  const float y = world_point.y - m.ty;
  // Undoes the translation, then applies the inverse 2x2 matrix. For a parent at (10, 0) turned by
  // 90 degrees, world (10, 1) gives x = 0, y = 1, det = 1 and the local point (1, 0).
  return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det, world_point.z - m.z};
}

Vector3 Transform::GetPosition() const {
  const Affine m = WorldMatrix();
  return {m.tx, m.ty, m.z};
}

void Transform::SetPosition(Vector3 world_position) {
  const Transform* parent = GetParent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(world_position) : world_position);
}

// A plain sum that is not wrapped: 270 under 180 gives 450.
float Transform::GetRotationZ() const {
  float degrees = 0;
  for (const Transform* at = this; at != nullptr; at = at->GetParent()) {
    degrees += at->local_euler_.z;
  }
  return degrees;
}

Vector3 Transform::GetEulerAngles() const {
  Vector3 sum;
  for (const Transform* at = this; at != nullptr; at = at->GetParent()) {
    sum += at->local_euler_;
  }
  return sum;
}

// The reverse of the sum in GetEulerAngles: a world angle of 90 under a parent at 30 is stored as
// 60.
void Transform::SetEulerAngles(Vector3 world_degrees) {
  const Transform* parent = GetParent();
  SetLocalEulerAngles(parent ? world_degrees - parent->GetEulerAngles() : world_degrees);
}

// Multiplies the scales axis by axis and ignores rotation, so a turned parent's x scale still
// counts toward x.
Vector3 Transform::GetLossyScale() const {
  Vector3 scale = local_scale_;
  for (const Transform* at = GetParent(); at != nullptr; at = at->GetParent()) {
    scale = {scale.x * at->local_scale_.x, scale.y * at->local_scale_.y, scale.z * at->local_scale_.z};
  }
  return scale;
}

// Goes through the owning objects, as a transform holds no parent link of its own. Null for a root
// or for a transform without an object.
Transform* Transform::GetParent() const {
  GameObject* object = gameObject();
  if (object == nullptr || object->GetParent() == nullptr) {
    return nullptr;
  }
  return object->GetParent()->transform();
}

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  GameObject* self = gameObject();
  if (self == nullptr || parent == GetParent()) {
    return;
  }
  if (parent != nullptr && (parent == this || parent->IsChildOf(this))) {
    return;  // would make a cycle
  }
  // Measured before the move, because these getters follow the parent link that is about to
  // change.
  const Vector3 world_position = GetPosition();
  const Vector3 world_euler = GetEulerAngles();
  const Vector3 world_scale = GetLossyScale();

  // Holds the only ownership of the subtree between leaving the old list and joining the new one.
  std::unique_ptr<GameObject> owned;
  if (GameObject* old_parent = self->GetParent()) {
    owned = old_parent->DetachChild(self);
  } else if (Scene* scene = self->scene()) {
    auto it = std::find_if(scene->roots_.begin(), scene->roots_.end(),
                           [self](const auto& root) { return root.get() == self; });
    if (it == scene->roots_.end()) {
      return;
    }
    owned = std::move(*it);
    scene->roots_.erase(it);
  } else {
    return;  // a template root has no owner to leave
  }

  if (parent != nullptr) {
    GameObject* parent_object = parent->gameObject();
    self->SetSceneRecursive(parent_object->scene());
    parent_object->AdoptChild(std::move(owned));
  } else {
    Scene* scene = self->scene() ? self->scene() : World::Get().GetActiveScene();
    self->SetSceneRecursive(scene);
    scene->roots_.push_back(std::move(owned));
  }

  if (world_position_stays) {
    const Vector3 parent_scale = parent ? parent->GetLossyScale() : Vector3::One();
    // Divides the new parent's scale out of the world scale: 6 under a parent of 2 is stored as 3.
    // Where the parent's scale is 0, the world value is kept undivided.
    auto safe_divide = [](float a, float b) { return b == 0 ? a : a / b; };
    local_scale_ = {safe_divide(world_scale.x, parent_scale.x), safe_divide(world_scale.y, parent_scale.y),
                    safe_divide(world_scale.z, parent_scale.z)};
    local_euler_ = parent ? world_euler - parent->GetEulerAngles() : world_euler;
    local_position_ = parent ? parent->InverseTransformPoint(world_position) : world_position;
  }
  // Needed even when the local values are kept, since a new parent can change the world placement.
  Touch();
}

Transform* Transform::GetRoot() const {
  const Transform* at = this;
  while (Transform* parent = at->GetParent()) {
    at = parent;
  }
  // The walk only reads; the root is as mutable as the tree, like GetParent.
  return const_cast<Transform*>(at);  // NOLINT(cppcoreguidelines-pro-type-const-cast): see above
}

int Transform::ChildCount() const { return gameObject() ? gameObject()->ChildCount() : 0; }

Transform* Transform::GetChild(int index) const {
  GameObject* child = gameObject() ? gameObject()->GetChild(index) : nullptr;
  return child ? child->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* found = gameObject() ? gameObject()->FindChild(path) : nullptr;
  return found ? found->transform() : nullptr;
}

// Counts among the parent's children, or among the scene's roots for a root object. 0 also stands
// for an object with neither.
int Transform::GetSiblingIndex() const {
  GameObject* self = gameObject();
  if (self == nullptr) {
    return 0;
  }
  if (GameObject* parent = self->GetParent()) {
    for (int i = 0; i < parent->ChildCount(); ++i) {
      if (parent->GetChild(i) == self) {
        return i;
      }
    }
  } else if (Scene* scene = self->scene()) {
    for (std::size_t i = 0; i < scene->roots_.size(); ++i) {
      if (scene->roots_[i].get() == self) {
        return static_cast<int>(i);
      }
    }
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* self = gameObject();
  GameObject* parent = self ? self->GetParent() : nullptr;
  if (parent == nullptr) {
    return;
  }
  std::unique_ptr<GameObject> owned = parent->DetachChild(self);
  // The object has already left the list, so the count is one lower: with four children, index 9
  // is clamped to 3 and lands last. A negative index becomes 0, where AdoptChild alone would
  // append it.
  parent->AdoptChild(std::move(owned), std::clamp(index, 0, parent->ChildCount()));
  Touch();
}

void Transform::SetAsLastSibling() {
  GameObject* parent = gameObject() ? gameObject()->GetParent() : nullptr;
  if (parent != nullptr) {
    // The count still includes this object, so one less is the last slot once it has been
    // detached.
    SetSiblingIndex(parent->ChildCount() - 1);
  }
}

// A transform counts as a child of itself here, and a null ancestor gives false. SetParent uses
// this walk to refuse cycles.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* at = this; at != nullptr; at = at->GetParent()) {
    if (at == ancestor) {
      return true;
    }
  }
  return false;
}

}  // namespace engine
