#pragma once
// Turns PNG and SVG bytes into pixels. The program installs the SDL_image backend
// (platform/sdl/sdl_image.h) with an Installation<ImageDecoder>; with none, pictures fail to
// load with a clear error.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/asset_types.h"
#include "engine/core/installation.h"

namespace engine {

class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // `format` is "png" or "svg". An SVG is rendered at width x height (0: its own size); a PNG
  // keeps its own size. Null with `error` set when the bytes are no such picture.
  virtual std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> bytes, std::string_view format,
                                          int width, int height, std::string& error) = 0;
};

// The installed decoder, or null.
ImageDecoder* CurrentImageDecoder();

}  // namespace engine
