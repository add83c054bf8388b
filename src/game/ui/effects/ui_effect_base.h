#pragma once

namespace torchfall {
// A transition effect assigned to a panel in its resource: when the panel builds its show and
// hide sequences, each effect appends or joins its own tweens to them.

class BasePanel;

class UIEffectBase {
 public:
  virtual ~UIEffectBase() = default;
  virtual void OnAwake(BasePanel* panel) = 0;
};

}  // namespace torchfall
