#pragma once
// The UI components that templates and scenes may name, with their properties.

#include "engine/assets/component_registry.h"
#include "engine/ui/layout.h"

namespace engine {

// A layout group's padding: [left, right, top, bottom].
template <>
struct PropertyReader<RectOffset> {
  static RectOffset Read(const nlohmann::json& value, TemplateContext& ctx);
};

// An image's slice border in the sprite's pixels, in the same order: [left, right, top, bottom].
template <>
struct PropertyReader<SliceBorder> {
  static SliceBorder Read(const nlohmann::json& value, TemplateContext& ctx);
};

// RectTransform (as "transform": {"type": "RectTransform", ...}), Canvas, CanvasGroup, UiImage,
// RectMask2D, LayoutElement, HorizontalLayoutGroup, VerticalLayoutGroup,
// ContentSizeFitter, Button, Toggle, Slider, ScrollRect, InputField, EventTrigger, EventSystem.
// "type" names the component in a template, so an image's simple or filled kind is "imageType".
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
