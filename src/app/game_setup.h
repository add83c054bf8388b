#pragma once
// The one place that gathers what the game installs for the process: every component type
// (the engine modules' and each game folder's) and the loading panel for scene loads. The
// program holds a GameInstallation for its whole run; a test that needs the full game holds
// one for the test, with its own component types added through `extra`.

#include <functional>
#include <memory>

#include "engine/assets/component_registry.h"
#include "engine/core/installation.h"
#include "game/core/scene_load_screen.h"

namespace app {

using ExtraComponents = std::function<void(engine::ComponentRegistry&)>;

// The full registry, with `extra`'s types as well. A type registered twice stops here.
std::shared_ptr<const engine::ComponentRegistry> BuildComponentRegistry(const ExtraComponents& extra = {});

class GameInstallation {
 public:
  explicit GameInstallation(const ExtraComponents& extra = {});

 private:
  engine::Installation<const engine::ComponentRegistry> registry_;
  engine::Installation<torchfall::SceneLoadScreen> load_screen_;
};

}  // namespace app
