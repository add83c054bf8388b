#pragma once
// What the engine needs from the machine: a screen of some size, pointer events, a clock, and
// a place to show the frame. The SDL backend opens a window; the headless backend has a fixed
// screen size, takes injected pointer events and lets the caller say how much time passed.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/world.h"

namespace engine {

struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind = Kind::Down;
  int finger_id = 0;  // the mouse is finger 0; touches count from 1
  Vector2 screen{};   // pixels, origin at the bottom left of the drawable area
  bool from_touch = false;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Size of the drawable area in pixels (the letterboxed game view on a desktop window).
  [[nodiscard]] virtual Vector2 GetScreenSize() const = 0;
  // Collects this frame's pointer events; false once the user asked to quit.
  virtual bool PumpEvents(std::vector<PointerEvent>& events) = 0;
  // Seconds on a monotonic clock.
  [[nodiscard]] virtual double NowSeconds() const = 0;
  // Shows the rendered frame (and waits for vsync where there is one).
  virtual void Present() = 0;
  [[nodiscard]] virtual bool IsHeadless() const = 0;
  [[nodiscard]] virtual std::string Name() const = 0;
};

// The world's link to the platform: screen size and this frame's pointer events.
class PlatformService final : public WorldService {
 public:
  void Attach(Platform* platform) { platform_ = platform; }
  [[nodiscard]] Platform* GetPlatform() const { return platform_; }
  [[nodiscard]] Vector2 GetScreenSize() const {
    return platform_ ? platform_->GetScreenSize() : Vector2{1080, 1920};
  }
  // Pointer events of the current frame, in arrival order.
  [[nodiscard]] const std::vector<PointerEvent>& FrameEvents() const { return frame_events_; }
  [[nodiscard]] bool QuitRequested() const { return quit_requested_; }

  void OnPhase(FramePhase phase) override {
    if (phase == FramePhase::Events) {
      frame_events_.clear();
      if (platform_ != nullptr && !platform_->PumpEvents(frame_events_)) {
        quit_requested_ = true;
      }
    }
  }

 private:
  Platform* platform_ = nullptr;
  std::vector<PointerEvent> frame_events_;
  bool quit_requested_ = false;
};

namespace Screen {
inline float width() { return World::Get().Service<PlatformService>().GetScreenSize().x; }
inline float height() { return World::Get().Service<PlatformService>().GetScreenSize().y; }
}  // namespace Screen

}  // namespace engine
