#pragma once
// The node kinds' component types, for the component registry.

namespace engine {
class ComponentRegistry;
}

void RegisterNodeComponents(engine::ComponentRegistry& registry);
