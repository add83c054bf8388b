/*
 * Hands out copies of a template and takes them back for reuse. InsGameObject takes from the front
 * of the template's queue or instantiates, and DisGameObject parks a copy at the back, so both
 * must be given the same template. Both drop the pools of dead templates before looking one up.
 * The pools live in run state, while localobj, in the manager, remembers the last copy handed out.
 */
#include "game/core/ins_manager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/scene/world.h"

namespace torchfall {

namespace {
// A copy with a destroy pending can still be held by its Ref, so both conditions are needed.
bool Usable(const engine::Ref<engine::GameObject>& copy) { return copy && !copy->IsDestroyRequested(); }
}  // namespace

std::map<const engine::GameObject*, Pools>& InsManager::PoolIns() {
  struct RunPools {
    std::map<const engine::GameObject*, Pools> pools;
  };
  return engine::RunState::Local<RunPools>().pools;
}

void InsManager::DropDeadPools() {
  // A dead template's address may be reused by a new object, which must not inherit its pool.
  std::erase_if(PoolIns(), [](const auto& entry) { return !entry.second.key; });
}

Pools& InsManager::PoolFor(const engine::GameObject* Key) {
  auto [it, made] = PoolIns().try_emplace(Key);
  if (made) {
    // The pool only watches its template through a Ref, which holds a mutable pointer
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): see above
    it->second.key = const_cast<engine::GameObject*>(Key);
  }
  return it->second;
}

engine::GameObject* InsManager::InsGameObject(const engine::GameObject* Insobj, engine::Transform* Parent) {
  if (Insobj == nullptr || !Insobj->IsAlive()) {
    localobj = nullptr;
    return nullptr;
  }
  DropDeadPools();
  Pools& pool = PoolFor(Insobj);
  // Stops at the first usable copy; dead ones further back wait until they reach the front or
  // DisGameObject sweeps the queue.
  while (!pool.lnActives.empty() && !Usable(pool.lnActives.front())) {
    pool.lnActives.pop_front();
  }
  engine::GameObject* copy = nullptr;
  if (pool.lnActives.empty()) {
    copy = engine::Instantiate(*Insobj, Parent);
  } else {
    copy = pool.lnActives.front().Get();
    pool.lnActives.pop_front();
    // A reused copy still stands at DisPoint, y = -10000, until the caller places it.
    copy->transform()->SetParent(Parent, true);
  }
  localobj = copy;
  return copy;
}

// NOLINTNEXTLINE(readability-make-member-function-const): parks the object in this manager's pools
engine::GameObject* InsManager::DisGameObject(const engine::GameObject* Key, engine::GameObject* Insobj) {
  if (Insobj == nullptr || !Insobj->IsAlive()) {
    // This is the last copy InsGameObject gave out, not necessarily `Insobj`.
    return localobj.Get();
  }
  DropDeadPools();
  Pools& pool = PoolFor(Key);
  std::erase_if(pool.lnActives, [](const auto& copy) { return !Usable(copy); });
  // Parking the same object twice would let two later InsGameObject calls hand it to two owners.
  const bool spare = std::any_of(pool.lnActives.begin(), pool.lnActives.end(),
                                 [Insobj](const auto& copy) { return copy.Get() == Insobj; });
  if (spare) {
    char time[32];
    std::snprintf(time, sizeof time, "%g", engine::World::Get().GetClock().time);
    engine::Log::Info("物体已经处于不激活状态" + Insobj->GetName() + "|" +
                      std::to_string(Insobj->GetInstanceID()) + "|" + time);
    return localobj.Get();
  }
  Insobj->transform()->SetParent(nullptr, true);
  Insobj->transform()->SetPosition(DisPoint);
  pool.lnActives.emplace_back(Insobj);
  return localobj.Get();
}

void InsManager::Clear() {
  for (auto& [key, pool] : PoolIns()) {
    for (auto& copy : pool.lnActives) {
      if (copy) {
        engine::Destroy(copy.Get());
      }
    }
  }
  PoolIns().clear();
}

}  // namespace torchfall
