#pragma once
// The table components that scenes may name ("BinaryDataAwake" on the start-up scene).

namespace engine {
class ComponentRegistry;
}

void RegisterTablesComponents(engine::ComponentRegistry& registry);
