#pragma once
// A 2D light that darkens a chosen area of the world except where it shines: full light
// inside its shape (a rectangle of `shapeSize` centred on the transform), fading to the
// darkness colour over `shapeLightFalloffSize` world units beyond the shape's edges. Drawn as
// one overlay at its sorting order (default 1000), so pictures sorted above it stay unlit.
// The overlay is a small texture remade only when the light changes.

#include "engine/render/renderer2d.h"

namespace engine {

class Light2D final : public Renderer2D {
  ENGINE_COMPONENT(Light2D)

 public:
  Light2D();

  [[nodiscard]] float GetShapeLightFalloffSize() const { return falloff_; }
  void SetShapeLightFalloffSize(float size) { falloff_ = size < 0 ? 0 : size; }
  [[nodiscard]] Vector2 GetShapeSize() const { return shape_size_; }
  void SetShapeSize(Vector2 size) { shape_size_ = size; }
  [[nodiscard]] Color GetDarkness() const { return darkness_; }
  void SetDarkness(Color color) { darkness_ = color; }
  // World rectangle that the darkness covers (x, y of the bottom left corner, width, height).
  [[nodiscard]] RectF GetDarkArea() const { return dark_area_; }
  void SetDarkArea(RectF area) { dark_area_ = area; }
  [[nodiscard]] float GetIntensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }

  // How lit a world point is, 0 (dark) to 1 (inside the shape).
  [[nodiscard]] float LitAmount(Vector2 world) const;

  void Submit(DrawList& list, const Camera& camera) override;

  template <class V>
  static void VisitFields(V& v) {
    Renderer2D::VisitFields(v);
    v(Field("shapeLightFalloffSize", &Light2D::falloff_, &Light2D::SetShapeLightFalloffSize));
    v(Field("shapeSize", &Light2D::shape_size_));
    v(Field("darkness", &Light2D::darkness_));
    v(Field("darkArea", &Light2D::dark_area_));
    v(Field("intensity", &Light2D::intensity_));
  }

 private:
  void RebuildMask();

  float falloff_ = 1;
  Vector2 shape_size_{1, 1};
  Color darkness_{0, 0, 0, 0.8f};
  RectF dark_area_{-5, -5, 10, 10};
  float intensity_ = 1;
  std::shared_ptr<Texture> mask_;
  // What the mask was made from; any difference remakes it.
  struct Key {
    Vector2 centre;
    Vector2 shape;
    float falloff = -1;
    RectF area;
    Color darkness;
    float intensity = 0;
    friend bool operator==(const Key&, const Key&) = default;
  } key_;
};

}  // namespace engine
