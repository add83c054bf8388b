/*
 * Changes scenes, either at once or through a coroutine that drives the loading panel from show to
 * hide. The coroutine holds activation back until the load is nearly complete, lets the new scene
 * start, then runs the callbacks and hides the panel. The progress value and the listeners sit in
 * the current run's local state, so the static methods need no instance.
 */
#include "game/core/scene_load_manager.h"

#include <algorithm>

#include "engine/assets/scene_loader.h"
#include "engine/core/installation.h"
#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/time/time.h"
#include "game/core/mono_mgr.h"
#include "game/core/scene_load_screen.h"

namespace torchfall {

namespace {

struct SceneLoadRun {
  float volume = 0;
  engine::Delegate<> loaded;
};

// The installed screen at each step, so a routine that outlives a test's installation never
// reaches a screen that is gone.
SceneLoadScreen* Screen() { return engine::Installation<SceneLoadScreen>::Current(); }

void Refresh(float progress) {
  if (SceneLoadScreen* screen = Screen()) {
    screen->Refresh(progress);
  }
}

void HideScreen() {
  if (SceneLoadScreen* screen = Screen()) {
    screen->Hide(5);
  }
}

}  // namespace

float& SceneLoadManager::MainStartVolume() { return engine::RunState::Local<SceneLoadRun>().volume; }

engine::Delegate<>& SceneLoadManager::CallBackAction() {
  return engine::RunState::Local<SceneLoadRun>().loaded;
}

void SceneLoadManager::Awake() {
  engine::DontDestroyOnLoad(gameObject());
  SingletonMono<SceneLoadManager>::Awake();
}

void SceneLoadManager::LoadScene(int SceneID) { engine::SceneManager::LoadScene(SceneID); }

void SceneLoadManager::LoadScene(const std::string& SceneName) { engine::SceneManager::LoadScene(SceneName); }

engine::Routine SceneLoadManager::LoadAsyncScene(int SceneID, std::function<void()> CallBack) {
  if (SceneLoadScreen* screen = Screen()) {
    screen->Show();
  }
  // The panel gets half a second on screen before loading begins.
  co_await engine::WaitForSeconds{0.5f};

  const std::shared_ptr<engine::SceneLoadOperation> operation = engine::SceneManager::LoadSceneAsync(SceneID);
  operation->allowSceneActivation = false;
  MainStartVolume() = 0;
  // isDone also ends the wait, so a load that fails below 0.9 does not keep the loop running
  // forever.
  while (operation->progress < 0.9f && !operation->isDone) {
    Refresh(operation->progress);
    co_await engine::NextFrame{};
  }
  // Done before activation was allowed: the scene was never there to activate.
  bool failed = operation->isDone && operation->scene == nullptr;

  if (!failed) {
    MainStartVolume() = 0.9f;
    const double noted = engine::Time::time();
    operation->allowSceneActivation = true;
    while (engine::Time::time() - noted < 1.5) {
      // With a fixed step of 0.02 s each frame adds 0.001, so 90 frames within the 1.5 s lift the
      // bar from 0.9 to 0.99; min holds it at 1 when more frames fit in.
      MainStartVolume() = std::min(1.0f, MainStartVolume() + engine::Time::fixedDeltaTime() * 0.05f);
      Refresh(MainStartVolume());
      co_await engine::NextFrame{};
    }
    // Checked again because a load can pass the first test and still have no scene once activation
    // is allowed.
    failed = operation->scene == nullptr;
  }
  if (failed) {
    engine::Log::Error("SceneLoadManager: scene " + std::to_string(SceneID) +
                       " failed to load; its callbacks do not run");
    HideScreen();
    co_return;
  }

  Refresh(1);
  // Both run while the panel is still up, the caller's own callback before the shared listeners.
  if (CallBack) {
    CallBack();
  }
  if (!CallBackAction().Empty()) {
    CallBackAction().Invoke();
  }
  co_await engine::WaitForSeconds{0.5f};
  HideScreen();
}

void SceneloadStartLoad::Start() {
  // The routine must outlive this scene, so it runs on the update hub's kept object.
  MonoMgr::GetInstance()->StartCoroutine(SceneLoadManager::LoadAsyncScene(LoadID));
}

}  // namespace torchfall
