#pragma once

// The component types of game/core that templates and scenes may name.

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

void RegisterCoreComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
