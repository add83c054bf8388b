#pragma once
// The kinds of resource the database hands out. Pictures are sprites over plain pixels (see
// engine/picture): the renderer uploads a texture on first use, so nothing here knows SDL.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/picture/sprite.h"
#include "engine/scene/game_object.h"

namespace engine {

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
