#pragma once
// The input components that templates and scenes may name, with their properties.

#include "engine/assets/component_registry.h"

namespace engine {

// BoxCollider2D, CircleCollider2D and TouchSelectable.
void RegisterInputComponents(ComponentRegistry& registry);

}  // namespace engine
