#pragma once
// The base of everything that lives in a scene (objects and components): a name, a unique
// instance id, and a life anchor that weak references watch.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct LifeAnchor {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  [[nodiscard]] int GetInstanceID() const { return instance_id_; }
  [[nodiscard]] const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // False once the object has been destroyed (the engine's null test).
  [[nodiscard]] bool IsAlive() const { return anchor_->alive; }
  // True from the call of Destroy until the object is gone.
  [[nodiscard]] bool IsDestroyRequested() const { return destroy_requested_; }

  [[nodiscard]] const std::shared_ptr<detail::LifeAnchor>& Anchor() const { return anchor_; }

 protected:
  explicit Object(std::string name = {});
  void MarkDead() { anchor_->alive = false; }

 private:
  friend class World;
  std::string name_;
  int instance_id_;
  std::shared_ptr<detail::LifeAnchor> anchor_;
  bool destroy_requested_ = false;
};

// Maps the parts of a template to the parts of its copy while an instantiate runs. A flat
// sorted list: one allocation for the whole tree, where a hash map would make one per part.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy) {
    entries_.emplace_back(original, copy);
    sorted_ = false;
  }
  // The copy of `original`, or null when `original` is not part of the copied tree.
  [[nodiscard]] Object* Find(const Object* original) const {
    if (!sorted_) {
      std::sort(entries_.begin(), entries_.end());
      sorted_ = true;
    }
    auto it = std::lower_bound(entries_.begin(), entries_.end(), original,
                               [](const auto& entry, const Object* key) { return entry.first < key; });
    return it != entries_.end() && it->first == original ? it->second : nullptr;
  }
  void Reserve(std::size_t parts) { entries_.reserve(parts); }

 private:
  mutable std::vector<std::pair<const Object*, Object*>> entries_;
  mutable bool sorted_ = true;
};

// A weak reference to an object or component. It tests false once its target is destroyed;
// this is how the game asks "is it still there?".
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* target)          // NOLINT(google-explicit-constructor)
      : target_(target) {
    if (target != nullptr) {
      anchor_ = static_cast<const Object*>(target)->Anchor();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
      : Ref(other.Get()) {}

  // The target, or null once it is destroyed.
  [[nodiscard]] T* Get() const { return (anchor_ && anchor_->alive) ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // Whether this reference was ever set (even if its target has died since).
  [[nodiscard]] bool WasSet() const { return anchor_ != nullptr; }
  void Reset() { *this = Ref(); }

  // After an instantiate: point at the copy's part when the target was part of the template.
  void Remap(const CloneMap& map) {
    if (target_ == nullptr) {
      return;
    }
    if (Object* copy = map.Find(static_cast<const Object*>(target_))) {
      *this = Ref(dynamic_cast<T*>(copy));
    }
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<const detail::LifeAnchor> anchor_;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine
