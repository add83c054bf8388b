#pragma once
// SDL_mixer as the engine's audio device. Opening fails quietly into "no device" (sources
// then keep time without sound), so a machine without sound still plays. A sound of 10 s or
// more is music: it streams from its file bytes, and one such sound at a time plays (a new one
// takes over); shorter ones are decoded whole and play together on mixer channels.

#include <memory>

#include "engine/audio/audio_device.h"

namespace engine::sdl {

// The device, or null when none could be opened. Install it with an Installation<AudioDevice>;
// it closes (every sound stops) when its last holder lets it go. SDL closes a device only
// after waiting two buffers for the last one to drain, so the close itself runs on a thread of
// its own while the program goes on ending; FinishAudioShutdown (or the next OpenAudioDevice)
// waits for it.
std::shared_ptr<AudioDevice> OpenAudioDevice();
// Waits until a device being closed is gone, then ends SDL's audio.
void FinishAudioShutdown();

// Calls FinishAudioShutdown as it goes: declared before everything else in the scope that
// opens the device, the close overlaps the rest of the teardown.
struct AudioShutdownGuard {
  AudioShutdownGuard() = default;
  ~AudioShutdownGuard() { FinishAudioShutdown(); }
  AudioShutdownGuard(const AudioShutdownGuard&) = delete;
  AudioShutdownGuard& operator=(const AudioShutdownGuard&) = delete;
};

}  // namespace engine::sdl
