/*
 * Adds BinaryDataAwake to the component registry it is given; the registry stays the caller's.
 */
#include "game/tables/table_components.h"

#include "engine/assets/component_registry.h"
#include "game/tables/binary_data_awake.h"

namespace torchfall {

void RegisterTableComponents(engine::ComponentRegistry& registry) { registry.Add<BinaryDataAwake>(); }

}  // namespace torchfall
