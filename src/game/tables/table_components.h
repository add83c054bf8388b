#pragma once

// The component types of game/tables that templates and scenes may name.

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

void RegisterTableComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
