#pragma once
// What a sound backend does for the engine. The SDL_mixer backend lives in platform/sdl; with
// none installed (headless, or no device could be opened) clips keep only their length and
// sources keep time without sound.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/installation.h"

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Decoded samples for the device, or null with `error` set.
  virtual std::shared_ptr<void> Decode(std::span<const std::uint8_t> bytes, std::string& error) = 0;
  // The length in seconds of what Decode returned.
  virtual float LengthOf(const std::shared_ptr<void>& data) = 0;
  // Starts a playback; 0 when nothing could play. Ids are never reused, so stopping an old
  // playback never stops the sound that took over its channel.
  virtual std::uint64_t Play(const std::shared_ptr<void>& data, float volume, bool loop) = 0;
  virtual void Stop(std::uint64_t playback) = 0;
  virtual void SetVolume(std::uint64_t playback, float volume) = 0;
};

// The device sources play through (installed with an Installation<AudioDevice>); null when
// there is none.
AudioDevice* CurrentAudioDevice();

}  // namespace engine
