#pragma once
// SDL_mixer as the engine's audio device. Opening fails quietly into "no device" (sources
// then keep time without sound), so a machine without sound still plays.

namespace engine::sdl {

// True when a device was opened and installed.
bool InstallAudioDevice();
// Stops every sound, frees the device and uninstalls it.
void ShutdownAudioDevice();

}  // namespace engine::sdl
