#pragma once
// Template properties of the world-space text mesh.

#include "engine/assets/component_registry.h"

namespace engine {

// TextMesh: text, fontSize, characterSize, color, anchor (0..8, upper left to lower right),
// sortingOrder.
void RegisterTextComponents(ComponentRegistry& registry);

}  // namespace engine
