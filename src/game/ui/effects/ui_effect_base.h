#pragma once
// A transition effect assigned to a panel in its resource: when the panel builds its show and
// hide sequences, each effect appends or joins its own tweens to them. A copy of the panel gets
// copies of its effects, never the template's own, so an effect may keep state of its panel.

#include <memory>

#include "engine/scene/object.h"

class BasePanel;

class UIEffectBase {
 public:
  virtual ~UIEffectBase() = default;
  virtual void OnAwake(BasePanel* panel) = 0;
  // An effect of the same settings for a copy of the panel.
  [[nodiscard]] virtual std::shared_ptr<UIEffectBase> Clone() const = 0;
  // Points references to the template's parts at the copy's parts.
  virtual void RemapReferences(const engine::CloneMap& /*map*/) {}
};
