#include "engine/ui/ui_assets.h"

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

namespace {

// [left, right, top, bottom]
void ReadPadding(HorizontalOrVerticalLayoutGroup& group, const nlohmann::json& value, TemplateContext& ctx) {
  const std::vector<int> sides = ReadProperty<std::vector<int>>(value, ctx);
  if (sides.size() != 4) {
    ctx.Fail("expected four numbers: left, right, top, bottom");
  }
  group.padding = {sides[0], sides[1], sides[2], sides[3]};
}

template <class Group>
void AddGroup(ComponentRegistry& registry) {
  registry.Add<Group>()
      .Custom("padding",
              [](Group& g, const nlohmann::json& v, TemplateContext& ctx) { ReadPadding(g, v, ctx); })
      .template Property<float>("spacing", [](Group& g, float v) { g.spacing = v; })
      .template Property<TextAnchor>("childAlignment", [](Group& g, TextAnchor v) { g.childAlignment = v; })
      .template Property<bool>("childControlWidth", [](Group& g, bool v) { g.childControlWidth = v; })
      .template Property<bool>("childControlHeight", [](Group& g, bool v) { g.childControlHeight = v; })
      .template Property<bool>("childForceExpandWidth", [](Group& g, bool v) { g.childForceExpandWidth = v; })
      .template Property<bool>("childForceExpandHeight",
                               [](Group& g, bool v) { g.childForceExpandHeight = v; });
}

template <class T>
ComponentTypeBuilder<T>& SelectableProperties(ComponentTypeBuilder<T>& builder) {
  return builder.template Property<bool>("interactable", [](T& s, bool v) { s.SetInteractable(v); })
      .Reference("targetGraphic", static_cast<Ref<Graphic> T::*>(&Selectable::targetGraphic))
      .template Property<Color>("normalColor", [](T& s, Color v) { s.colors.normalColor = v; })
      .template Property<Color>("highlightedColor", [](T& s, Color v) { s.colors.highlightedColor = v; })
      .template Property<Color>("pressedColor", [](T& s, Color v) { s.colors.pressedColor = v; })
      .template Property<Color>("disabledColor", [](T& s, Color v) { s.colors.disabledColor = v; });
}

}  // namespace

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Add<RectTransform>()
      .Property<Vector2>("anchorMin", [](RectTransform& r, Vector2 v) { r.SetAnchorMin(v); })
      .Property<Vector2>("anchorMax", [](RectTransform& r, Vector2 v) { r.SetAnchorMax(v); })
      .Property<Vector2>("pivot", [](RectTransform& r, Vector2 v) { r.SetPivot(v); })
      .Property<Vector2>("anchoredPosition", [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); })
      .Property<Vector2>("sizeDelta", [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); })
      // Edges depend on the pivot and size, so they are applied once everything else is read.
      .Custom("offsetMin",
              [](RectTransform& r, const nlohmann::json& v, TemplateContext& ctx) {
                const Vector2 offset = ReadProperty<Vector2>(v, ctx);
                ctx.AfterBuild([&r, offset] { r.SetOffsetMin(offset); });
              })
      .Custom("offsetMax", [](RectTransform& r, const nlohmann::json& v, TemplateContext& ctx) {
        const Vector2 offset = ReadProperty<Vector2>(v, ctx);
        ctx.AfterBuild([&r, offset] { r.SetOffsetMax(offset); });
      });

  registry.Add<Canvas>()
      .Property<RenderMode>("renderMode", [](Canvas& c, RenderMode v) { c.renderMode = v; })
      .Property<Vector2>("referenceResolution", [](Canvas& c, Vector2 v) { c.referenceResolution = v; })
      .Property<float>("matchWidthOrHeight", [](Canvas& c, float v) { c.matchWidthOrHeight = v; })
      .Property<int>("sortingOrder", [](Canvas& c, int v) { c.sortingOrder = v; });
  registry.Add<CanvasGroup>()
      .Property<float>("alpha", [](CanvasGroup& g, float v) { g.alpha = v; })
      .Property<bool>("interactable", [](CanvasGroup& g, bool v) { g.interactable = v; })
      .Property<bool>("blocksRaycasts", [](CanvasGroup& g, bool v) { g.blocksRaycasts = v; })
      .Property<bool>("ignoreParentGroups", [](CanvasGroup& g, bool v) { g.ignoreParentGroups = v; });

  registry.Add<UiImage>()
      .Property<SpritePtr>("sprite", [](UiImage& i, SpritePtr v) { i.sprite = std::move(v); })
      .Property<Color>("color", [](UiImage& i, Color v) { i.color = v; })
      .Property<bool>("raycastTarget", [](UiImage& i, bool v) { i.raycastTarget = v; })
      .Property<UiImage::Type>("imageType", [](UiImage& i, UiImage::Type v) { i.type = v; })
      .Property<UiImage::FillMethod>("fillMethod",
                                     [](UiImage& i, UiImage::FillMethod v) { i.fillMethod = v; })
      .Property<int>("fillOrigin", [](UiImage& i, int v) { i.fillOrigin = v; })
      .Property<float>("fillAmount", [](UiImage& i, float v) { i.SetFillAmount(v); })
      .Property<bool>("preserveAspect", [](UiImage& i, bool v) { i.preserveAspect = v; })
      .Custom("material", [](UiImage& i, const nlohmann::json& v, TemplateContext& ctx) {
        i.SetSharedMaterial(ReadMaterialProperty(v, ctx));
      });
  registry.Add<RectMask2D>();

  registry.Add<LayoutElement>()
      .Property<bool>("ignoreLayout", [](LayoutElement& e, bool v) { e.ignoreLayout = v; })
      .Property<float>("minWidth", [](LayoutElement& e, float v) { e.minWidth = v; })
      .Property<float>("minHeight", [](LayoutElement& e, float v) { e.minHeight = v; })
      .Property<float>("preferredWidth", [](LayoutElement& e, float v) { e.preferredWidth = v; })
      .Property<float>("preferredHeight", [](LayoutElement& e, float v) { e.preferredHeight = v; })
      .Property<float>("flexibleWidth", [](LayoutElement& e, float v) { e.flexibleWidth = v; })
      .Property<float>("flexibleHeight", [](LayoutElement& e, float v) { e.flexibleHeight = v; })
      .Property<int>("layoutPriority", [](LayoutElement& e, int v) { e.layoutPriority = v; });
  AddGroup<HorizontalLayoutGroup>(registry);
  AddGroup<VerticalLayoutGroup>(registry);
  registry.Add<ContentSizeFitter>()
      .Property<ContentSizeFitter::FitMode>(
          "horizontalFit", [](ContentSizeFitter& f, ContentSizeFitter::FitMode v) { f.horizontalFit = v; })
      .Property<ContentSizeFitter::FitMode>(
          "verticalFit", [](ContentSizeFitter& f, ContentSizeFitter::FitMode v) { f.verticalFit = v; });

  auto button = registry.Add<Button>();
  SelectableProperties(button);
  auto toggle = registry.Add<Toggle>();
  SelectableProperties(toggle)
      .Reference("graphic", &Toggle::graphic)
      .Property<bool>("isOn", [](Toggle& t, bool v) { t.SetIsOnWithoutNotify(v); });
  auto slider = registry.Add<Slider>();
  SelectableProperties(slider)
      .Property<float>("minValue", [](Slider& s, float v) { s.minValue = v; })
      .Property<float>("maxValue", [](Slider& s, float v) { s.maxValue = v; })
      .Property<bool>("wholeNumbers", [](Slider& s, bool v) { s.wholeNumbers = v; })
      .Property<Slider::Direction>("direction", [](Slider& s, Slider::Direction v) { s.direction = v; })
      .Reference("fillRect", &Slider::fillRect)
      .Reference("handleRect", &Slider::handleRect)
      // After minValue and maxValue whatever the key order, so the range is known.
      .Custom("value", [](Slider& s, const nlohmann::json& v, TemplateContext& ctx) {
        const float value = ReadProperty<float>(v, ctx);
        ctx.AfterBuild([&s, value] { s.SetValueWithoutNotify(value); });
      });
  auto field = registry.Add<InputField>();
  SelectableProperties(field)
      .Reference("textComponent", &InputField::textComponent)
      .Reference("placeholder", &InputField::placeholder)
      .Property<int>("characterLimit", [](InputField& f, int v) { f.characterLimit = v; })
      .Custom("text", [](InputField& f, const nlohmann::json& v, TemplateContext& ctx) {
        std::string text = ReadProperty<std::string>(v, ctx);
        ctx.AfterBuild([&f, text] { f.SetTextWithoutNotify(text); });
      });

  registry.Add<ScrollRect>()
      .Reference("content", &ScrollRect::content)
      .Reference("viewport", &ScrollRect::viewport)
      .Property<bool>("horizontal", [](ScrollRect& s, bool v) { s.horizontal = v; })
      .Property<bool>("vertical", [](ScrollRect& s, bool v) { s.vertical = v; })
      .Property<ScrollRect::MovementType>(
          "movementType", [](ScrollRect& s, ScrollRect::MovementType v) { s.movementType = v; })
      .Property<float>("elasticity", [](ScrollRect& s, float v) { s.elasticity = v; })
      .Property<bool>("inertia", [](ScrollRect& s, bool v) { s.inertia = v; })
      .Property<float>("decelerationRate", [](ScrollRect& s, float v) { s.decelerationRate = v; })
      .Property<float>("scrollSensitivity", [](ScrollRect& s, float v) { s.scrollSensitivity = v; });
  registry.Add<EventTrigger>();
  registry.Add<EventSystem>().Property<float>("pixelDragThreshold",
                                              [](EventSystem& e, float v) { e.pixelDragThreshold = v; });
}

}  // namespace engine
