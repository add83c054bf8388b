#pragma once
// The loading panel ("SceneLoadView"): a bar ("LoadImageBg" behind "LoadImage") and a label
// ("LoadStr"), and the loading screen that shows it through the UI manager.

#include <memory>
#include <optional>
#include <string>

#include "game/core/scene_load_screen.h"
#include "game/ui/base_panel.h"

namespace torchfall {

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

// The panel "SceneLoadView" on the top layer of the current run's UI manager, hidden with
// HidePanel. Install it for scene loads (Installation<SceneLoadScreen>).
std::shared_ptr<SceneLoadScreen> MakeSceneLoadPanelScreen();

}  // namespace torchfall
