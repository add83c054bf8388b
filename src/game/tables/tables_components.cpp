/*
 * Registers BinaryDataAwake through a function that sits at global scope.
 */
#include "game/tables/tables_components.h"

#include "engine/assets/component_registry.h"
#include "game/tables/binary_data_awake.h"

void RegisterTablesComponents(engine::ComponentRegistry& registry) { registry.Add<BinaryDataAwake>(); }
