#pragma once

// The component types of game/timing that templates and scenes may name.

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

void RegisterTimingComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
