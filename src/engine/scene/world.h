#pragma once
// The world: every loaded scene, the engine clock, the life cycle of components (creation,
// first frame, updates, deferred destruction) and the per-world services (tweens, routines,
// input, rendering) that the frame loop advances, and the run-wide state of one game (its
// RunState: singletons, pools, paths, the random generator). One world is current at a time;
// the program makes one at start, every test as many as it likes: a new world is a new game.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/run_state.h"
#include "engine/scene/object.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// One frame, in order. Services hook the phases they need.
enum class FramePhase { Events, FixedStep, Start, Update, LateUpdate, Routines, Tweens, Render, Destroy };

struct Clock {
  double time = 0;        // engine time in seconds (the fixed time inside a fixed step)
  double frame_time = 0;  // engine time at the start of this frame
  double fixed_time = 0;  // time of the last fixed step
  double realtime = 0;    // seconds since start-up, as the platform measured them
  float delta_time = 0;   // seconds since the last frame (the step inside a fixed step)
  float fixed_delta_time = 0.02f;
  long frame_count = 0;
  bool in_fixed_step = false;
  int target_frame_rate = -1;  // -1 or 2147483647: as fast as the platform allows
};

// A world-wide helper that the frame loop advances (tween runner, routine scheduler, input).
class WorldService {
 public:
  virtual ~WorldService() = default;
  virtual void OnPhase(FramePhase /*phase*/) {}
  // Called once when the world ends, before any object is destroyed.
  virtual void OnWorldEnding() {}
};

class Scene {
 public:
  Scene(std::string name, int build_index);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] const std::string& GetName() const { return name_; }
  [[nodiscard]] int GetBuildIndex() const { return build_index_; }
  [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;
  [[nodiscard]] std::size_t RootCount() const { return roots_.size(); }

 private:
  friend class GameObject;
  friend class World;
  friend class Transform;
  friend GameObject* Instantiate(const GameObject& original, Transform* parent, bool world_position_stays);
  std::string name_;
  int build_index_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world; null when none exists.
  static World* Current();
  static World& Get();

  [[nodiscard]] Clock& GetClock() { return clock_; }
  [[nodiscard]] const Clock& GetClock() const { return clock_; }

  // Scenes. New objects go into the active scene; a fresh world has one empty scene.
  [[nodiscard]] Scene* GetActiveScene() const { return active_scene_; }
  void SetActiveScene(Scene* scene);
  Scene* CreateScene(std::string name, int build_index = -1);
  // Destroys every object of `scene` (running their destruction hooks) and drops it.
  void UnloadScene(Scene* scene);
  [[nodiscard]] Scene* GetKeepAcrossLoadsScene();
  [[nodiscard]] std::vector<Scene*> GetLoadedScenes() const;
  // Raised with (previous, next) when the active scene changes.
  Delegate<Scene*, Scene*> active_scene_changed;

  // The world's service of type T, made on first use; ends with the world.
  template <class T>
  T& Service() {
    for (auto& [type, service] : services_) {
      if (type == typeid(T)) {
        return static_cast<T&>(*service);
      }
    }
    auto made = std::make_unique<T>();
    T& ref = *made;
    services_.emplace_back(typeid(T), std::move(made));
    return ref;
  }
  template <class T>
  [[nodiscard]] T* FindService() const {
    for (const auto& [type, service] : services_) {
      if (type == typeid(T)) {
        return static_cast<T*>(service.get());
      }
    }
    return nullptr;
  }
  void NotifyServices(FramePhase phase);

  // This world's run-wide state (RunState::Current() while this world is current).
  [[nodiscard]] RunState& GetRunState() { return run_state_; }

  // Life-cycle steps, run by the frame loop in order.
  void RunFixedStep();
  void RunStart();
  void RunUpdate();
  void RunLateUpdate();
  void RunDestroyQueue();
  void RunApplicationQuit();

  // Deferred and immediate destruction (see Destroy and DestroyImmediate).
  void RequestDestroy(Object* target, float delay);
  void DestroyNow(Object* target);

  [[nodiscard]] std::size_t LiveComponentCount() const { return components_.size() - dead_slots_; }
  [[nodiscard]] bool IsEnding() const { return ending_; }

  // Moves the root above `object` into the scene that survives scene loads.
  void KeepAcrossLoads(GameObject* object);

 private:
  friend class GameObject;
  friend class Component;
  friend GameObject* Instantiate(const GameObject& original, Transform* parent, bool world_position_stays);

  void Register(Component* component);
  void Unregister(Component* component);
  void Awaken(Component* component);
  void BringToLife(GameObject* object);
  void DestroyTree(GameObject* object);
  void DestroyComponent(Component* component);
  void Compact();
  static std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneMap& map,
                                               std::vector<Component*>& copies);

  struct PendingDestroy {
    Ref<Object> target;
    double due = 0;
  };

  Clock clock_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_scene_ = nullptr;
  Scene* keep_scene_ = nullptr;
  std::unique_ptr<Scene> keep_scene_storage_;
  std::vector<Component*> components_;
  std::size_t dead_slots_ = 0;
  std::vector<Ref<Component>> pending_start_;
  std::vector<PendingDestroy> pending_destroy_;
  std::vector<std::pair<std::type_index, std::unique_ptr<WorldService>>> services_;
  bool ending_ = false;
  World* previous_ = nullptr;
  RunState run_state_;
  RunState* previous_run_state_ = nullptr;
};

}  // namespace engine
