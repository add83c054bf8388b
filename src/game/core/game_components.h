#pragma once
// The component types that templates and scenes may name: every engine module's and the
// game's, registered once into the registry the resource loader uses.

#include <functional>

namespace engine {
class ComponentRegistry;
}

// Registers the game's own components.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// Builds the full registry (engine and game) and installs it; call once at start-up, before
// any template loads. Tests call it too, adding their own component types with `extra`.
void InstallComponentRegistry(const std::function<void(engine::ComponentRegistry&)>& extra = {});
