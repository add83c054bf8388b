#pragma once
// The game's sound: one music track at a time on a looping source, and any number of short
// effects from per-clip pools of sources, all at the three stored volumes (overall, music,
// effects). An effect clip is not started twice within yieldTime, sounds from at most five
// sources at once, and a copy started while others of it sound is quieter by
// 1 / (1 + 0.2 n) for n copies sounding.
//
//   AudioManager::GetInstance()->AudioPlay(click, AudioManager::AudioState::特效, 1);
//   AudioManager::PlaySound("Audio/按钮点击音");  // the same, from a resource path
//
// The pools, the last start times and the re-trigger guard belong to the run: they outlive
// any one scene, and the sources are never destroyed while the manager's object lives.

#include <map>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/core/singleton_mono.h"
#include "game/tables/audio_setting.h"

namespace torchfall {

// A playback source and the track's own volume factor, which the stored volumes multiply.
struct AudioSourceData {
  AudioSourceData() = default;
  AudioSourceData(engine::AudioSource* source, float audio) : audioSource(source), m_Audio(audio) {}

  engine::Ref<engine::AudioSource> audioSource;
  float m_Audio = 1;
};

class AudioManager : public SingletonMono<AudioManager> {
  ENGINE_COMPONENT(AudioManager)

 public:
  AudioManager() = default;

  enum class AudioState : int { BGM = 0, 特效 = 1 };

  // The sources handed out for each effect clip, and its spare ones. A clip gets both entries
  // at the same moment.
  struct AudioisPlay {
    std::map<engine::ClipPtr, std::vector<engine::Ref<engine::AudioSource>>> Actives;
    std::map<engine::ClipPtr, std::vector<engine::Ref<engine::AudioSource>>> InActives;
  };

  // Seconds within which a second request for the same clip is dropped.
  static constexpr float yieldTime = 0.05f;
  // Copies of one effect clip that may sound at once.
  static constexpr std::size_t kMostSourcesPerClip = 5;
  // Each copy already sounding makes a reused source this much quieter (1 / (1 + 0.2 n)).
  static constexpr float kCrowdStep = 0.2f;

  // The volumes in force.
  AudioSetting Setting;

  // The run's state, shared by every manager of the run.
  static AudioSourceData& BGMAudioManager();
  static engine::Ref<engine::GameObject>& EffectAudioManager();
  static AudioisPlay& EffectAudioPlay();
  // Engine time when each effect clip last started. Kept as a double: a float loses the
  // 0.05 s window after a few days of engine time.
  static std::map<engine::ClipPtr, double>& ClipStartTime();
  // Clips that started less than yieldTime ago.
  static std::vector<engine::ClipPtr>& PlayingClip();

  // Plays `clip` as music (BGM: AudioSourceValue is the track's own factor, and the clip
  // replaces the one playing) or as an effect (特效: AudioSourceValue is not used). A missing
  // clip logs the error "传入音频为空值" and plays nothing.
  void AudioPlay(const engine::ClipPtr& clip, AudioState State, float AudioSourceValue);

  // Reads the stored volumes again and applies them to what is sounding: the music at its own
  // factor, every handed-out effect source at the plain product of the effect and overall
  // volumes. When the store cannot be read, the volumes in force stay.
  void AudioVolumeRefresh();

  // Stores new volumes and applies them at once, also when they could not be stored (the
  // store then logs why, and the old file stays).
  void SaveAndApplySetting(const AudioSetting& setting);

  // Plays the effect at a resource path ("Audio/合成音") at factor 1 through the run's manager.
  // Nothing plays when the run has no manager (a scene started without the boot scene) or the
  // path holds no clip (the manager logs "传入音频为空值").
  static void PlaySound(std::string_view path);
  // The same for a clip already loaded; a null clip plays nothing and says nothing.
  static void PlaySound(const engine::ClipPtr& clip);

  // Held, the music fades to silence over kMusicFadeSeconds and stays silent (its track plays
  // on); released, it fades back to its volume. The window's focus holds it mid-battle.
  static void HoldMusic(bool held);
  static constexpr float kMusicFadeSeconds = 0.5f;

 protected:
  void Awake() override;
  void Start() override;
  // Steps the music's fade.
  void Update() override;

 private:
  // Reads the stored volumes at start-up; a file that cannot be read is moved aside and the
  // defaults are stored in its place.
  void LoadSettingAtStart();
  // Makes the music source and the effect carrier under this object (once; again if they were
  // destroyed with an earlier manager).
  void Prepare();
  void PlayEffect(const engine::ClipPtr& clip);
  [[nodiscard]] float EffectVolume() const { return Setting.GloBalAudio * Setting.EffectAudio; }
  [[nodiscard]] float MusicVolume() const { return Setting.BGMAudio * Setting.GloBalAudio; }
  void ApplyVolumes() const;

  bool setting_loaded_ = false;
};

}  // namespace torchfall
