#pragma once
// The component types of game/core that templates and scenes may name.

namespace engine {
class ComponentRegistry;
}

void RegisterCoreComponents(engine::ComponentRegistry& registry);
