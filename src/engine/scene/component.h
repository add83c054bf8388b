#pragma once
// A component: behaviour and data attached to one scene object. The engine calls its hooks:
// Awake at once when it is created in an active scene object (or when that object first
// becomes active), Start before its first frame, then FixedUpdate, Update and LateUpdate,
// and OnDestroy when it goes. Components of templates (objects outside any scene) get no hooks.

#include <memory>
#include <string_view>

#include "engine/scene/fields.h"
#include "engine/scene/object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;
  // Components are copied field by field through CloneComponent, never as a whole.
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  [[nodiscard]] GameObject* gameObject() const { return game_object_; }
  [[nodiscard]] Transform* transform() const;

  // A component that is disabled gets no Start, updates or fixed steps, but stays attached.
  [[nodiscard]] bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object is active in the hierarchy.
  [[nodiscard]] bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;

  // The registered type name ("SpriteRenderer"), used by templates and diagnostics.
  [[nodiscard]] virtual std::string_view TypeName() const = 0;
  // A copy of this component's listed fields (see fields.h), for instantiate; references still
  // point at the original's parts until RemapReferences runs.
  [[nodiscard]] virtual std::unique_ptr<Component> CloneComponent() const = 0;
  // Points the listed references to parts of the copied template at the copy's parts.
  virtual void RemapReferences(const CloneMap& map) = 0;

  // The authored fields (none here); every component with fields of its own lists them.
  template <class V>
  static void VisitFields(V& /*visitor*/) {}

 protected:
  Component() = default;
  // Copies carry the enabled flag and the listed fields only: a fresh identity, no owner, not
  // yet awake.
  void CopyComponentState(const Component& other) {
    SetName(other.GetName());
    enabled_ = other.enabled_;
  }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* game_object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_notified_ = false;  // OnEnable ran and OnDisable has not
  long world_slot_ = -1;           // index in the world's update list, -1 when not registered
};

}  // namespace engine

// Declares the type name, and the copy and remap used by instantiate, both driven by the
// type's field list (Type::VisitFields, see fields.h). Put it first in every concrete component
// class: `class Button : public Selectable { ENGINE_COMPONENT(Button) ... };`
#define ENGINE_COMPONENT(Type)                                                                              \
 public:                                                                                                    \
  static constexpr std::string_view kTypeName = #Type;                                                      \
  [[nodiscard]] std::string_view TypeName() const override { return kTypeName; }                            \
  [[nodiscard]] std::unique_ptr<::engine::Component> CloneComponent() const override {                      \
    auto copy = std::make_unique<Type>();                                                                   \
    copy->CopyComponentState(*this);                                                                        \
    ::engine::CopyFields<Type>(*copy, *this);                                                               \
    return copy;                                                                                            \
  }                                                                                                         \
  void RemapReferences(const ::engine::CloneMap& map) override { ::engine::RemapFields<Type>(*this, map); } \
                                                                                                            \
 private:
