#pragma once
// The prompts demo scene (torchfall --scene prompts): queued and immediate prompts over a panel
// of the layout widgets (a chain of tags laid out around each other, an item grid, a scroll
// list, an item button and a cut text), so their look can be judged on one screen.

#include "engine/scene/component.h"

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

class PromptDemo : public engine::Component {
  ENGINE_COMPONENT(PromptDemo)

 public:
  PromptDemo() = default;

  // The panel that holds the widgets, and the tag the chain is made of.
  static constexpr const char* kPanel = "UI/UIPromptDemo/WidgetsPanel";
  static constexpr const char* kTag = "UI/UIPromptDemo/Tag";
  static constexpr const char* kListLine = "UI/UIPromptDemo/ListLine";

 protected:
  void Start() override;

 private:
  static void FillWidgets(engine::GameObject* panel);
  static void ShowPrompts();
};

void RegisterPromptDemoComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
