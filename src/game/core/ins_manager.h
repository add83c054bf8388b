#pragma once
// Pools of spare copies of a template, so objects made often (damage numbers, health-bar
// pieces, attack effects) are reused. A spare copy stays active, parked out of sight.
// A pool never hands out a copy that was destroyed meanwhile (a scene change destroys the
// spare copies at the scene root) or is due to be destroyed later, and the pools of destroyed
// templates are dropped. The pools belong to the current world's run.

#include <deque>
#include <map>

#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/core/singleton_mono.h"

namespace torchfall {

class Pools {
 public:
  // Spare copies, oldest first.
  std::deque<engine::Ref<engine::GameObject>> lnActives;
  // The template this pool copies; the pool goes when it is destroyed.
  engine::Ref<engine::GameObject> key;
};

class InsManager : public SingletonAutoMono<InsManager> {
  ENGINE_COMPONENT(InsManager)

 public:
  InsManager() = default;

  // A copy of `Insobj` under `Parent` (null: the scene root): the oldest spare copy when the
  // pool has one (moved under `Parent`, keeping its parked world position), else a new one.
  engine::GameObject* InsGameObject(const engine::GameObject* Insobj, engine::Transform* Parent);
  // Gives the copy `Insobj` of template `Key` back: detached and parked at DisPoint.
  engine::GameObject* DisGameObject(const engine::GameObject* Key, engine::GameObject* Insobj);
  // Destroys every spare copy and forgets every pool.
  void Clear();

  // The run's pools, by template.
  static std::map<const engine::GameObject*, Pools>& PoolIns();
  static constexpr engine::Vector3 DisPoint{0, -10000, 0};
  engine::Ref<engine::GameObject> localobj;

 private:
  static void DropDeadPools();
  static Pools& PoolFor(const engine::GameObject* Key);
};

}  // namespace torchfall
