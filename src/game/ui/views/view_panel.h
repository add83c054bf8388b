#pragma once
// The base of the game's views: a hidden view takes no taps (its canvas group stops catching
// the pointer as the hide begins, and catches it again as a show begins), and a view whose
// resource lists no transition effect fades in and out by itself, so a hidden view is never
// left on screen.

#include "engine/ui/selectable.h"
#include "game/ui/base_panel.h"

namespace torchfall {

class ViewPanel : public BasePanel {
 public:
  // Seconds of the fade a view without effects shows and hides with, at the normal animation
  // speed (the player's speed scales it, as it scales the effects' steps).
  static constexpr float kFadeSeconds = 0.25f;

  void OnShowTweenAct() override;
  void OnHideTweenAct() override;
  // What the Enter key presses while this view is the topmost one shown: its confirming (or,
  // for a page, its closing) button; null when Enter does nothing here.
  [[nodiscard]] virtual engine::Button* PrimaryButton() const { return nullptr; }
};

}  // namespace torchfall
