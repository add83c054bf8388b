#pragma once
// SDL_image as the engine's picture decoder (PNG, and SVG rendered at the size asked for),
// and SDL's preference folder as the persistent data folder.

#include <memory>

#include "engine/assets/image_decoder.h"
#include "engine/assets/paths.h"

namespace engine::sdl {

// Install it with an Installation<ImageDecoder>.
std::shared_ptr<ImageDecoder> MakeImageDecoder();
// Installed (Installation<Paths::PrefFolder>), Paths::PersistentDataPath defaults to
// SDL_GetPrefPath("", "torchfall").
std::shared_ptr<Paths::PrefFolder> MakePrefFolder();

}  // namespace engine::sdl
