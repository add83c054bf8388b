#pragma once
// Template properties of the text components: the world-space text mesh and the UI's rich-text
// label.

#include "engine/assets/component_registry.h"
#include "engine/text/text_layout.h"

namespace engine {

// An anchor from 0 (upper left) to 8 (lower right), as the UI's TextAnchor counts them.
template <>
struct PropertyReader<TextAlignment> {
  static TextAlignment Read(const nlohmann::json& v, TemplateContext& ctx) {
    const int value = ReadProperty<int>(v, ctx);
    if (value < 0 || value > 8) {
      ctx.Fail("expected an anchor from 0 (upper left) to 8 (lower right)");
    }
    static constexpr HorizontalAlignment kH[] = {HorizontalAlignment::Left, HorizontalAlignment::Center,
                                                 HorizontalAlignment::Right};
    static constexpr VerticalAlignment kV[] = {VerticalAlignment::Top, VerticalAlignment::Middle,
                                               VerticalAlignment::Bottom};
    return {kH[value % 3], kV[value / 3]};
  }
};

// TextMesh: text, fontSize, characterSize, color, anchor (0..8, upper left to lower right),
// sortingOrder. RichTextLabel: text, fontSize, color, alignment (0..8), enableWordWrapping,
// richText, lineSpacing, raycastTarget.
void RegisterTextComponents(ComponentRegistry& registry);

}  // namespace engine
