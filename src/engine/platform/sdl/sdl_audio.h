#pragma once
// SDL_mixer as the engine's audio device. Opening fails quietly into "no device" (sources
// then keep time without sound), so a machine without sound still plays.

namespace engine::sdl {

// True when a device was opened and installed.
bool InstallAudioDevice();
// Stops every sound and uninstalls the device at once. SDL closes a device only after waiting
// two buffers for the last one to drain, so the close itself runs on a thread of its own while
// the program goes on ending; FinishAudioShutdown (or the next InstallAudioDevice) waits for it.
void ShutdownAudioDevice();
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
