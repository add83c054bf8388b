#pragma once
// One picture to draw: a part of a texture, its pivot and how many pixels make one world
// unit. The resource database cuts sprites from decoded pictures (one texture per picture,
// shared by every sprite of a sheet); renderers, images and text draw them as they are.

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/picture/texture.h"

namespace engine {

struct Sprite {
  TexturePtr texture;
  PixelRect rect;             // w == 0: the whole texture
  Vector2 pivot{0.5f, 0.5f};  // 0..1 from the bottom left of the rect
  float pixels_per_unit = 100;
  std::string name;

  [[nodiscard]] int PixelWidth() const { return rect.w > 0 ? rect.w : (texture ? texture->Width() : 0); }
  [[nodiscard]] int PixelHeight() const { return rect.h > 0 ? rect.h : (texture ? texture->Height() : 0); }
  // Size in world units at scale 1.
  [[nodiscard]] Vector2 WorldSize() const {
    return {static_cast<float>(PixelWidth()) / pixels_per_unit,
            static_cast<float>(PixelHeight()) / pixels_per_unit};
  }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
