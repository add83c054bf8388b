#pragma once
// Registers the title's views and the pop-ups with the component registry.

#include "engine/assets/component_registry.h"

namespace torchfall {

void RegisterViewsComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
