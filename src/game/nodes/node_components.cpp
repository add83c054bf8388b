/*
 * Registers the soldier, weapon and prop node components, together with WeaponBase and PropBase,
 * so that the engine's registry knows these types.
 */
#include "game/nodes/node_components.h"

#include "engine/assets/component_registry.h"
#include "game/nodes/prop_ai.h"
#include "game/nodes/soldier_ai.h"
#include "game/nodes/weapon_ai.h"

namespace torchfall {

void RegisterNodeComponents(engine::ComponentRegistry& registry) {
  registry.Add<SoldierAi>();
  registry.Add<WeaponAi>();
  registry.Add<WeaponBase>();
  registry.Add<PropAi>();
  registry.Add<PropBase>();
}

}  // namespace torchfall
