#pragma once
// The battle HUD's component types, for templates and saved runs.

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

void RegisterHudComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
