#pragma once
// A world of its own and a runner stepped by hand, at 60 frames a second unless told otherwise.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/world.h"
#include "engine/tween/tweens.h"

namespace engine::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class TweenFixture : public ::testing::Test {
 protected:
  // Advances by whole frames and keeps the time that has passed, so callbacks can note it.
  void Step(float seconds, float dt = kFrame) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) {
      now += dt;
      runner.Update(dt);
    }
  }

  World world;
  TweenRunner& runner = world.Service<TweenRunner>();
  float now = 0;
};

}  // namespace engine::testing
