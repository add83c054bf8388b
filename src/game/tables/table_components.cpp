#include "game/tables/table_components.h"

#include "engine/assets/component_registry.h"
#include "game/tables/binary_data_awake.h"

void RegisterTableComponents(engine::ComponentRegistry& registry) { registry.Add<BinaryDataAwake>(); }
