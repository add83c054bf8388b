#pragma once
// The component types of game/ui that templates and scenes may name.

namespace engine {
class ComponentRegistry;
}

void RegisterGameUiComponents(engine::ComponentRegistry& registry);
