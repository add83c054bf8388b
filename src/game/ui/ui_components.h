#pragma once

// The component types of game/ui that templates and scenes may name.

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

void RegisterGameUiComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
