/*
 * Adds the four component types of the node views and the equipment slot to the caller's registry,
 * keeping no state of its own.
 */
#include "game/nodes/views/view_components.h"

#include "engine/assets/component_registry.h"
#include "game/nodes/views/enemy_base_ui.h"
#include "game/nodes/views/item_base_ui.h"
#include "game/nodes/views/weapon_node_ai.h"

namespace torchfall {

void RegisterNodeViewComponents(engine::ComponentRegistry& registry) {
  registry.Add<EnemyBaseUi>();
  registry.Add<WeaponBaseUi>();
  registry.Add<PropBaseUi>();
  registry.Add<WeaponNodeAi>();
}

}  // namespace torchfall
