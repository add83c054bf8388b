/*
 * Reads how long a WAV or Ogg Vorbis sound lasts from its headers, and builds clips from file
 * bytes. The probe tries WAV first, then Ogg, and gives nothing when neither reader accepts the
 * bytes. Building a clip probes first and then lets the installed device decode; the probed length
 * is preferred to the device's, and a clip may end up with a length but no device data.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Little-endian. Nothing is bounds-checked here: the caller makes sure that four bytes exist from
// `at`.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
bool Tag(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
  return at + tag.size() <= b.size() && std::memcmp(b.data() + at, tag.data(), tag.size()) == 0;
}

// Walks the chunks after the 12-byte header up to the data chunk. The fmt chunk must come before
// it, or the byte rate is still 0 and there is no length. 176400 data bytes at 88200 bytes a
// second give 2 seconds.
std::optional<float> WavLength(std::span<const std::uint8_t> b) {
  if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) {
    return std::nullopt;
  }
  std::uint32_t byte_rate = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    if (Tag(b, at, "fmt ") && body + 16 <= b.size()) {
      byte_rate = U32(b, body + 8);
    } else if (Tag(b, at, "data")) {
      if (byte_rate == 0) {
        return std::nullopt;
      }
      // A truncated file plays what it holds.
      const std::size_t held = std::min<std::size_t>(size, b.size() - body);
      return static_cast<float>(static_cast<double>(held) / byte_rate);
    }
    // Chunks are padded to an even length: a size of 5 moves 6 bytes past the body.
    at = body + size + (size & 1U);
  }
  return std::nullopt;
}

std::optional<float> OggLength(std::span<const std::uint8_t> b) {
  // The identification header of the first page gives the rate; the granule position of the
  // last page is the sample count.
  if (b.size() < 58 || !Tag(b, 0, "OggS")) {
    return std::nullopt;
  }
  const std::size_t segments = b[26];
  // The page header is 27 bytes plus one per segment: with one segment the packet starts at 28 and
  // its rate at 40.
  const std::size_t packet = 27 + segments;
  if (packet + 16 > b.size() || b[packet] != 1 || !Tag(b, packet + 1, "vorbis")) {
    return std::nullopt;
  }
  const std::uint32_t rate = U32(b, packet + 12);
  if (rate == 0) {
    return std::nullopt;
  }
  // Goes backwards from the last place a 27-byte page header fits, which keeps the granule read in
  // bounds.
  for (std::size_t at = b.size() - 27 + 1; at-- > 0;) {
    if (Tag(b, at, "OggS")) {
      const std::uint64_t granule =
          static_cast<std::uint64_t>(U32(b, at + 6)) | (static_cast<std::uint64_t>(U32(b, at + 10)) << 32);
      return static_cast<float>(static_cast<double>(granule) / rate);
    }
  }
  return std::nullopt;
}

}  // namespace

AudioDevice* CurrentAudioDevice() { return Installation<AudioDevice>::Current(); }

std::optional<float> ProbeClipLength(std::span<const std::uint8_t> bytes) {
  if (auto wav = WavLength(bytes)) {
    return wav;
  }
  return OggLength(bytes);
}

ClipPtr MakeAudioClip(std::string name, std::span<const std::uint8_t> bytes, std::string path) {
  const std::optional<float> probed = ProbeClipLength(bytes);
  if (AudioDevice* device = CurrentAudioDevice()) {
    std::string error;
    std::shared_ptr<void> data = device->Decode(bytes, error);
    if (data) {
      return std::make_shared<AudioClip>(std::move(name), probed ? *probed : device->LengthOf(data),
                                         std::move(data), std::move(path));
    }
    // A failed decode is fatal only if the headers gave no length either; otherwise the clip is
    // made below without device data.
    if (!probed) {
      Log::Error(name + ": not a sound the device can play: " + error);
      return nullptr;
    }
  }
  if (!probed) {
    Log::Error(name + ": not a WAV or Ogg Vorbis sound");
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), *probed, nullptr, std::move(path));
}

}  // namespace engine
