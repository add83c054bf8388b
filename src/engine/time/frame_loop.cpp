#include "engine/time/frame_loop.h"

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/time/time.h"

namespace engine {

void FrameLoop::RunFrame(float elapsed_seconds) {
  Clock& clock = world_.GetClock();
  const float elapsed = std::max(0.0f, elapsed_seconds);
  const float delta = std::min(elapsed, maximum_delta_time_);
  clock.realtime += elapsed;
  clock.frame_count += 1;
  clock.time = clock.frame_time + delta;
  clock.frame_time = clock.time;
  clock.delta_time = delta;

  world_.NotifyServices(FramePhase::Events);

  // Fixed steps keep the fixed time at or just behind the frame time. A tiny tolerance keeps
  // float sums such as 0.01 + 0.01 from missing a step they plainly owe.
  accumulator_ += delta;
  const double step = clock.fixed_delta_time;
  const double tolerance = 1e-6;
  fixed_steps_last_frame_ = 0;
  while (accumulator_ + tolerance >= step && fixed_steps_last_frame_ < max_fixed_steps_) {
    accumulator_ -= step;
    clock.fixed_time += step;
    clock.time = clock.fixed_time;
    clock.delta_time = static_cast<float>(step);
    clock.in_fixed_step = true;
    world_.RunFixedStep();
    world_.NotifyServices(FramePhase::FixedStep);
    clock.in_fixed_step = false;
    ++fixed_steps_last_frame_;
  }
  if (accumulator_ + tolerance >= step) {
    accumulator_ = 0;  // dropped: we are behind by more than the cap allows
    clock.fixed_time = clock.frame_time;
  }
  clock.time = clock.frame_time;
  clock.delta_time = delta;

  world_.RunStart();
  world_.NotifyServices(FramePhase::Start);
  world_.RunUpdate();
  world_.NotifyServices(FramePhase::Update);
  world_.NotifyServices(FramePhase::Routines);
  world_.NotifyServices(FramePhase::Tweens);
  world_.RunLateUpdate();
  world_.NotifyServices(FramePhase::LateUpdate);
  world_.NotifyServices(FramePhase::Render);
  world_.RunDestroyQueue();
  world_.NotifyServices(FramePhase::Destroy);
}

void FrameLoop::Advance(float seconds, float step) {
  if (step <= 0) {
    return;
  }
  // Whole frames; the last one takes the remainder so the total is exact.
  while (seconds > 1e-7f) {
    const float this_step = std::min(step, seconds);
    RunFrame(this_step);
    seconds -= this_step;
  }
}

void FrameLoop::Quit() { world_.RunApplicationQuit(); }

double FramePacer::WaitAfterFrame(double now, double present_seconds) {
  if (interval_ <= 0) {
    return 0;
  }
  const double due = grid_ + interval_;
  if (grid_ < 0 || present_seconds >= interval_ * 0.25 || now >= due + interval_) {
    grid_ = now;  // the first frame, a frame vsync held back, or one far behind: a new grid
    return 0;
  }
  grid_ = due;
  return std::max(0.0, due - now);
}

double FrameInterval(int display_refresh_hz, int target_frame_rate) {
  const double display = 1.0 / (display_refresh_hz > 0 ? display_refresh_hz : 60);
  if (target_frame_rate <= 0 || target_frame_rate == Application::kNoFrameRateCap) {
    return display;
  }
  return std::max(display, 1.0 / target_frame_rate);
}

namespace {
// What the game asked of the application loop. It belongs to this run, so a new world starts
// with the default rate and no quit pending.
struct ApplicationRequests {
  int target_frame_rate = -1;
  bool quit_requested = false;
};
ApplicationRequests& Requests() { return RunState::Local<ApplicationRequests>(); }
}  // namespace

void Application::SetTargetFrameRate(int frames_per_second) {
  Requests().target_frame_rate = frames_per_second;
}
int Application::GetTargetFrameRate() { return Requests().target_frame_rate; }
void Application::Quit() { Requests().quit_requested = true; }
bool Application::IsQuitRequested() { return Requests().quit_requested; }
void Application::ClearQuitRequest() { Requests().quit_requested = false; }

}  // namespace engine
