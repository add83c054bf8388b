#include "game/core/mono_mgr.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/core/debug_mgr.h"

void DebugMgr::Debug(std::string_view str) { engine::Log::Info(str); }
void DebugMgr::DebugError(std::string_view str) { engine::Log::Error(str); }

void MonoController::Start() { engine::DontDestroyOnLoad(gameObject()); }

void MonoController::Update() {
  if (!updateEvent.Empty()) {
    updateEvent.Invoke();
  }
}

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

MonoMgr::MonoMgr() {
  engine::GameObject* holder = engine::GameObject::Create("MonoController");
  controller = holder->AddComponent<MonoController>();
}

void MonoMgr::AddUpdateListener(engine::Handler<> fun) {
  if (controller) {
    controller->AddUpdateListener(std::move(fun));
  }
}

void MonoMgr::RemoveUpdateListener(const engine::Handler<>& fun) {
  if (controller) {
    controller->RemoveUpdateListener(fun);
  }
}

engine::RoutineHandle MonoMgr::StartCoroutine(engine::Routine routine) {
  return engine::StartCoroutine(controller.Get(), std::move(routine));
}

engine::RoutineHandle MonoMgr::StartCoroutine(std::string_view method_name) {
  return controller ? controller->StartNamedRoutine(method_name, {}) : engine::RoutineHandle{};
}

engine::RoutineHandle MonoMgr::StartCoroutine(std::string_view method_name, const std::string& value) {
  return controller ? controller->StartNamedRoutine(method_name, value) : engine::RoutineHandle{};
}

void MonoManager::FixedUpdate() {
  const double now = engine::Time::realtimeSinceStartup();
  if (static_cast<double>(DropTime) < now - static_cast<double>(TagTime) && MonoAct) {
    MonoAct();
  }
}
