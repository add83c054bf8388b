/*
 * Adds InterfaceMgr to the component registry, the one component type registered here.
 */
#include "game/triggers/trigger_components.h"

#include "engine/assets/component_registry.h"
#include "game/triggers/interface_mgr.h"

namespace torchfall {

void RegisterTriggerComponents(engine::ComponentRegistry& registry) { registry.Add<InterfaceMgr>(); }

}  // namespace torchfall
