#pragma once
// The update hub: per-frame listeners and routines for code that is not a component.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "engine/time/routine.h"
#include "game/core/base_manager.h"
#include "game/core/singleton_mono.h"

namespace torchfall {

// Invokes its listeners every frame; kept across scene loads from its first frame on.
class MonoController : public engine::Component {
  ENGINE_COMPONENT(MonoController)

 public:
  MonoController() = default;
  void AddUpdateListener(engine::Handler<> fun) { updateEvent.Add(std::move(fun)); }
  void RemoveUpdateListener(const engine::Handler<>& fun) { updateEvent.Remove(fun); }

  // Routines that can be started by name (with or without one argument).
  using NamedRoutine = std::function<engine::Routine(const std::string& argument)>;
  void RegisterRoutine(std::string name, NamedRoutine factory);
  engine::RoutineHandle StartNamedRoutine(std::string_view method_name, const std::string& argument);

  engine::Delegate<> updateEvent;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::map<std::string, NamedRoutine, std::less<>> named_routines_;
};

// The hub itself. Its controller is kept across scene loads from the moment it is made; should
// it be destroyed all the same, the next call makes a new one that carries every listener added
// through the hub, so none is ever lost.
class MonoMgr : public BaseManager<MonoMgr> {
 public:
  MonoMgr();

  void AddUpdateListener(engine::Handler<> fun);
  void RemoveUpdateListener(const engine::Handler<>& fun);

  engine::RoutineHandle StartCoroutine(engine::Routine routine);
  engine::RoutineHandle StartCoroutine(std::string_view method_name);
  engine::RoutineHandle StartCoroutine(std::string_view method_name, const std::string& value);

  engine::Ref<MonoController> controller;

 private:
  // The live controller, made again when it is gone; null only while no world can hold one.
  MonoController* Controller();
  void MakeController();

  engine::Delegate<> listeners_;  // what the hub added, for a controller made again
};

// Calls MonoAct on physics steps once DropTime seconds have passed since TagTime.
class MonoManager : public SingletonAutoMono<MonoManager> {
  ENGINE_COMPONENT(MonoManager)

 public:
  MonoManager() = default;

  std::function<void()> MonoAct;
  float TagTime = 0;
  float DropTime = 0.25f;

 protected:
  void FixedUpdate() override;
};

}  // namespace torchfall
