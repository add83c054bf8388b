#pragma once
// Where a finished frame's DrawList goes. The SDL backend paints it; the recording backend
// keeps it so headless tests can ask what would have been drawn.

#include "engine/render/draw_list.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Size of the view in pixels (the space of the DrawList).
  [[nodiscard]] virtual Vector2 ViewSize() const = 0;
  // Paints one frame: the view cleared to `clear`, then every quad in order.
  virtual void Render(const DrawList& list, Color clear) = 0;
};

// Remembers the last frame instead of painting it.
class RecordingBackend final : public RenderBackend {
 public:
  explicit RecordingBackend(Vector2 view_size = {1080, 1920}) : view_size_(view_size) {}
  [[nodiscard]] Vector2 ViewSize() const override { return view_size_; }
  void SetViewSize(Vector2 size) { view_size_ = size; }
  void Render(const DrawList& list, Color clear) override {
    last_ = list;
    clear_ = clear;
    ++frames_;
  }
  [[nodiscard]] const DrawList& LastFrame() const { return last_; }
  [[nodiscard]] Color LastClear() const { return clear_; }
  [[nodiscard]] int FramesRendered() const { return frames_; }

 private:
  Vector2 view_size_;
  DrawList last_;
  Color clear_ = Color::Black();
  int frames_ = 0;
};

}  // namespace engine
