#pragma once
// The engine demo scene (torchfall --scene demo): one screen that exercises sprites with
// material colours, tweens, rich Chinese text, the UI controls, the four panel layers, the 2D
// light, particles and sound, so a change to the engine shows at a glance.

#include <string>

#include "engine/scene/component.h"
#include "game/ui/base_panel.h"

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

// Builds the floor, starts the tweens and opens one panel on each layer.
class EngineDemo : public engine::Component {
  ENGINE_COMPONENT(EngineDemo)

 public:
  EngineDemo() = default;
  int columns = 7;
  int rows = 9;
  float cellSize = 1.28f;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("columns", &EngineDemo::columns));
    v(engine::Field("rows", &EngineDemo::rows));
    v(engine::Field("cellSize", &EngineDemo::cellSize));
  }

 protected:
  void Start() override;
};

// The controls panel: a button that counts clicks (with a spark burst and a click sound) and
// a slider whose value the label beside it shows.
class DemoControlsPanel : public BasePanel {
  ENGINE_COMPONENT(DemoControlsPanel)

 public:
  DemoControlsPanel() = default;
  void OnStart() override;
  [[nodiscard]] int GetClickCount() const { return clicks_; }

 protected:
  void OnClick(const std::string& btnName) override;

 private:
  void ShowCount();
  void ShowSlider(float value);
  int clicks_ = 0;
};

// The title's name drifts and glows like a torch, through tweens.
class FloatingTitle : public engine::Component {
  ENGINE_COMPONENT(FloatingTitle)

 public:
  FloatingTitle() = default;
  float rise = 0.25f;
  float period = 1.6f;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("rise", &FloatingTitle::rise));
    v(engine::Field("period", &FloatingTitle::period));
  }

 protected:
  void Start() override;
};

void RegisterDemoComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
