#pragma once
// A scene object: a name, an active flag, a transform (always its first component), other
// components and children. The scene owns root objects; an object owns its children and
// components. Everyone else keeps Ref<GameObject>.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {

class Scene;
class Transform;
class World;

class GameObject final : public Object {
 public:
  // A new object in the active scene, under `parent` when given (keeping identity transform).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // A template object that belongs to no scene: it gets no hooks until instantiated.
  static std::unique_ptr<GameObject> CreateTemplate(std::string name);
  // A new template object appended to this template's children (templates only: a live
  // object gets its children through Create).
  GameObject* CreateTemplateChild(std::string name);

  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  [[nodiscard]] Transform* transform() const { return transform_; }
  [[nodiscard]] Scene* scene() const;
  [[nodiscard]] bool IsTemplate() const { return is_template_; }

  [[nodiscard]] bool activeSelf() const { return active_self_; }
  [[nodiscard]] bool activeInHierarchy() const;
  void SetActive(bool active);

  [[nodiscard]] GameObject* GetParent() const { return parent_; }
  [[nodiscard]] std::span<const std::unique_ptr<GameObject>> Children() const { return children_; }
  [[nodiscard]] int ChildCount() const { return static_cast<int>(children_.size()); }
  [[nodiscard]] GameObject* GetChild(int index) const;
  // A descendant by slash-separated names ("a/b/c"); the first match at each step; null if none.
  [[nodiscard]] GameObject* FindChild(std::string_view path) const;
  // The first object with this name among the loaded scenes (active objects only), depth first.
  static GameObject* Find(std::string_view name);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  // Takes ownership of `component` and runs its creation hook when this object is live.
  Component* AttachComponent(std::unique_ptr<Component> component);
  // Swaps the transform for a derived kind (a RectTransform); keeps position and children.
  template <class T>
  T* ReplaceTransform() {
    auto next = std::make_unique<T>();
    T* raw = next.get();
    ReplaceTransformWith(std::move(next));
    return raw;
  }

  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && typed->IsAlive()) {
        return typed;
      }
    }
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get()); typed && typed->IsAlive()) {
        found.push_back(typed);
      }
    }
    return found;
  }
  // This object's first T, else the first in its descendants, depth first in child order.
  // Without `include_inactive` only objects active in the hierarchy count: nothing below an
  // inactive object is found, and nothing at all when this object sits under one. A template
  // is searched whole. GetComponentsInChildren lists, in the same order, all that this finds
  // first.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !is_template_ && !activeInHierarchy()) {
      return nullptr;
    }
    return FindInChildren<T>(include_inactive || is_template_);
  }
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> found;
    if (!include_inactive && !is_template_ && !activeInHierarchy()) {
      return found;
    }
    CollectInChildren<T>(found, include_inactive || is_template_);
    return found;
  }
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const {
    for (const GameObject* at = this; at != nullptr; at = at->parent_) {
      if (T* found = at->GetComponent<T>()) {
        return found;
      }
    }
    return nullptr;
  }
  [[nodiscard]] std::span<const std::unique_ptr<Component>> Components() const { return components_; }

 private:
  friend class Transform;
  friend class World;
  friend class Scene;
  friend GameObject* Instantiate(const GameObject& original, Transform* parent, bool world_position_stays);

  explicit GameObject(std::string name);

  // Both walks start at an object that counts; below it, an inactive child is skipped with
  // its subtree unless `include_inactive`.
  template <class T>
  T* FindInChildren(bool include_inactive) const {
    if (T* own = GetComponent<T>()) {
      return own;
    }
    for (const auto& child : children_) {
      if (include_inactive || child->active_self_) {
        if (T* found = child->FindInChildren<T>(include_inactive)) {
          return found;
        }
      }
    }
    return nullptr;
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool include_inactive) const {
    for (T* own : GetComponents<T>()) {
      found.push_back(own);
    }
    for (const auto& child : children_) {
      if (include_inactive || child->active_self_) {
        child->CollectInChildren<T>(found, include_inactive);
      }
    }
  }

  void ReplaceTransformWith(std::unique_ptr<Transform> next);
  std::unique_ptr<GameObject> DetachChild(GameObject* child);
  void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
  void SetSceneRecursive(Scene* scene);

  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  bool active_self_ = true;
  bool is_template_ = false;
  bool keep_across_loads_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return game_object_ ? game_object_->GetComponent<T>() : nullptr;
}

template <class T>
T* Component::GetComponentInChildren(bool include_inactive) const {
  return game_object_ ? game_object_->GetComponentInChildren<T>(include_inactive) : nullptr;
}

// A deep copy of `original` under `parent` (the active scene's root when null). References
// between the original's own parts point at the copy's parts. The copy's root is named
// after the original with the engine's copy suffix "(Clone)". With `world_position_stays`
// the copy keeps the original's world placement, else its local placement under `parent`.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool world_position_stays = false);

// The copy's component that corresponds to `component`.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr, bool world_position_stays = false) {
  GameObject* copy = Instantiate(*component.gameObject(), parent, world_position_stays);
  return copy ? copy->GetComponent<T>() : nullptr;
}

// Destroys an object (with its children and components) or a single component at the end of
// this frame, or `delay` seconds later.
void Destroy(Object* target, float delay = 0);
// Destroys at once; never call it on an object whose hook is running.
void DestroyImmediate(Object* target);
// Keeps a root object (or the root above it) alive when scenes change.
void DontDestroyOnLoad(GameObject* object);

inline constexpr std::string_view kCloneSuffix = "(Clone)";

}  // namespace engine
