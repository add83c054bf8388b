#pragma once
// A straight line between two points (world space, or local to the transform when
// useWorldSpace is off), with a width in world units and a colour from start to end.

#include <array>
#include <utility>

#include "engine/picture/sprite.h"
#include "engine/render/renderer2d.h"

namespace engine {

class LineRenderer final : public Renderer2D {
  ENGINE_COMPONENT(LineRenderer)

 public:
  LineRenderer() = default;

  [[nodiscard]] int GetPositionCount() const { return 2; }
  // Index 0 or 1; other indices are ignored (a line has exactly two points).
  void SetPosition(int index, Vector3 position);
  [[nodiscard]] Vector3 GetPosition(int index) const;
  [[nodiscard]] float GetStartWidth() const { return start_width_; }
  void SetStartWidth(float width) { start_width_ = width; }
  [[nodiscard]] float GetEndWidth() const { return end_width_; }
  void SetEndWidth(float width) { end_width_ = width; }
  void SetWidth(float width) { start_width_ = end_width_ = width; }
  [[nodiscard]] Color GetStartColor() const { return start_color_; }
  void SetStartColor(Color color) { start_color_ = color; }
  [[nodiscard]] Color GetEndColor() const { return end_color_; }
  void SetEndColor(Color color) { end_color_ = color; }
  void SetColor(Color color) { start_color_ = end_color_ = color; }
  [[nodiscard]] bool GetUseWorldSpace() const { return use_world_space_; }
  void SetUseWorldSpace(bool world) { use_world_space_ = world; }
  // A picture stretched along the line (its width across it), tinted by the line's colours;
  // none draws solid colour.
  [[nodiscard]] const SpritePtr& GetSprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

  void Submit(DrawList& list, const Camera& camera) override;

  // Templates may also write "width" and "color", which set both ends.
  template <class V>
  static void VisitFields(V& v) {
    Renderer2D::VisitFields(v);
    v(Field("positions", &LineRenderer::points_));
    v(Field("startWidth", &LineRenderer::start_width_));
    v(Field("endWidth", &LineRenderer::end_width_));
    v(Field("startColor", &LineRenderer::start_color_));
    v(Field("endColor", &LineRenderer::end_color_));
    v(Field("useWorldSpace", &LineRenderer::use_world_space_));
    v(Field("sprite", &LineRenderer::sprite_));
  }

 private:
  std::array<Vector3, 2> points_{};
  float start_width_ = 0.1f;
  float end_width_ = 0.1f;
  Color start_color_ = Color::White();
  Color end_color_ = Color::White();
  bool use_world_space_ = true;
  SpritePtr sprite_;
};

}  // namespace engine
