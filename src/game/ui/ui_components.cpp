/*
 * Adds the panel types to the given registry; a new panel type needs its own line here.
 */
#include "game/ui/ui_components.h"

#include "engine/assets/component_registry.h"
#include "game/ui/base_panel.h"
#include "game/ui/scene_load_view.h"

namespace torchfall {

void RegisterGameUiComponents(engine::ComponentRegistry& registry) {
  registry.Add<BasePanel>();
  registry.Add<SceneLoadView>();
}

}  // namespace torchfall
