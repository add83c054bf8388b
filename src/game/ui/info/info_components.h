#pragma once

// The info panel's component types that templates may name.

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

void RegisterInfoPanelComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
