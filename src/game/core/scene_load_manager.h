#pragma once
// Scene changes: at once with no panel, or in the background behind the loading panel
// (SceneLoadScreen), whose bar climbs with the real progress to 90 %, creeps on for 1.5 s while
// the new scene starts, and ends at 100 %.

#include <functional>
#include <string>

#include "engine/core/delegate.h"
#include "engine/scene/fields.h"
#include "engine/time/routine.h"
#include "game/core/singleton_mono.h"

namespace torchfall {

class SceneLoadManager : public SingletonMono<SceneLoadManager> {
  ENGINE_COMPONENT(SceneLoadManager)

 public:
  SceneLoadManager() = default;

  // The progress value last shown, 0 to 1 (the current run's).
  static float& MainStartVolume();
  // Invoked after every asynchronous scene load that succeeded (the current run's listeners).
  static engine::Delegate<>& CallBackAction();

  static void LoadScene(int SceneID);
  static void LoadScene(const std::string& SceneName);
  // The loading routine; start it on a component that survives the scene change. A scene that
  // fails to load is logged, the panel is hidden, and neither `CallBack` nor CallBackAction runs.
  static engine::Routine LoadAsyncScene(int SceneID, std::function<void()> CallBack = {});

 protected:
  void Awake() override;
};

// Loads the scene `LoadID` behind the loading panel when its first frame starts.
class SceneloadStartLoad : public engine::Component {
  ENGINE_COMPONENT(SceneloadStartLoad)

 public:
  SceneloadStartLoad() = default;
  int LoadID = 1;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("LoadID", &SceneloadStartLoad::LoadID));
  }

 protected:
  void Start() override;
};

}  // namespace torchfall
