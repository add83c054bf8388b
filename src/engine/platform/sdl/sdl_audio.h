#pragma once
// SDL_mixer as the engine's audio device. Opening fails quietly into "no device" (sources
// then keep time without sound), so a machine without sound still plays.

#include <memory>

#include "engine/audio/audio_device.h"

namespace engine::sdl {

// The device, or null when none could be opened. Install it with an Installation<AudioDevice>;
// it closes (every sound stops) when its last holder lets it go.
std::shared_ptr<AudioDevice> OpenAudioDevice();

}  // namespace engine::sdl
