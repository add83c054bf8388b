#pragma once
// SDL_image as the engine's picture decoder (PNG, and SVG rendered at the size asked for),
// and SDL's preference folder as the persistent data folder.

namespace engine::sdl {

void InstallImageDecoder();
// Paths::PersistentDataPath defaults to SDL_GetPrefPath("", "torchfall") from then on.
void InstallPrefPath();

}  // namespace engine::sdl
