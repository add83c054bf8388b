/*
 * Adds the prompt classes and the layout widgets to the registry it is given, one Add per type; a
 * new component needs its own line here before a template or scene can name it.
 */
#include "game/ui/prompt/prompt_components.h"

#include "engine/assets/component_registry.h"
#include "game/ui/prompt/layout_widgets.h"
#include "game/ui/prompt/ui_prompt.h"

namespace torchfall {

void RegisterPromptComponents(engine::ComponentRegistry& registry) {
  registry.Add<UIPrompt>();
  registry.Add<Promptobj>();
  registry.Add<PromptTextobj>();
  registry.Add<PromptImageTextobj>();
  registry.Add<UIPromptOne>();
  registry.Add<NodeAddChildBase>();
  registry.Add<UIProCutText>();
  registry.Add<UIProGridGroup>();
  registry.Add<UIProObjView>();
  registry.Add<UIProObjViewNode>();
  registry.Add<UIProScrollRect>();
  registry.Add<UpDataAutoSize>();
}

}  // namespace torchfall
