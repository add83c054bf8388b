#pragma once
// A transition effect assigned to a panel in its resource: when the panel builds its show and
// hide sequences, each effect appends or joins its own tweens to them. Effects are data assets
// (ui_effect_asset.h) that panels list by path. Every copy of a panel owns copies of its
// template's effects (Clone), so applying one to a panel never touches the effect of another
// copy, nor of another panel that lists the same asset.

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/object.h"

namespace engine {
class TemplateContext;
template <class V, class>
struct PropertyReader;
}  // namespace engine

namespace torchfall {

class BasePanel;

class UIEffectBase {
 public:
  UIEffectBase() = default;
  virtual ~UIEffectBase() = default;

  // Adds this effect's show step to the panel's show sequence and its hide step to the hide
  // sequence; the panel calls it after its own OnShowTweenAct and OnHideTweenAct.
  virtual void OnAwake(BasePanel* /*localPanel*/) {}
  // A copy of this effect for a copy of the panel to own; each effect copies all it holds.
  [[nodiscard]] virtual std::unique_ptr<UIEffectBase> Clone() const = 0;
  // After the panel was copied: the references this effect holds into the copied tree point
  // at the copy's parts. An effect that holds more than basePanel remaps it here too.
  virtual void RemapReferences(const engine::CloneMap& map);

  // The panel this effect was last applied to (OnAwake records it).
  engine::Ref<BasePanel> basePanel;

 protected:
  // Copying is for Clone only: a copy through the base would slice the effect.
  UIEffectBase(const UIEffectBase&) = default;
  UIEffectBase& operator=(const UIEffectBase&) = default;
  UIEffectBase(UIEffectBase&&) = default;
  UIEffectBase& operator=(UIEffectBase&&) = default;
};

}  // namespace torchfall

// One entry of a panel's "UIEffect" list: the resource path of an effect asset, read by
// ui_effect_asset.cpp. A path that finds no effect, or an effect file with a fault, stops the
// panel's load with the place, where loading it without the effect would show a panel that
// silently lost its transition.
template <>
struct engine::PropertyReader<std::unique_ptr<torchfall::UIEffectBase>, void> {
  static std::unique_ptr<torchfall::UIEffectBase> Read(const nlohmann::json& value,
                                                       engine::TemplateContext& ctx);
};
