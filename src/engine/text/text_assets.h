#pragma once
// Template properties of the text components: the world-space text mesh and the UI's rich-text
// label.

#include "engine/assets/component_registry.h"

namespace engine {

// TextMesh: text, fontSize, characterSize, color, anchor (0..8, upper left to lower right),
// sortingOrder. RichTextLabel: text, fontSize, color, alignment (0..8), enableWordWrapping,
// richText, lineSpacing, raycastTarget.
void RegisterTextComponents(ComponentRegistry& registry);

}  // namespace engine
