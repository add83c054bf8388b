/*
 * Draws the light as a darkness texture stretched over the dark area. Submit compares the current
 * settings with those of the last mask, refills the mask through LitAmount when they differ, and
 * then places it with the camera. Moving the camera therefore costs no rebuild, while moving the
 * light does.
 */
#include "engine/render/light2d.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace engine {

Light2D::Light2D() { SetSortingOrder(1000); }

float Light2D::LitAmount(Vector2 world) const {
  const Vector2 centre = transform()->GetPosition().xy();
  // Distance past the shape's edge on each axis, 0 inside. With a shape 2 wide and falloff 1, a
  // point 1.5 right of the centre has dx 0.5 and is lit 0.5.
  const float dx = std::max(0.0f, std::fabs(world.x - centre.x) - shape_size_.x * 0.5f);
  const float dy = std::max(0.0f, std::fabs(world.y - centre.y) - shape_size_.y * 0.5f);
  const float distance = std::sqrt(dx * dx + dy * dy);
  float lit = 0;
  if (distance <= 0) {
    lit = 1;
  } else if (falloff_ > 0) {
    lit = std::max(0.0f, 1.0f - distance / falloff_);
  }
  return std::clamp(lit * intensity_, 0.0f, 1.0f);
}

void Light2D::RebuildMask() {
  // About 16 texels per world unit is plenty: the overlay is smoothed when stretched.
  const int w = std::clamp(static_cast<int>(std::ceil(dark_area_.w * 16)), 2, 256);
  // A side of 10 units gets 160 texels; past 16 units it stays at 256 and each texel covers more
  // of the world.
  const int h = std::clamp(static_cast<int>(std::ceil(dark_area_.h * 16)), 2, 256);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    // Texture rows go top down; world y goes up.
    const float wy =
        dark_area_.yMax() - (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * dark_area_.h;
    for (int x = 0; x < w; ++x) {
      const float wx = dark_area_.x + (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * dark_area_.w;
      // Light removes darkness rather than adding brightness: darkness alpha 0.8 at a half-lit
      // point leaves 0.4, stored as 102.
      const float alpha = darkness_.a * (1.0f - LitAmount({wx, wy}));
      std::uint8_t* px = pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4;
      px[0] = static_cast<std::uint8_t>(std::clamp(darkness_.r, 0.0f, 1.0f) * 255);
      px[1] = static_cast<std::uint8_t>(std::clamp(darkness_.g, 0.0f, 1.0f) * 255);
      px[2] = static_cast<std::uint8_t>(std::clamp(darkness_.b, 0.0f, 1.0f) * 255);
      px[3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
    }
  }
  if (mask_) {
    mask_->Replace(w, h, std::move(pixels));
  } else {
    mask_ = Texture::Make(w, h, std::move(pixels));
  }
}

void Light2D::Submit(DrawList& list, const Camera& camera) {
  // Returning here also means RebuildMask gets an area with positive sides.
  if (dark_area_.w <= 0 || dark_area_.h <= 0 || darkness_.a <= 0) {
    return;
  }
  const Key key{transform()->GetPosition().xy(), shape_size_, falloff_, dark_area_, darkness_, intensity_};
  if (!mask_ || !(key == key_)) {
    key_ = key;
    RebuildMask();
  }
  const Vector3 min = camera.WorldToScreenPoint({dark_area_.x, dark_area_.y, 0});
  const Vector3 max = camera.WorldToScreenPoint({dark_area_.xMax(), dark_area_.yMax(), 0});
  // The tint is white because the texels already hold the darkness colour.
  list.AddImage(mask_, {}, {min.x, min.y}, {max.x, max.y}, Color::White());
}

}  // namespace engine
