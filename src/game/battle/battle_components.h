#pragma once

// The component types of game/battle that templates and scenes may name.

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

void RegisterBattleComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
