#pragma once
// Placement of a scene object: local position, rotation (degrees; only z turns the picture in
// this 2D engine) and scale relative to its parent, and the world placement derived from them.
// The hierarchy itself (parent, children, sibling order) is reached through here too.

#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Transform : public Component {
  ENGINE_COMPONENT(Transform)

 public:
  Transform() = default;
  ~Transform() override = default;

  [[nodiscard]] Vector3 GetLocalPosition() const { return local_position_; }
  void SetLocalPosition(Vector3 position);
  [[nodiscard]] Vector3 GetLocalEulerAngles() const { return local_euler_; }
  void SetLocalEulerAngles(Vector3 degrees);
  [[nodiscard]] Vector3 GetLocalScale() const { return local_scale_; }
  void SetLocalScale(Vector3 scale);

  [[nodiscard]] Vector3 GetPosition() const;
  void SetPosition(Vector3 world_position);
  // World rotation about z, in degrees.
  [[nodiscard]] float GetRotationZ() const;
  [[nodiscard]] Vector3 GetEulerAngles() const;
  void SetEulerAngles(Vector3 world_degrees);
  [[nodiscard]] Vector3 GetLossyScale() const;

  [[nodiscard]] Vector3 TransformPoint(Vector3 local_point) const;
  [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world_point) const;

  [[nodiscard]] Transform* GetParent() const;
  // Moves under `parent` (the scene root when null). With `world_position_stays` the world
  // position, rotation and scale are kept; otherwise the local ones are.
  void SetParent(Transform* parent, bool world_position_stays = true);
  [[nodiscard]] Transform* GetRoot() const;
  [[nodiscard]] int ChildCount() const;
  [[nodiscard]] Transform* GetChild(int index) const;
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  [[nodiscard]] bool IsChildOf(const Transform* ancestor) const;

  // Bumped on every change of this transform's placement; caches compare it.
  [[nodiscard]] unsigned Revision() const { return revision_; }

  // The template loader reads these keys itself for every transform kind (a bare number is a
  // rotation about z or a uniform scale).
  template <class V>
  static void VisitFields(V& v) {
    v(Field("position", &Transform::local_position_, &Transform::SetLocalPosition));
    v(Field("rotation", &Transform::local_euler_, &Transform::SetLocalEulerAngles));
    v(Field("scale", &Transform::local_scale_, &Transform::SetLocalScale));
  }

 protected:
  // Called after local placement changes, so rect transforms can mark their layout dirty.
  virtual void OnPlacementChanged() {}
  friend class GameObject;
  void CopyPlacementFrom(const Transform& other);

 private:
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, z = 0;
  };
  [[nodiscard]] Affine LocalMatrix() const;
  [[nodiscard]] Affine WorldMatrix() const;
  void Touch();

  Vector3 local_position_{};
  Vector3 local_euler_{};
  Vector3 local_scale_{1, 1, 1};
  unsigned revision_ = 0;
};

}  // namespace engine
