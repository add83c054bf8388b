#pragma once
// Keeps the board in the room the HUD leaves it: above the lower bar and below the pause
// button, whatever the UI size and the screen's shape. The HUD grows with the UI size, so the
// camera draws the board smaller on a screen with no room to spare (a 9:16 one at 大), moves it
// when only its place is wrong, and leaves it as authored where it already fits.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
}

namespace torchfall {

class BoardFit : public engine::Component {
  ENGINE_COMPONENT(BoardFit)

 public:
  BoardFit() = default;

  // Space kept between the board and the lower bar, and below the pause button, in pixels of
  // the 1080 x 1920 reference screen.
  static constexpr float kBelowGap = 4;
  static constexpr float kAboveGap = 8;

  // Fits the main camera now (the battle calls it before the first nodes are laid out, whose
  // text sizes follow what a world unit is on the screen).
  void Fit();

  template <class V>
  static void VisitFields(V& /*v*/) {}

 protected:
  void LateUpdate() override { Fit(); }

 private:
  // The camera as the scene authored it, what a board that fits keeps.
  bool authored_ = false;
  float authored_size_ = 0;
  engine::Vector3 authored_position_{};
};

}  // namespace torchfall
