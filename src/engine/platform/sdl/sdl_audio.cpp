#include "engine/platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace engine::sdl {

namespace {

constexpr int kChannels = 64;

// SDL_mixer and the dozen decoders it links (synthesizer, module player, their libraries) are
// loaded when a device is first opened, not at start: a headless run never plays a sound and
// would carry 2 MB of them for nothing. Loaded once, never unloaded.
struct Mixer {
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_Quit) Quit = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_GetChunk) GetChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function, std::string& missing) {
  function = reinterpret_cast<Function>(dlsym(
      library, name));  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast): dlsym gives untyped addresses
  if (function == nullptr) {
    missing += missing.empty() ? name : std::string(", ") + name;
  }
  return function != nullptr;
}

// The mixer's functions, or null with `error` saying why it cannot be loaded.
const Mixer* LoadMixer(std::string& error) {
  static Mixer mixer;
  static std::string failure;
  static const bool loaded = [] {
#if defined(__EMSCRIPTEN__)
    // A browser build has no shared libraries: the mixer is linked in.
    mixer = {&Mix_Init,        &Mix_Quit,
             &Mix_OpenAudio,   &Mix_CloseAudio,
             &Mix_QuerySpec,   &Mix_AllocateChannels,
             &Mix_LoadWAV_RW,  &Mix_FreeChunk,
             &Mix_GetChunk,    &Mix_PlayChannelTimed,
             &Mix_HaltChannel, &Mix_Volume,
             &Mix_LoadMUS_RW,  &Mix_FreeMusic,
             &Mix_PlayMusic,   &Mix_HaltMusic,
             &Mix_VolumeMusic};
    return true;
#else
    void* library = nullptr;
    for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}) {
      library = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
      if (library != nullptr) {
        break;
      }
    }
    if (library == nullptr) {
      const char* why = dlerror();
      failure =
          std::string("SDL_mixer (libSDL2_mixer-2.0.so.0) cannot be loaded: ") + (why ? why : "not found");
      return false;
    }
    std::string missing;
    Resolve(library, "Mix_Init", mixer.Init, missing);
    Resolve(library, "Mix_Quit", mixer.Quit, missing);
    Resolve(library, "Mix_OpenAudio", mixer.OpenAudio, missing);
    Resolve(library, "Mix_CloseAudio", mixer.CloseAudio, missing);
    Resolve(library, "Mix_QuerySpec", mixer.QuerySpec, missing);
    Resolve(library, "Mix_AllocateChannels", mixer.AllocateChannels, missing);
    Resolve(library, "Mix_LoadWAV_RW", mixer.LoadWAV_RW, missing);
    Resolve(library, "Mix_FreeChunk", mixer.FreeChunk, missing);
    Resolve(library, "Mix_GetChunk", mixer.GetChunk, missing);
    Resolve(library, "Mix_PlayChannelTimed", mixer.PlayChannelTimed, missing);
    Resolve(library, "Mix_HaltChannel", mixer.HaltChannel, missing);
    Resolve(library, "Mix_Volume", mixer.Volume, missing);
    Resolve(library, "Mix_LoadMUS_RW", mixer.LoadMUS_RW, missing);
    Resolve(library, "Mix_FreeMusic", mixer.FreeMusic, missing);
    Resolve(library, "Mix_PlayMusic", mixer.PlayMusic, missing);
    Resolve(library, "Mix_HaltMusic", mixer.HaltMusic, missing);
    Resolve(library, "Mix_VolumeMusic", mixer.VolumeMusic, missing);
    if (!missing.empty()) {
      failure = "SDL_mixer lacks " + missing;
      return false;
    }
    return true;
#endif
  }();
  if (!loaded) {
    error = failure;
    return nullptr;
  }
  return &mixer;
}

// The mixer once a device has been opened through it (every use below comes after that).
const Mixer& Mix() {
  std::string unused;
  return *LoadMixer(unused);
}

// A sound at least this long (music) is not decoded whole: at the device's rate a minute of it
// is 10 MB of samples, and a scene lists several tracks to play one after the other. It plays
// as SDL_mixer's music stream, decoded from its file bytes as it sounds, one at a time.
constexpr float kStreamedSeconds = 10;

// What Decode makes: samples decoded whole (`chunk`), or the file to stream (`music` over
// `bytes`), with its length from the headers.
struct Sound {
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  std::vector<std::uint8_t> bytes;
  float length = 0;
};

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

// Every call below goes through the mixer's functions, all resolved before any device exists
// (LoadMixer fails otherwise), which the analyzer cannot follow through the static loader.
// NOLINTBEGIN(clang-analyzer-core.CallAndMessage)
class MixerDevice final : public AudioDevice {
 public:
  MixerDevice(int frequency, Uint16 format, int channels)
      : frequency_(frequency), format_(format), channels_(channels), owners_(kChannels, 0) {}
  // The last holder of the device closes it: every sound stops at once, and the device
  // itself goes on the closing thread (FinishAudioShutdown waits for it).
  ~MixerDevice() override {
    Mix().HaltChannel(-1);
    Mix().HaltMusic();
    g_closing = true;
    g_closer.thread = std::thread([] { Mix().CloseAudio(); });
  }
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  std::shared_ptr<void> Decode(std::span<const std::uint8_t> bytes, std::string& error) override {
    auto sound = std::make_unique<Sound>();
    if (const std::optional<float> length = ProbeClipLength(bytes); length && *length >= kStreamedSeconds) {
      sound->bytes.assign(bytes.begin(), bytes.end());
      sound->length = *length;
      SDL_RWops* rw = SDL_RWFromConstMem(sound->bytes.data(), static_cast<int>(sound->bytes.size()));
      sound->music = rw ? Mix().LoadMUS_RW(rw, 1) : nullptr;
      if (sound->music == nullptr) {
        error = Mix_GetError();
        return nullptr;
      }
    } else {
      SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      sound->chunk = rw ? Mix().LoadWAV_RW(rw, 1) : nullptr;
      if (sound->chunk == nullptr) {
        error = Mix_GetError();
        return nullptr;
      }
      const int sample_bytes = SDL_AUDIO_BITSIZE(format_) / 8;
      const double per_second = static_cast<double>(frequency_) * channels_ * sample_bytes;
      sound->length = per_second > 0 ? static_cast<float>(sound->chunk->alen / per_second) : 0.0f;
    }
    return {sound.release(), [](void* data) {
              // A sound still playing must be silenced before its samples go; a device still closing
              // must be gone before the mixer is touched again.
              FinishAudioShutdown();
              const std::unique_ptr<Sound> gone(static_cast<Sound*>(data));
              if (gone->music != nullptr) {
                Mix().FreeMusic(gone->music);  // halts it first when it is the one playing
                return;
              }
              int frequency = 0;
              const bool open = Mix().QuerySpec(&frequency, nullptr, nullptr) != 0;
              for (int channel = 0; open && channel < Mix().AllocateChannels(-1); ++channel) {
                if (Mix().GetChunk(channel) == gone->chunk) {
                  Mix().HaltChannel(channel);
                }
              }
              Mix().FreeChunk(gone->chunk);
            }};
  }

  float LengthOf(const std::shared_ptr<void>& data) override {
    return static_cast<const Sound*>(data.get())->length;
  }

  std::uint64_t Play(const std::shared_ptr<void>& data, float volume, bool loop) override {
    const auto* sound = static_cast<const Sound*>(data.get());
    if (sound->music != nullptr) {
      // One stream at a time: a new track takes over from the one before.
      if (Mix().PlayMusic(sound->music, loop ? -1 : 0) != 0) {
        return 0;
      }
      Mix().VolumeMusic(ToMixer(volume));
      music_owner_ = ++next_id_;
      return (kMusicChannel << 48) | next_id_;
    }
    const int channel = Mix().PlayChannelTimed(-1, sound->chunk, loop ? -1 : 0, -1);
    if (channel < 0 || channel >= static_cast<int>(owners_.size())) {
      return 0;
    }
    Mix().Volume(channel, ToMixer(volume));
    owners_[static_cast<std::size_t>(channel)] = ++next_id_;
    return (static_cast<std::uint64_t>(channel) << 48) | next_id_;
  }

  void Stop(std::uint64_t playback) override {
    if (OwnsMusic(playback)) {
      Mix().HaltMusic();
      music_owner_ = 0;
    } else if (const int channel = Owned(playback); channel >= 0) {
      Mix().HaltChannel(channel);
      owners_[static_cast<std::size_t>(channel)] = 0;
    }
  }

  void SetVolume(std::uint64_t playback, float volume) override {
    if (OwnsMusic(playback)) {
      Mix().VolumeMusic(ToMixer(volume));
    } else if (const int channel = Owned(playback); channel >= 0) {
      Mix().Volume(channel, ToMixer(volume));
    }
  }

 private:
  static int ToMixer(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  }
  // The channel when `playback` is still the one that owns it.
  // The playback id's channel part for the music stream: no mixer channel has it.
  static constexpr std::uint64_t kMusicChannel = 0xFFFF;
  [[nodiscard]] bool OwnsMusic(std::uint64_t playback) const {
    return playback != 0 && playback >> 48 == kMusicChannel &&
           (playback & ((std::uint64_t{1} << 48) - 1)) == music_owner_;
  }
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
  std::uint64_t music_owner_ = 0;  // the playback that started the music stream playing now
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
  if (std::string why; LoadMixer(why) == nullptr) {
    Log::Info("no audio device, playing silently: " + why);
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("no audio device, playing silently: ") + SDL_GetError());
    return nullptr;
  }
  Mix().Init(MIX_INIT_OGG);
  if (Mix().OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0) {
    Log::Info(std::string("no audio device, playing silently: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix().AllocateChannels(kChannels);
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix().QuerySpec(&frequency, &format, &channels);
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
  Mix().Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
    SDL_Quit();
  }
}

// NOLINTEND(clang-analyzer-core.CallAndMessage)

}  // namespace engine::sdl
