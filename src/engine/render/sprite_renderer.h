#pragma once
// A sprite in the world at its transform (position, z rotation, scale), tinted by `color`
// times the material's "_Color", glowing by "_EmissionColor" and outlined by "_OutlineColor".

#include <memory>

#include "engine/picture/sprite.h"
#include "engine/render/colorable.h"
#include "engine/render/material.h"
#include "engine/render/renderer2d.h"

namespace engine {

class SpriteRenderer final : public Renderer2D, public Colorable {
  ENGINE_COMPONENT(SpriteRenderer)

 public:
  SpriteRenderer();

  // A copy shares the template's material until it asks for its own.
  template <class V>
  static void VisitFields(V& v) {
    Renderer2D::VisitFields(v);
    v(Field("sprite", &SpriteRenderer::sprite_));
    v(Field("color", &SpriteRenderer::color_));
    v(Field("flipX", &SpriteRenderer::flip_x_));
    v(Field("flipY", &SpriteRenderer::flip_y_));
    v(Field("material", &SpriteRenderer::GetSharedMaterial, &SpriteRenderer::SetSharedMaterial));
  }

  [[nodiscard]] const SpritePtr& GetSprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
  [[nodiscard]] Color GetColor() const override { return color_; }
  void SetColor(Color color) override { color_ = color; }
  [[nodiscard]] bool GetFlipX() const { return flip_x_; }
  void SetFlipX(bool flip) { flip_x_ = flip; }
  [[nodiscard]] bool GetFlipY() const { return flip_y_; }
  void SetFlipY(bool flip) { flip_y_ = flip; }

  // This renderer's own material: the first call makes a private copy of the shared one, so
  // tweening one enemy's outline never recolours every enemy made from the same template.
  [[nodiscard]] Material& GetMaterial() { return MakeMaterialPrivate(); }
  [[nodiscard]] const std::shared_ptr<Material>& GetSharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // Gives this renderer its own copy of the material (later changes touch no other renderer).
  Material& MakeMaterialPrivate();
  // Short forms for tweens: getter and setter of one material colour property.
  void SetMaterialColor(std::string_view name, Color color) override { GetMaterial().SetColor(name, color); }
  [[nodiscard]] Color GetMaterialColor(std::string_view name) const override {
    return material_->GetColor(name);
  }

  // World-space corners of the drawn sprite (for picking and tests): min and max at rotation 0.
  [[nodiscard]] Vector2 WorldSize() const;

  void Submit(DrawList& list, const Camera& camera) override;

 private:
  SpritePtr sprite_;
  Color color_ = Color::White();
  bool flip_x_ = false;
  bool flip_y_ = false;
  std::shared_ptr<Material> material_;
  bool material_private_ = false;
};

}  // namespace engine
