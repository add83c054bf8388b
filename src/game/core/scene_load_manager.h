#pragma once
// Scene changes: at once with no panel, or in the background behind the loading panel, whose
// bar climbs with the real progress to 90 %, creeps on for 1.5 s while the new scene starts,
// and ends at 100 %.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/delegate.h"
#include "engine/time/routine.h"
#include "game/core/singleton_mono.h"
#include "game/ui/base_panel.h"

class SceneLoadManager : public SingletonMono<SceneLoadManager> {
  ENGINE_COMPONENT(SceneLoadManager)

 public:
  SceneLoadManager() = default;

  // The progress value last shown, 0 to 1.
  static inline float MainStartVolume = 0;
  // Invoked after every asynchronous scene load.
  static inline engine::Delegate<> CallBackAction;

  static void LoadScene(int SceneID);
  static void LoadScene(const std::string& SceneName);
  // The loading routine; start it on a component that survives the scene change.
  static engine::Routine LoadAsyncScene(int SceneID, std::function<void()> CallBack = {});

 protected:
  void Awake() override;
};

// The loading panel: a bar ("LoadImageBg" behind "LoadImage") and a label ("LoadStr").
class SceneLoadView : public BasePanel {
  ENGINE_COMPONENT(SceneLoadView)

 public:
  SceneLoadView() = default;

  // Found in the creation hook, so a copy finds its own.
  engine::Ref<engine::UiImage> BgImage;
  engine::Ref<engine::UiImage> ImageVolume;
  engine::Ref<engine::RichTextLabel> LoadText;

  // Fill width = background width x Percentage; the label reads AddStr then "50.00%".
  void SliderRefresh(float Percentage, const std::optional<std::string>& AddStr = std::nullopt);
  [[nodiscard]] std::string GetLoadText() const;

  // Fades in when shown and out when hidden, so the panel is gone well before it is destroyed.
  void OnShowTweenAct() override;
  void OnHideTweenAct() override;

 protected:
  void OnCreate() override;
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
