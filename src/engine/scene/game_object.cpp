/*
 * Builds, searches and tears down the tree of scene objects. Ownership runs downward through
 * children_ and components_, or through the scene's roots, while parent_ and scene_ are plain back
 * pointers that have to be updated with each move. An object gets its scene first, then its owner,
 * and only then goes to the World to be brought to life. Template objects keep a null scene_,
 * which makes the code here skip registration and hooks for them.
 */
#include "engine/scene/game_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() {
  // Children first, then components (the transform last), so nothing outlives its owner.
  children_.clear();
  // Popping from the back fixes the order as the reverse of attachment, which a plain clear would
  // not promise. The transform sits at the front, so other components can still reach it while
  // they are destroyed.
  while (!components_.empty()) {
    components_.pop_back();
  }
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  World& world = World::Get();
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  // scene_ is still null here, so AttachComponent neither registers nor awakens the transform.
  // That waits for BringToLife, when scene and parent are in place.
  object->AttachComponent(std::make_unique<Transform>());
  GameObject* raw = object.get();
  if (parent != nullptr) {
    if (parent->IsTemplate()) {
      throw std::logic_error("GameObject::Create under a template; build templates with AdoptChild");
    }
    raw->SetSceneRecursive(parent->scene_);
    parent->AdoptChild(std::move(object));
  } else {
    Scene* scene = world.GetActiveScene();
    raw->SetSceneRecursive(scene);
    scene->roots_.push_back(std::move(object));
  }
  world.BringToLife(raw);
  return raw;
}

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  // Set before the transform is attached, so that AttachComponent already sees a template.
  object->is_template_ = true;
  object->AttachComponent(std::make_unique<Transform>());
  return object;
}

GameObject* GameObject::CreateTemplateChild(std::string name) {
  if (!is_template_) {
    throw std::logic_error("CreateTemplateChild on a live object; use Create with a parent");
  }
  std::unique_ptr<GameObject> child = CreateTemplate(std::move(name));
  GameObject* raw = child.get();
  AdoptChild(std::move(child));
  return raw;
}

Scene* GameObject::scene() const { return scene_; }

// One cleared flag on the way up to the root is enough to make the object inactive. A template
// reports false even when all its flags are set.
bool GameObject::activeInHierarchy() const {
  for (const GameObject* at = this; at != nullptr; at = at->parent_) {
    if (!at->active_self_) {
      return false;
    }
  }
  return !is_template_;
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active) {
    return;
  }
  // Hooks depend on the state in the hierarchy, so it is measured before and after the flag
  // changes. Under an inactive parent both readings are false, and only the flag changes.
  const bool was_live = activeInHierarchy();
  active_self_ = active;
  if (is_template_ || scene_ == nullptr) {
    return;
  }
  World& world = World::Get();
  if (!was_live && activeInHierarchy()) {
    world.BringToLife(this);
  } else if (was_live && !activeInHierarchy()) {
    // Every live component below goes quiet; a hook may not tear the tree down under us.
    std::vector<Ref<Component>> quiet;
    // Inactive objects must be included: this object's own flag is already cleared, so the default
    // search would return an empty list.
    for (Component* component : GetComponentsInChildren<Component>(true)) {
      quiet.emplace_back(component);
    }
    for (const Ref<Component>& component : quiet) {
      // The reference and the flag are tested just before each call, because an earlier OnDisable
      // may have destroyed this component or changed its state.
      if (component && component->enabled_notified_) {
        component->enabled_notified_ = false;
        component->OnDisable();
      }
    }
  }
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)].get();
}

// Walks one name per step without backtracking: for "a/b", if the first child "a" has no "b", a
// second child "a" is not tried. Inactive children match too. Empty steps are skipped, so "a//b"
// equals "a/b" and an empty path returns this object.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (step.empty()) {
      continue;
    }
    const GameObject* next = nullptr;
    for (const auto& child : at->children_) {
      if (child->GetName() == step && child->IsAlive()) {
        next = child.get();
        break;
      }
    }
    if (next == nullptr) {
      return nullptr;
    }
    at = next;
  }
  // The walk only reads; the object found is as mutable as its tree, like every child getter.
  return const_cast<GameObject*>(at);  // NOLINT(cppcoreguidelines-pro-type-const-cast): see above
}

namespace {
// Checks only each object's own flag, which is enough because the walk starts at a root and stops
// at the first inactive object.
GameObject* FindActiveByName(GameObject* object, std::string_view name) {
  if (!object->activeSelf() || !object->IsAlive()) {
    return nullptr;
  }
  if (object->GetName() == name) {
    return object;
  }
  for (const auto& child : object->Children()) {
    if (GameObject* found = FindActiveByName(child.get(), name)) {
      return found;
    }
  }
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  World* world = World::Current();
  if (world == nullptr) {
    return nullptr;
  }
  for (Scene* scene : world->GetLoadedScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      if (GameObject* found = FindActiveByName(root, name)) {
        return found;
      }
    }
  }
  return nullptr;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->game_object_ = this;
  if (auto* as_transform = dynamic_cast<Transform*>(raw); as_transform && transform_ == nullptr) {
    transform_ = as_transform;
  }
  // The component joins the list before Register and Awaken, so code they run can already find it
  // through GetComponent. The raw pointer stays valid because only the owning pointer moves.
  components_.push_back(std::move(component));
  if (!is_template_ && scene_ != nullptr) {
    World& world = World::Get();
    world.Register(raw);
    if (activeInHierarchy()) {
      world.Awaken(raw);
    }
  }
  return raw;
}

// The old transform dies when its slot is overwritten, so its placement is copied and it is
// unregistered before that. Reusing the slot keeps the transform first in the list.
void GameObject::ReplaceTransformWith(std::unique_ptr<Transform> next) {
  next->game_object_ = this;
  if (transform_ != nullptr) {
    next->CopyPlacementFrom(*transform_);
  }
  Transform* raw = next.get();
  for (auto& component : components_) {
    if (component.get() == transform_) {
      if (!is_template_ && scene_ != nullptr) {
        World::Get().Unregister(component.get());
      }
      component = std::move(next);
      break;
    }
  }
  // next is still set only if the loop found no transform to replace.
  if (next) {
    components_.insert(components_.begin(), std::move(next));
  }
  transform_ = raw;
  if (!is_template_ && scene_ != nullptr) {
    World& world = World::Get();
    world.Register(raw);
    if (activeInHierarchy()) {
      world.Awaken(raw);
    }
  }
}

// Hands ownership to the caller, and dropping the result destroys the subtree. The child's scene_
// is left as it was; null means it was not a direct child.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& owned) { return owned.get() == child; });
  if (it == children_.end()) {
    return nullptr;
  }
  std::unique_ptr<GameObject> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

// An index outside 0 to ChildCount(), such as the default -1, appends. The scene is not touched,
// so callers set it separately.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
  child->parent_ = this;
  if (index < 0 || index > ChildCount()) {
    children_.push_back(std::move(child));
  } else {
    children_.insert(children_.begin() + index, std::move(child));
  }
}

// Changes only the pointers; it registers nothing and runs no hooks.
void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) {
    child->SetSceneRecursive(scene);
  }
}

void Destroy(Object* target, float delay) {
  if (target != nullptr) {
    World::Get().RequestDestroy(target, delay);
  }
}

void DestroyImmediate(Object* target) {
  if (target != nullptr) {
    World::Get().DestroyNow(target);
  }
}

void DontDestroyOnLoad(GameObject* object) { World::Get().KeepAcrossLoads(object); }

}  // namespace engine
