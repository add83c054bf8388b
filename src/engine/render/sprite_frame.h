#pragma once
// What a renderer needs of a sprite: the picture, the part of it, the pivot and the scale.
// Resource sprites convert to this (see SpriteFrameFrom in the assets bridge).

#include <memory>
#include <string>

#include "engine/render/draw_list.h"

namespace engine {

struct SpriteFrame {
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

using SpriteFramePtr = std::shared_ptr<const SpriteFrame>;

}  // namespace engine
