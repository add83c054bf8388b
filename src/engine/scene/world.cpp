/*
 * Owns the objects of a running game and moves their components through their lives. Instantiate
 * copies a tree, hangs it under a parent or scene, and BringToLife then registers and awakens its
 * components. RunStart must come before the update passes reach a component, because they skip
 * whatever has not started. RequestDestroy marks a target and queues it, and RunDestroyQueue later
 * hands it to DestroyNow. The passes share components_, where a destroyed component leaves a null
 * slot until Compact closes the gaps. Hooks may create or destroy objects while a pass runs, which
 * is why the loops use indices and Ref handles.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the world pointer is process-wide
World* g_current = nullptr;
constexpr const char* kKeepSceneName = "DontDestroyOnLoad";
}  // namespace

Scene::Scene(std::string name, int build_index) : name_(std::move(name)), build_index_(build_index) {}

// Defined here because the header only forward-declares GameObject, and destroying roots_ needs
// the complete type.
Scene::~Scene() = default;

// Returns a snapshot of non-owning pointers without the roots already marked dead, so it can be
// shorter than RootCount().
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& root : roots_) {
    if (root->IsAlive()) {
      roots.push_back(root.get());
    }
  }
  return roots;
}

// Worlds nest: the one being made remembers the current world and run state, and its destructor
// puts them back. They must therefore end in the reverse order of their creation.
World::World() : previous_(g_current), previous_run_state_(RunState::MakeCurrent(&run_state_)) {
  g_current = this;
  scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
  // NOLINTNEXTLINE(cppcoreguidelines-prefer-member-initializer): the first scene exists only from here
  active_scene_ = scenes_.back().get();
}

World::~World() {
  ending_ = true;
  for (auto& [type, service] : services_) {
    service->OnWorldEnding();
  }
  // Destroy every object while the services still exist, so hooks may still reach them.
  for (auto& scene : scenes_) {
    // The loop ends because DestroyTree takes the root out of roots_. The list is read afresh each
    // time round, so roots added by a destruction hook go too.
    while (!scene->roots_.empty()) {
      DestroyNow(scene->roots_.back().get());
    }
  }
  // The keep scene is not in scenes_, so it needs a pass of its own.
  if (keep_scene_ != nullptr) {
    while (!keep_scene_->roots_.empty()) {
      DestroyNow(keep_scene_->roots_.back().get());
    }
  }
  scenes_.clear();
  // Services go last made first, so one that made use of an earlier service ends before it.
  while (!services_.empty()) {
    services_.pop_back();
  }
  // The run's managers and pools go last: the objects' destruction hooks may still reach them.
  run_state_.Clear();
  RunState::MakeCurrent(previous_run_state_);
  g_current = previous_;
}

World* World::Current() { return g_current; }

World& World::Get() {
  if (g_current == nullptr) {
    throw std::logic_error("no engine world exists");
  }
  return *g_current;
}

void World::SetActiveScene(Scene* scene) {
  if (scene == nullptr || scene == active_scene_) {
    return;
  }
  Scene* previous = active_scene_;
  active_scene_ = scene;
  // Raised after the switch, so a listener that asks for the active scene already gets the new
  // one.
  active_scene_changed.Invoke(previous, scene);
}

// The new scene does not become active. Scenes are held by pointer, so a Scene* stays valid when
// scenes_ grows.
Scene* World::CreateScene(std::string name, int build_index) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name), build_index));
  return scenes_.back().get();
}

// Objects are destroyed while the scene is still listed, so their hooks run with it in place. The
// keep scene is refused.
void World::UnloadScene(Scene* scene) {
  if (scene == nullptr || scene == keep_scene_) {
    return;
  }
  while (!scene->roots_.empty()) {
    DestroyNow(scene->roots_.back().get());
  }
  // Cleared before the scene is freed so that active_scene_ does not dangle. The first remaining
  // scene then takes over, or a new empty one if none is left.
  if (active_scene_ == scene) {
    active_scene_ = nullptr;
  }
  std::erase_if(scenes_, [scene](const auto& owned) { return owned.get() == scene; });
  if (active_scene_ == nullptr) {
    if (scenes_.empty()) {
      scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
    }
    active_scene_ = scenes_.front().get();
  }
}

Scene* World::GetKeepAcrossLoadsScene() {
  if (keep_scene_ == nullptr) {
    keep_scene_storage_ = std::make_unique<Scene>(kKeepSceneName, -1);
    keep_scene_ = keep_scene_storage_.get();
  }
  return keep_scene_;
}

std::vector<Scene*> World::GetLoadedScenes() const {
  std::vector<Scene*> loaded;
  for (const auto& scene : scenes_) {
    loaded.push_back(scene.get());
  }
  if (keep_scene_ != nullptr) {
    loaded.push_back(keep_scene_);
  }
  return loaded;
}

// The size is read again on each turn, so a service made during a phase receives that same phase.
void World::NotifyServices(FramePhase phase) {
  // A service may create another service while it runs; index instead of iterating.
  // NOLINTNEXTLINE(modernize-loop-convert): services_ may grow during the loop
  for (std::size_t i = 0; i < services_.size(); ++i) {
    services_[i].second->OnPhase(phase);
  }
}

// world_slot_ is the component's index in components_, and a negative value means unregistered.
// Registering twice does nothing, so BringToLife may meet the same component again. Slot order is
// also the order of the update passes.
void World::Register(Component* component) {
  if (component->world_slot_ >= 0) {
    return;
  }
  component->world_slot_ = static_cast<long>(components_.size());
  components_.push_back(component);
}

void World::Unregister(Component* component) {
  if (component->world_slot_ < 0) {
    return;
  }
  // The slot is nulled rather than erased, so the indices of other components and of a pass in
  // progress still hold.
  components_[static_cast<std::size_t>(component->world_slot_)] = nullptr;
  component->world_slot_ = -1;
  ++dead_slots_;
}

void World::Awaken(Component* component) {
  if (!component->IsAlive()) {
    return;
  }
  if (!component->awoken_) {
    // Set before the hook, so that reaching this component again from inside Awake does not run
    // Awake twice.
    component->awoken_ = true;
    component->Awake();
    // Awake may have asked for its own component's destruction, and then neither Start nor
    // OnEnable should follow.
    if (!component->IsAlive() || component->IsDestroyRequested()) {
      return;
    }
    if (!component->started_) {
      pending_start_.emplace_back(component);
    }
  }
  // enabled_notified_ pairs the hooks: OnEnable is not repeated while it is set, and destruction
  // calls OnDisable only if it is set.
  if (component->enabled_ && !component->enabled_notified_ && component->gameObject()->activeInHierarchy()) {
    component->enabled_notified_ = true;
    component->OnEnable();
  }
}

void World::BringToLife(GameObject* object) {
  // Gather first: hooks may add components or children, which bring themselves to life.
  std::vector<Ref<Component>> waking;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* at = stack.back();
    stack.pop_back();
    // An inactive object has its own components registered but not awakened, and the walk does not
    // go below it.
    if (!at->activeSelf()) {
      for (const auto& component : at->components_) {
        Register(component.get());
      }
      continue;
    }
    for (const auto& component : at->components_) {
      Register(component.get());
      waking.emplace_back(component.get());
    }
    // Pushed in reverse so that the stack yields siblings in order. With children A and B, and C
    // under A, the visit runs object, A, C, B.
    for (std::size_t i = at->children_.size(); i-- > 0;) {
      stack.push_back(at->children_[i].get());
    }
  }
  if (!object->activeInHierarchy()) {
    return;
  }
  // An earlier hook may have destroyed or deactivated a later component, so both are checked again
  // just before waking it.
  for (const Ref<Component>& component : waking) {
    if (component && component->gameObject()->activeInHierarchy()) {
      Awaken(component.Get());
    }
  }
}

void World::RunFixedStep() {
  // The count is fixed up front, so components registered by a hook wait for the next step.
  // Destruction only nulls slots, hence the null test.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components_[i];
    if (component != nullptr && component->started_ && component->IsActiveAndEnabled()) {
      component->FixedUpdate();
    }
  }
}

void World::RunStart() {
  // Components created by a Start hook start in this same pass, as they would next frame.
  std::vector<Ref<Component>> waiting;
  // NOLINTNEXTLINE(modernize-loop-convert): a Start hook may add to pending_start_
  for (std::size_t i = 0; i < pending_start_.size(); ++i) {
    // Copied, not referenced, because Start may grow pending_start_ and move its elements.
    Ref<Component> component = pending_start_[i];
    if (!component) {
      continue;
    }
    // Inactive or disabled components stay queued and get their Start in a later pass once they
    // are active.
    if (!component->IsActiveAndEnabled()) {
      waiting.push_back(component);
      continue;
    }
    if (!component->started_) {
      component->started_ = true;
      component->Start();
    }
  }
  pending_start_ = std::move(waiting);
}

void World::RunUpdate() {
  // With 10 slots at the start, components that an Update adds at slots 10 to 12 are not visited
  // in this pass.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components_[i];
    if (component != nullptr && component->started_ && component->IsActiveAndEnabled()) {
      component->Update();
    }
  }
}

void World::RunLateUpdate() {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components_[i];
    if (component != nullptr && component->started_ && component->IsActiveAndEnabled()) {
      component->LateUpdate();
    }
  }
}

// Unlike the update passes, this one also reaches components that are disabled or have not
// started.
void World::RunApplicationQuit() {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Component* component = components_[i]; component != nullptr && component->IsAlive()) {
      component->OnApplicationQuit();
    }
  }
}

void World::RequestDestroy(Object* target, float delay) {
  if (target == nullptr || !target->IsAlive()) {
    return;
  }
  auto* object = dynamic_cast<GameObject*>(target);
  if (object != nullptr && object->IsTemplate()) {
    return;  // templates belong to the resource database
  }
  // Marked at once, delay or not: whoever keeps it for later (a pool) must see it is going.
  target->destroy_requested_ = true;
  // An object cannot outlive its transform, so destroying the transform dooms the object too.
  if (auto* component = dynamic_cast<Component*>(target)) {
    GameObject* owner = component->gameObject();
    if (owner != nullptr && component == owner->transform()) {
      owner->destroy_requested_ = true;
    }
  }
  // At time 12, a delay of 2.5 falls due at 14.5, while a negative delay counts as zero and falls
  // due at 12. A target may be queued twice; the entry due first destroys it.
  pending_destroy_.push_back({Ref<Object>(target), clock_.time + std::max(0.0f, delay)});
}

void World::RunDestroyQueue() {
  // Objects destroyed by a destruction hook go in the same pass.
  // NOLINTNEXTLINE(modernize-loop-convert): a destruction hook may add to pending_destroy_
  for (std::size_t i = 0; i < pending_destroy_.size(); ++i) {
    PendingDestroy& pending = pending_destroy_[i];
    if (pending.target && pending.due <= clock_.time) {
      Object* target = pending.target.Get();
      // Reset before the call for two reasons: a hook may grow the queue and leave `pending`
      // dangling, and the empty target marks the entry as done for the sweep below.
      pending.target.Reset();
      DestroyNow(target);
    }
  }
  std::erase_if(pending_destroy_, [](const PendingDestroy& pending) { return !pending.target; });
  Compact();
}

// Runs only when at least half the slots, and no fewer than 64, are dead. With 200 slots, 90 dead
// are left alone and 100 trigger it; with 100 slots, 60 dead are still too few.
void World::Compact() {
  if (dead_slots_ * 2 < components_.size() || dead_slots_ < 64) {
    return;
  }
  std::size_t write = 0;
  for (Component* component : components_) {
    if (component != nullptr) {
      // Live components keep their order but change index, so world_slot_ must follow or
      // Unregister would clear another component's slot.
      component->world_slot_ = static_cast<long>(write);
      components_[write++] = component;
    }
  }
  components_.resize(write);
  dead_slots_ = 0;
}

void World::DestroyNow(Object* target) {
  if (target == nullptr || !target->IsAlive()) {
    return;
  }
  if (auto* object = dynamic_cast<GameObject*>(target)) {
    if (object->IsTemplate()) {
      return;  // templates belong to the resource database
    }
    DestroyTree(object);
  } else if (auto* component = dynamic_cast<Component*>(target)) {
    DestroyComponent(component);
  }
}

void World::DestroyComponent(Component* component) {
  GameObject* owner = component->gameObject();
  if (owner != nullptr && component == owner->transform()) {
    DestroyTree(owner);  // an object cannot live without its transform
    return;
  }
  component->destroy_requested_ = true;
  // OnDisable and OnDestroy run only for components that had the matching OnEnable or Awake.
  if (component->enabled_notified_) {
    component->enabled_notified_ = false;
    component->OnDisable();
  }
  if (component->awoken_) {
    component->OnDestroy();
  }
  Unregister(component);
  component->MarkDead();
  if (owner != nullptr) {
    auto it = std::find_if(owner->components_.begin(), owner->components_.end(),
                           [component](const auto& owned) { return owned.get() == component; });
    if (it != owner->components_.end()) {
      // Taken out of the list before it is freed, so the component's destructor runs when the
      // owner's list no longer holds it.
      std::unique_ptr<Component> doomed = std::move(*it);
      owner->components_.erase(it);
    }
  }
}

void World::DestroyTree(GameObject* object) {
  if (!object->IsAlive()) {
    return;
  }
  // Mark the whole tree first, so hooks see it going and nothing in it is found again.
  std::vector<GameObject*> tree{object};
  // The list grows while it is walked, which puts parents ahead of their children.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    tree[i]->destroy_requested_ = true;
    for (const auto& child : tree[i]->children_) {
      tree.push_back(child.get());
    }
  }
  std::vector<Ref<Component>> dying;
  for (GameObject* at : tree) {
    for (const auto& component : at->components_) {
      component->destroy_requested_ = true;
      dying.emplace_back(component.get());
    }
  }
  // The whole tree gets OnDisable before the first OnDestroy. The Ref handles skip components that
  // a hook has destroyed meanwhile.
  for (const Ref<Component>& component : dying) {
    if (component && component->enabled_notified_) {
      component->enabled_notified_ = false;
      component->OnDisable();
    }
  }
  for (const Ref<Component>& component : dying) {
    if (component && component->awoken_) {
      component->OnDestroy();
    }
  }
  if (!object->IsAlive()) {
    return;  // a hook destroyed it already
  }
  for (const Ref<Component>& component : dying) {
    if (Component* alive = component.Get()) {
      Unregister(alive);
      alive->MarkDead();
    }
  }
  for (GameObject* at : tree) {
    at->MarkDead();
  }
  std::unique_ptr<GameObject> owned;
  // A child is owned by its parent and a root by its scene, so ownership is taken back from
  // whichever holds it.
  if (GameObject* parent = object->GetParent()) {
    owned = parent->DetachChild(object);
  } else if (Scene* scene = object->scene()) {
    auto it = std::find_if(scene->roots_.begin(), scene->roots_.end(),
                           [object](const auto& root) { return root.get() == object; });
    if (it != scene->roots_.end()) {
      owned = std::move(*it);
      scene->roots_.erase(it);
    }
  }
  // `owned` frees the tree here.
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool world_position_stays) {
  World& world = World::Get();
  CloneMap map;
  std::vector<Component*> copies;
  std::unique_ptr<GameObject> copy = World::CloneTree(original, map, copies);
  // Done only once the whole tree is copied, because a component may refer to an object cloned
  // after it and the map must already hold that pair.
  for (Component* component : copies) {
    component->RemapReferences(map);
  }
  GameObject* raw = copy.get();
  raw->SetName(original.GetName() + std::string(kCloneSuffix));

  // Thrown while `copy` still owns the new tree, so the tree is freed on the way out.
  if (parent != nullptr && parent->gameObject()->IsTemplate()) {
    throw std::logic_error("Instantiate under a template");
  }
  Scene* scene = parent ? parent->gameObject()->scene() : world.GetActiveScene();
  raw->SetSceneRecursive(scene);
  if (parent != nullptr) {
    parent->gameObject()->AdoptChild(std::move(copy));
  } else {
    scene->roots_.push_back(std::move(copy));
  }
  if (world_position_stays) {
    const Transform* source = original.transform();
    raw->transform()->SetPosition(source->GetPosition());
    raw->transform()->SetEulerAngles(source->GetEulerAngles());
  }
  // Comes last, so Awake and OnEnable already see the final name, parent, scene and position.
  world.BringToLife(raw);
  return raw;
}

// Copies depth first, recording original and copy in `map` and gathering the new components of all
// levels in `copies`. No hooks are started here. Parts that are dead or due for destruction are
// left out, so they have no entry in the map.
std::unique_ptr<GameObject> World::CloneTree(const GameObject& original, CloneMap& map,
                                             std::vector<Component*>& copies) {
  auto copy = std::unique_ptr<GameObject>(new GameObject(original.GetName()));
  map.Add(&original, copy.get());
  copy->active_self_ = original.activeSelf();
  for (const auto& component : original.components_) {
    if (!component->IsAlive() || component->IsDestroyRequested()) {
      continue;
    }
    std::unique_ptr<Component> cloned = component->CloneComponent();
    cloned->SetName(component->GetName());
    Component* raw = cloned.get();
    map.Add(component.get(), raw);
    copies.push_back(raw);
    copy->AttachComponent(std::move(cloned));
  }
  for (const auto& child : original.children_) {
    if (!child->IsAlive() || child->IsDestroyRequested()) {
      continue;
    }
    copy->AdoptChild(CloneTree(*child, map, copies));
  }
  return copy;
}

void World::KeepAcrossLoads(GameObject* object) {
  if (object == nullptr || object->IsTemplate() || !object->IsAlive()) {
    return;
  }
  // A scene owns only roots, so the whole tree above the object moves with it.
  GameObject* root = object->transform()->GetRoot()->gameObject();
  Scene* keep = GetKeepAcrossLoadsScene();
  Scene* from = root->scene();
  if (from == keep || from == nullptr) {
    return;
  }
  auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                         [root](const auto& owned) { return owned.get() == root; });
  if (it == from->roots_.end()) {
    return;
  }
  // The pointer is moved out before the erase, which would otherwise free the tree. The objects
  // stay at the same addresses.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from->roots_.erase(it);
  owned->SetSceneRecursive(keep);
  owned->keep_across_loads_ = true;
  keep->roots_.push_back(std::move(owned));
}

}  // namespace engine
