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

// Keeps a windowed loop from submitting frames faster than the display shows them. After each
// presented frame it says how long to wait so that frames start at most one `interval` apart
// on average: frames keep a steady grid, a frame that ran a little late is caught up on the
// next, and one that ran far behind starts the grid anew (no burst of frames to make up).
// When Present itself blocked for a good part of an interval, vsync is pacing the loop and
// the pacer only follows it, so the two never fight over the same frame.
class FramePacer {
 public:
  // `interval` <= 0: no pacing.
  explicit FramePacer(double interval_seconds = 1.0 / 60.0) : interval_(interval_seconds) {}
  [[nodiscard]] double Interval() const { return interval_; }
  void SetInterval(double interval_seconds) { interval_ = interval_seconds; }

  // Seconds to wait after a frame whose Present returned at `now` (platform seconds) after
  // blocking for `present_seconds`.
  [[nodiscard]] double WaitAfterFrame(double now, double present_seconds);

 private:
  double interval_;
  double grid_ = -1;  // when the last frame was due
};

// The interval a windowed loop keeps: the display's refresh interval (60 Hz when the display
// does not say), or the game's target frame rate when that is slower.
[[nodiscard]] double FrameInterval(int display_refresh_hz, int target_frame_rate);

}  // namespace engine
