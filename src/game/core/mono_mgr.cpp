/*
 * Gives code outside components a frame update and routines. MonoMgr keeps a master list of
 * listeners and a MonoController on its own scene object, which calls its copy of that list each
 * frame. Calls on the hub go through Controller(), which replaces a controller that is gone or
 * going and refills it from the master list. MonoManager is separate and polls a timer on physics
 * steps, and the two DebugMgr methods just pass text to the log.
 */
#include "game/core/mono_mgr.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/core/debug_mgr.h"

namespace torchfall {

void DebugMgr::Debug(std::string_view str) { engine::Log::Info(str); }
void DebugMgr::DebugError(std::string_view str) { engine::Log::Error(str); }

void MonoController::Start() { engine::DontDestroyOnLoad(gameObject()); }

void MonoController::Update() {
  if (!updateEvent.Empty()) {
    updateEvent.Invoke();
  }
}

// Registering a name again replaces its factory. The names stay with this controller, as
// MakeController passes on listeners only.
void MonoController::RegisterRoutine(std::string name, NamedRoutine factory) {
  named_routines_[std::move(name)] = std::move(factory);
}

engine::RoutineHandle MonoController::StartNamedRoutine(std::string_view method_name,
                                                        const std::string& argument) {
  auto it = named_routines_.find(method_name);
  if (it == named_routines_.end()) {
    engine::Log::Error("MonoController: no routine named " + std::string(method_name));
    return {};
  }
  return engine::StartCoroutine(this, it->second(argument));
}

MonoMgr::MonoMgr() { MakeController(); }

void MonoMgr::MakeController() {
  engine::GameObject* holder = engine::GameObject::Create("MonoController");
  // At once, not only from its first frame: a scene loaded before then must not take it along.
  engine::DontDestroyOnLoad(holder);
  controller = holder->AddComponent<MonoController>();
  controller->updateEvent = listeners_;
}

MonoController* MonoMgr::Controller() {
  if (controller && !controller->IsDestroyRequested()) {
    return controller.Get();
  }
  // With no world, or one that is ending, no new object is made, so callers must cope with null.
  engine::World* world = engine::World::Current();
  if (world == nullptr || world->IsEnding()) {
    return nullptr;
  }
  if (controller) {
    controller->updateEvent.Clear();  // going, but not gone: it must not call them a second time
  }
  if (controller.WasSet()) {
    engine::Log::Info(
        "MonoMgr: the update hub's controller was destroyed; a new one takes over its listeners");
  }
  MakeController();
  return controller.Get();
}

void MonoMgr::AddUpdateListener(engine::Handler<> fun) {
  MonoController* live = Controller();  // first: a controller made again takes the earlier ones
  listeners_.Add(fun);
  if (live != nullptr) {
    live->AddUpdateListener(std::move(fun));
  }
}

// The master list goes first: if Controller() has to build a new controller, that one is then
// filled without `fun`.
void MonoMgr::RemoveUpdateListener(const engine::Handler<>& fun) {
  listeners_.Remove(fun);
  if (MonoController* live = Controller()) {
    live->RemoveUpdateListener(fun);
  }
}

engine::RoutineHandle MonoMgr::StartCoroutine(engine::Routine routine) {
  return engine::StartCoroutine(Controller(), std::move(routine));
}

engine::RoutineHandle MonoMgr::StartCoroutine(std::string_view method_name) {
  MonoController* live = Controller();
  return live ? live->StartNamedRoutine(method_name, {}) : engine::RoutineHandle{};
}

engine::RoutineHandle MonoMgr::StartCoroutine(std::string_view method_name, const std::string& value) {
  MonoController* live = Controller();
  return live ? live->StartNamedRoutine(method_name, value) : engine::RoutineHandle{};
}

// With TagTime 10 and DropTime 0.25, nothing happens at 10.25, but MonoAct runs at 10.3 and on
// later steps too, since nothing here moves TagTime. The clock is real time.
void MonoManager::FixedUpdate() {
  const double now = engine::Time::realtimeSinceStartup();
  if (static_cast<double>(DropTime) < now - static_cast<double>(TagTime) && MonoAct) {
    MonoAct();
  }
}

}  // namespace torchfall
