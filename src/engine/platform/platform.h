#pragma once
// What the engine needs from the machine: a screen of some size, pointer events, a clock, and
// a place to show the frame. The SDL backend opens a window; the headless backend has a fixed
// screen size, takes injected pointer events and lets the caller say how much time passed.

#include <algorithm>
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

// Keyboard entry for text fields: typed text (UTF-8), or an editing key.
struct TextEvent {
  enum class Kind { Text, Backspace, Submit };
  Kind kind = Kind::Text;
  std::string text;  // for Text
};

// The keys the game asks about by name; everything else arrives as Other.
enum class Key { Space, Return, Backspace, Escape, Other };

// A turn of the mouse wheel (or a two-finger swipe on a touchpad) over a screen point.
struct WheelEvent {
  Vector2 screen{};  // where the pointer is, as in PointerEvent
  Vector2 delta{};   // notches; +y away from the user (scroll up), +x to the right
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Size of the drawable area in pixels (the letterboxed game view on a desktop window).
  [[nodiscard]] virtual Vector2 GetScreenSize() const = 0;
  // Collects this frame's pointer events; false once the user asked to quit.
  virtual bool PumpEvents(std::vector<PointerEvent>& events) = 0;
  // Hands over the text entry gathered by the last PumpEvents.
  virtual void TakeTextEvents(std::vector<TextEvent>& events) { (void)events; }
  // Hands over the keys pressed (not repeats) since the last call.
  virtual void TakeKeyPresses(std::vector<Key>& keys) { (void)keys; }
  // Hands over the wheel turns gathered by the last PumpEvents.
  virtual void TakeWheelEvents(std::vector<WheelEvent>& events) { (void)events; }
  // Whether the window has the keyboard focus (true where there is no window); as of the last
  // PumpEvents.
  [[nodiscard]] virtual bool HasFocus() const { return true; }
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
  // Text entry of the current frame, in arrival order.
  [[nodiscard]] const std::vector<TextEvent>& FrameTextEvents() const { return frame_text_; }
  // Keys pressed during the current frame, and whether `key` was among them.
  [[nodiscard]] const std::vector<Key>& FrameKeyPresses() const { return frame_keys_; }
  [[nodiscard]] bool WasKeyPressed(Key key) const {
    return std::ranges::find(frame_keys_, key) != frame_keys_.end();
  }
  // Wheel turns of the current frame, in arrival order.
  [[nodiscard]] const std::vector<WheelEvent>& FrameWheelEvents() const { return frame_wheel_; }
  [[nodiscard]] bool QuitRequested() const { return quit_requested_; }
  [[nodiscard]] bool HasFocus() const { return platform_ == nullptr || platform_->HasFocus(); }

  void OnPhase(FramePhase phase) override {
    if (phase == FramePhase::Events) {
      frame_events_.clear();
      frame_text_.clear();
      frame_wheel_.clear();
      frame_keys_.clear();
      if (platform_ != nullptr) {
        if (!platform_->PumpEvents(frame_events_)) {
          quit_requested_ = true;
        }
        platform_->TakeTextEvents(frame_text_);
        platform_->TakeWheelEvents(frame_wheel_);
        platform_->TakeKeyPresses(frame_keys_);
      }
    }
  }

 private:
  Platform* platform_ = nullptr;
  std::vector<PointerEvent> frame_events_;
  std::vector<TextEvent> frame_text_;
  std::vector<WheelEvent> frame_wheel_;
  std::vector<Key> frame_keys_;
  bool quit_requested_ = false;
};

namespace Screen {
inline float width() { return World::Get().Service<PlatformService>().GetScreenSize().x; }
inline float height() { return World::Get().Service<PlatformService>().GetScreenSize().y; }
}  // namespace Screen

}  // namespace engine
