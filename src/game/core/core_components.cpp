/*
 * Puts three component types into the registry handed in; that registry is the only thing it
 * touches.
 */
#include "game/core/core_components.h"

#include "engine/assets/component_registry.h"
#include "game/core/ab_mgr.h"
#include "game/core/scene_load_manager.h"

namespace torchfall {

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
  registry.Add<SceneLoadManager>();
  registry.Add<SceneloadStartLoad>();
  registry.Add<Abload>();
}

}  // namespace torchfall
