#pragma once

// The node views' component types, for the component registry.

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

void RegisterNodeViewComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
