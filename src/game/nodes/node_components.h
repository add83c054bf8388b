#pragma once

// The node kinds' component types, for the component registry.

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

void RegisterNodeComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
