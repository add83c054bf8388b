/*
 * Simulates screen, clock and input with plain state. The inject methods fill four separate
 * queues, which PumpEvents and the Take methods drain; order holds within a queue but not between
 * them. Time moves only through AdvanceClock.
 */
#pragma once
// No window, no audio device: a fixed screen size, a clock the caller advances, and pointer
// events injected by tests and bots. Injected events arrive with the next frame.

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/platform.h"

namespace engine {

class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(Vector2 screen_size = {1080, 1920}) : screen_size_(screen_size) {}

  [[nodiscard]] Vector2 GetScreenSize() const override { return screen_size_; }
  void SetScreenSize(Vector2 size) { screen_size_ = size; }
  bool PumpEvents(std::vector<PointerEvent>& events) override;
  [[nodiscard]] double NowSeconds() const override { return now_; }
  void Present() override {}
  [[nodiscard]] bool IsHeadless() const override { return true; }
  [[nodiscard]] std::string Name() const override { return "headless"; }

  // Steps add up: 0.5 then 0.25 reads 0.75. They must not be negative, since Platform promises a
  // monotonic clock.
  void AdvanceClock(double seconds) { now_ += seconds; }
  void Inject(PointerEvent event) { pending_.push_back(event); }
  void InjectDown(Vector2 screen, int finger = 0) {
    // Finger 0 counts as the mouse, so from_touch is false for it and true for finger 1 or 2.
    Inject({PointerEvent::Kind::Down, finger, screen, finger > 0});
  }
  void InjectMove(Vector2 screen, int finger = 0) {
    Inject({PointerEvent::Kind::Move, finger, screen, finger > 0});
  }
  void InjectUp(Vector2 screen, int finger = 0) {
    Inject({PointerEvent::Kind::Up, finger, screen, finger > 0});
  }
  void InjectText(std::string text) { pending_text_.push_back({TextEvent::Kind::Text, std::move(text)}); }
  // Shares the queue with typed text, so "a", backspace, "b" arrive in that order.
  void InjectBackspace() { pending_text_.push_back({TextEvent::Kind::Backspace, {}}); }
  void InjectSubmit() { pending_text_.push_back({TextEvent::Kind::Submit, {}}); }
  void TakeTextEvents(std::vector<TextEvent>& events) override;
  void InjectWheel(Vector2 screen, Vector2 delta) { pending_wheel_.push_back({screen, delta}); }
  void TakeWheelEvents(std::vector<WheelEvent>& events) override;
  // Adds no text event: a Backspace key injected here erases nothing in TextEvent terms.
  void InjectKey(Key key) { pending_keys_.push_back(key); }
  void TakeKeyPresses(std::vector<Key>& keys) override;
  void RequestQuit() { quit_ = true; }

 private:
  Vector2 screen_size_;
  double now_ = 0;
  std::vector<PointerEvent> pending_;
  std::vector<TextEvent> pending_text_;
  std::vector<WheelEvent> pending_wheel_;
  std::vector<Key> pending_keys_;
  // Never reset, so after one request every later PumpEvents returns false.
  bool quit_ = false;
};

}  // namespace engine
