#pragma once
// The frame loop: advances the world one frame at a time, in this order:
// platform events, due fixed steps (0.02 s each, from an accumulator), first-frame hooks,
// updates, routines, tweens, late updates, render, deferred destruction.
// The platform decides how much time passed; tests pass it by hand.

#include "engine/scene/world.h"

namespace engine {

class FrameLoop {
 public:
  explicit FrameLoop(World& world) : world_(world) {}

  // Runs one frame in which `elapsed_seconds` of real time passed.
  void RunFrame(float elapsed_seconds);
  // Runs `frames` frames of `step` seconds each.
  void Advance(float seconds, float step = 1.0f / 60.0f);
  // The app-quit hook of every live component.
  void Quit();

  // A long stall (a breakpoint, a window drag) counts as at most this much engine time.
  void SetMaximumDeltaTime(float seconds) { maximum_delta_time_ = seconds; }
  // Fixed steps beyond this many in one frame are dropped, so a slow frame can't snowball.
  void SetMaxFixedStepsPerFrame(int steps) { max_fixed_steps_ = steps; }
  [[nodiscard]] int FixedStepsLastFrame() const { return fixed_steps_last_frame_; }

 private:
  World& world_;
  double accumulator_ = 0;
  float maximum_delta_time_ = 1.0f / 3.0f;
  int max_fixed_steps_ = 10;
  int fixed_steps_last_frame_ = 0;
};

}  // namespace engine
