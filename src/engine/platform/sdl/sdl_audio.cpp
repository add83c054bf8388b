#include "engine/platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace engine::sdl {

namespace {

constexpr int kChannels = 64;

// Half of what the mixer used to ask for: 12 ms of latency at 44.1 kHz, and half the drain
// SDL waits for when the device closes.
constexpr int kBufferSamples = 512;

// SDL closes a device only after waiting two buffers for the last one to drain, so the close
// runs on a thread of its own while the program goes on ending. The thread is joined before
// the program ends even if nobody asked.
struct Closer {
  std::thread thread;
  Closer() = default;
  Closer(const Closer&) = delete;
  Closer& operator=(const Closer&) = delete;
  Closer(Closer&&) = delete;
  Closer& operator=(Closer&&) = delete;
  ~Closer() {
    if (thread.joinable()) {
      thread.join();
    }
  }
};
// SDL_mixer has one device per process, so its closing is process-wide too.
Closer g_closer;         // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): one mixer per process
bool g_closing = false;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): one mixer per process

class MixerDevice final : public AudioDevice {
 public:
  MixerDevice(int frequency, Uint16 format, int channels)
      : frequency_(frequency), format_(format), channels_(channels), owners_(kChannels, 0) {}
  // The last holder of the device closes it: every sound stops at once, and the device
  // itself goes on the closing thread (FinishAudioShutdown waits for it).
  ~MixerDevice() override {
    Mix_HaltChannel(-1);
    g_closing = true;
    g_closer.thread = std::thread([] { Mix_CloseAudio(); });
  }
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  std::shared_ptr<void> Decode(std::span<const std::uint8_t> bytes, std::string& error) override {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (chunk == nullptr) {
      error = Mix_GetError();
      return nullptr;
    }
    return {chunk, [](void* data) {
              // A chunk still sounding must be silenced before its samples go; a device still closing
              // must be gone before the mixer is touched again.
              FinishAudioShutdown();
              auto* c = static_cast<Mix_Chunk*>(data);
              int frequency = 0;
              const bool open = Mix_QuerySpec(&frequency, nullptr, nullptr) != 0;
              for (int channel = 0; open && channel < Mix_AllocateChannels(-1); ++channel) {
                if (Mix_GetChunk(channel) == c) {
                  Mix_HaltChannel(channel);
                }
              }
              Mix_FreeChunk(c);
            }};
  }

  float LengthOf(const std::shared_ptr<void>& data) override {
    const auto* chunk = static_cast<const Mix_Chunk*>(data.get());
    const int sample_bytes = SDL_AUDIO_BITSIZE(format_) / 8;
    const double per_second = static_cast<double>(frequency_) * channels_ * sample_bytes;
    return per_second > 0 ? static_cast<float>(chunk->alen / per_second) : 0.0f;
  }

  std::uint64_t Play(const std::shared_ptr<void>& data, float volume, bool loop) override {
    const int channel = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(data.get()), loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(owners_.size())) {
      return 0;
    }
    Mix_Volume(channel, ToMixer(volume));
    owners_[static_cast<std::size_t>(channel)] = ++next_id_;
    return (static_cast<std::uint64_t>(channel) << 48) | next_id_;
  }

  void Stop(std::uint64_t playback) override {
    if (const int channel = Owned(playback); channel >= 0) {
      Mix_HaltChannel(channel);
      owners_[static_cast<std::size_t>(channel)] = 0;
    }
  }

  void SetVolume(std::uint64_t playback, float volume) override {
    if (const int channel = Owned(playback); channel >= 0) {
      Mix_Volume(channel, ToMixer(volume));
    }
  }

 private:
  static int ToMixer(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  }
  // The channel when `playback` is still the one that owns it.
  [[nodiscard]] int Owned(std::uint64_t playback) const {
    const auto channel = static_cast<std::size_t>(playback >> 48);
    const std::uint64_t id = playback & ((std::uint64_t{1} << 48) - 1);
    if (playback == 0 || channel >= owners_.size() || owners_[channel] != id) {
      return -1;
    }
    return static_cast<int>(channel);
  }

  int frequency_;
  Uint16 format_;
  int channels_;
  std::vector<std::uint64_t> owners_;
  std::uint64_t next_id_ = 0;
};

// The device while anyone holds it: SDL_mixer opens one per process.
std::weak_ptr<MixerDevice>
    g_open;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): one mixer per process

}  // namespace

std::shared_ptr<AudioDevice> OpenAudioDevice() {
  if (std::shared_ptr<MixerDevice> open = g_open.lock()) {
    return open;
  }
  FinishAudioShutdown();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("no audio device, playing silently: ") + SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0) {
    Log::Info(std::string("no audio device, playing silently: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  auto device = std::make_shared<MixerDevice>(frequency, format, channels);
  g_open = device;
  return device;
}

void FinishAudioShutdown() {
  if (!g_closing) {
    return;
  }
  g_closer.thread.join();
  g_closing = false;
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
    SDL_Quit();
  }
}

}  // namespace engine::sdl
