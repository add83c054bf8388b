/*
 * Teaches the template reader two four-number value types and adds the UI components to the
 * registry. Both readers get a list of ints through ReadProperty, check its length and fill the
 * struct by position. Most components are added as they are; four properties get a custom step
 * that reads the JSON at once but leaves the setter to AfterBuild, so the result does not depend
 * on the order of keys in the template.
 */
#include "engine/ui/ui_assets.h"

#include <string>
#include <vector>

#include "engine/render/render_assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine {

RectOffset PropertyReader<RectOffset>::Read(const nlohmann::json& value, TemplateContext& ctx) {
  // The values are taken by position, so [8, 6, 4, 2] gives left 8, right 6, top 4 and bottom 2.
  // The length is checked before any index is used.
  const std::vector<int> sides = ReadProperty<std::vector<int>>(value, ctx);
  if (sides.size() != 4) {
    ctx.Fail("expected four numbers: left, right, top, bottom");
  }
  return {sides[0], sides[1], sides[2], sides[3]};
}

SliceBorder PropertyReader<SliceBorder>::Read(const nlohmann::json& value, TemplateContext& ctx) {
  const std::vector<int> sides = ReadProperty<std::vector<int>>(value, ctx);
  if (sides.size() != 4) {
    ctx.Fail("expected four numbers of pixels: left, right, top, bottom");
  }
  // Zero passes, so [0, 0, 6, 6] is accepted, while [0, 0, -1, 6] fails at the third number and
  // the message names -1.
  for (const int side : sides) {
    if (side < 0) {
      ctx.Fail("a slice border is 0 pixels or more, not " + std::to_string(side));
    }
  }
  return {sides[0], sides[1], sides[2], sides[3]};
}

void RegisterUiComponents(ComponentRegistry& registry) {
  registry
      .Add<RectTransform>()
      // Edges depend on the pivot and size, so they are applied once everything else is read.
      .Custom("offsetMin",
              [](RectTransform& r, const nlohmann::json& v, TemplateContext& ctx) {
                // The offset is read while the JSON is at hand and copied into the callback. The
                // component is held by reference, so it must still exist when the callbacks run.
                const Vector2 offset = ReadProperty<Vector2>(v, ctx);
                ctx.AfterBuild([&r, offset] { r.SetOffsetMin(offset); });
              })
      .Custom("offsetMax", [](RectTransform& r, const nlohmann::json& v, TemplateContext& ctx) {
        const Vector2 offset = ReadProperty<Vector2>(v, ctx);
        ctx.AfterBuild([&r, offset] { r.SetOffsetMax(offset); });
      });

  registry.Add<Canvas>();
  registry.Add<CanvasGroup>();
  registry.Add<UiImage>();
  registry.Add<RectMask2D>();

  registry.Add<LayoutElement>();
  registry.Add<HorizontalLayoutGroup>();
  registry.Add<VerticalLayoutGroup>();
  registry.Add<ContentSizeFitter>();

  registry.Add<Button>();
  registry.Add<Toggle>();
  // After minValue and maxValue whatever the key order, so the range is known.
  registry.Add<Slider>().Custom("value", [](Slider& s, const nlohmann::json& v, TemplateContext& ctx) {
    const float value = ReadProperty<float>(v, ctx);
    ctx.AfterBuild([&s, value] { s.SetValueWithoutNotify(value); });
  });
  // Once the label is found, so it shows the text.
  registry.Add<InputField>().Custom("text", [](InputField& f, const nlohmann::json& v, TemplateContext& ctx) {
    std::string text = ReadProperty<std::string>(v, ctx);
    ctx.AfterBuild([&f, text] { f.SetTextWithoutNotify(text); });
  });

  registry.Add<ScrollRect>();
  registry.Add<EventTrigger>();
  registry.Add<EventSystem>();
}

}  // namespace engine
