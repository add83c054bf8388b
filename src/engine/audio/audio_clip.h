#pragma once
// A sound clip: its length, and whatever the audio device made of its samples (nothing when
// there is no device, so headless sources still know how long the clip lasts).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, float length_seconds, std::shared_ptr<void> device_data = nullptr,
            std::string path = {})
      : name_(std::move(name)),
        path_(std::move(path)),
        length_(length_seconds),
        device_data_(std::move(device_data)) {}

  [[nodiscard]] const std::string& GetName() const { return name_; }
  // The resource path it was loaded from ("Audio/Hit"); empty for a clip made in code.
  [[nodiscard]] const std::string& GetPath() const { return path_; }
  // Seconds.
  [[nodiscard]] float GetLength() const { return length_; }
  [[nodiscard]] const std::shared_ptr<void>& DeviceData() const { return device_data_; }

 private:
  std::string name_;
  std::string path_;
  float length_;
  std::shared_ptr<void> device_data_;
};
using ClipPtr = std::shared_ptr<const AudioClip>;

// The length of a WAV (RIFF PCM) or Ogg Vorbis file read from its headers, without decoding:
// null when the bytes are neither.
std::optional<float> ProbeClipLength(std::span<const std::uint8_t> bytes);

// Decodes a clip from file bytes through the installed audio device (its length from the
// headers when the device is absent); null with a logged error when the bytes are no sound.
// `path` is the resource path the bytes came from, if any.
ClipPtr MakeAudioClip(std::string name, std::span<const std::uint8_t> bytes, std::string path = {});

}  // namespace engine
