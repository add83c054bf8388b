#pragma once

// The trigger system's component types, for the component registry.

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

void RegisterTriggerComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
