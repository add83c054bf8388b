#pragma once
// The kinds of resource the database hands out. Pictures stay plain pixels here: the renderer
// uploads an Image to the GPU on first use, keyed by its Id(), so nothing here knows SDL.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"

namespace engine {

// Decoded RGBA8 pixels, top row first. Ids are never reused.
class Image {
 public:
  Image(int width, int height, std::vector<std::uint8_t> rgba);
  [[nodiscard]] std::uint64_t Id() const { return id_; }
  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  [[nodiscard]] const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  std::uint64_t id_;
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};
using ImagePtr = std::shared_ptr<const Image>;

// A part of an image in pixels, x and y from the image's top left.
struct ImageRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const ImageRect&, const ImageRect&) = default;
};

// One picture to draw: a rect of an image, its pivot (0..1 from the rect's bottom left) and
// how many pixels make one world unit.
struct Sprite {
  ImagePtr image;
  ImageRect rect;
  Vector2 pivot{0.5f, 0.5f};
  float pixels_per_unit = 100;
  std::string name;

  [[nodiscard]] Vector2 WorldSize() const {
    return {static_cast<float>(rect.w) / pixels_per_unit, static_cast<float>(rect.h) / pixels_per_unit};
  }
};
using SpritePtr = std::shared_ptr<const Sprite>;

// The bytes of a raw-bytes resource (".bytes" files: compiled tables, stored settings).
struct TextAsset {
  std::string name;
  std::vector<std::uint8_t> bytes;
  [[nodiscard]] std::string Text() const { return {bytes.begin(), bytes.end()}; }
};
using TextAssetPtr = std::shared_ptr<const TextAsset>;

// A template: an object tree outside any scene, shared by everyone who loaded it.
using TemplatePtr = std::shared_ptr<const GameObject>;

}  // namespace engine
