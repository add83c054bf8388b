/*
 * Turns a sprite at its transform into one screen quad per Submit, and tracks whether the
 * renderer's material is shared or its own. Submit only reads the material; the copy is made in
 * MakeMaterialPrivate, and assigning a shared material ends the private state.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace engine {

SpriteRenderer::SpriteRenderer() : material_(Material::Make()) {}

void SpriteRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = material ? std::move(material) : Material::Make();
  // Makes the next MakeMaterialPrivate copy again, so edits don't reach other holders of the new
  // material.
  material_private_ = false;
}

Material& SpriteRenderer::MakeMaterialPrivate() {
  if (!material_private_) {
    material_ = std::make_shared<Material>(*material_);
    material_private_ = true;
  }
  return *material_;
}

Vector2 SpriteRenderer::WorldSize() const {
  if (!sprite_) {
    return {};
  }
  const Vector3 scale = transform()->GetLossyScale();
  const Vector2 size = sprite_->WorldSize();
  return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
}

void SpriteRenderer::Submit(DrawList& list, const Camera& camera) {
  if (!sprite_ || !sprite_->texture) {
    return;
  }
  const Material& material = *material_;
  const Color tint = color_ * material.Tint();
  // A fully transparent tint is still submitted while the outline is visible.
  if (tint.a <= 0 && material.Outline().a <= 0) {
    return;
  }
  const Vector3 scale = transform()->GetLossyScale();
  const Vector2 base = sprite_->WorldSize();
  const Vector2 size{base.x * scale.x, base.y * scale.y};
  // The pivot sits at the transform; the quad's centre is offset from it, turned with it.
  const Vector2 offset{(0.5f - sprite_->pivot.x) * size.x, (0.5f - sprite_->pivot.y) * size.y};
  const float degrees = transform()->GetRotationZ();
  const float radians = degrees * kDegreesToRadians;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const Vector3 origin = transform()->GetPosition();
  // With size 2 x 1 and pivot (0, 0.5) the offset is (1, 0); at 90 degrees it turns to (0, 1), one
  // unit above the origin.
  const Vector3 centre{origin.x + offset.x * c - offset.y * s, origin.y + offset.x * s + offset.y * c,
                       origin.z};
  const float ppu = camera.PixelsPerUnit();

  DrawQuad quad;
  quad.texture = sprite_->texture;
  quad.source = sprite_->rect;
  const Vector3 screen = camera.WorldToScreenPoint(centre);
  quad.center = {screen.x, screen.y};
  quad.size = {std::fabs(size.x) * ppu, std::fabs(size.y) * ppu};
  quad.rotation = degrees;
  // The quad's size is made positive above, so a negative scale shows as a flip; together with
  // flip_x_ the two cancel out.
  quad.flip_x = flip_x_ != (size.x < 0);
  quad.flip_y = flip_y_ != (size.y < 0);
  quad.tint = tint;
  quad.emission = material.Emission();
  quad.outline = material.Outline();
  quad.outline_width = material.OutlineWidth();
  list.Add(std::move(quad));
}

}  // namespace engine
