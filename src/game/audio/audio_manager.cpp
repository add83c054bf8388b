/*
 * Plays one looping music track and pooled short effects, scaling both by the stored volumes. The
 * sources, pools, start times and fade live in one run-wide struct, so a later manager object
 * finds them again, while the volumes in force belong to each manager. A play request passes a
 * re-trigger guard, makes sure the sources exist, returns finished sources to their clip's spares,
 * and then goes to the music source or the effect pools. The frame update moves the fade gain, and
 * wherever the music volume is set it is multiplied by that gain, so a hold survives track and
 * volume changes.
 */
#include "game/audio/audio_manager.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/selectable.h"
#include "game/audio/game_sounds.h"
#include "game/core/res_mgr.h"
#include "game/tables/binary_data_mgr.h"

namespace torchfall {

namespace {

// What the manager keeps for the whole run, whichever manager object is current.
struct AudioRun {
  AudioSourceData music;
  engine::Ref<engine::GameObject> effect_carrier;
  AudioManager::AudioisPlay pools;
  std::map<engine::ClipPtr, double> start_times;
  std::vector<engine::ClipPtr> playing;
  // The music's fade: 1 at its volume, 0 silent; it moves towards 0 while the music is held.
  float music_gain = 1;
  bool music_held = false;
};

AudioRun& Run() { return engine::RunState::Local<AudioRun>(); }

using SourceList = std::vector<engine::Ref<engine::AudioSource>>;

}  // namespace

AudioSourceData& AudioManager::BGMAudioManager() { return Run().music; }
engine::Ref<engine::GameObject>& AudioManager::EffectAudioManager() { return Run().effect_carrier; }
AudioManager::AudioisPlay& AudioManager::EffectAudioPlay() { return Run().pools; }
std::map<engine::ClipPtr, double>& AudioManager::ClipStartTime() { return Run().start_times; }
std::vector<engine::ClipPtr>& AudioManager::PlayingClip() { return Run().playing; }

void AudioManager::Awake() {
  SingletonMono<AudioManager>::Awake();
  // The sources hang under this object and must sound on across scene loads.
  engine::DontDestroyOnLoad(gameObject());
}

void AudioManager::Start() {
  Prepare();
  // Every button of every screen clicks, whichever screen made it and however its listeners
  // were replaced since.
  engine::SetButtonPressListener([](engine::Button& /*pressed*/) { PlaySound(game_sounds::kClick); });
}

void AudioManager::Update() {
  AudioRun& run = Run();
  const float target = run.music_held ? 0.0f : 1.0f;
  // Only the run's manager fades, so a second manager cannot double the pace.
  if (run.music_gain == target || GetInstance() != this) {
    return;
  }
  // At 0.1 s a frame the step is 0.1 / 0.5 = 0.2, so a full fade takes about five frames. Clamping
  // to the target makes the gain land on it exactly, which the equality test above needs in order
  // to stop.
  const float step = engine::Time::deltaTime() / kMusicFadeSeconds;
  run.music_gain = target > run.music_gain ? std::min(target, run.music_gain + step)
                                           : std::max(target, run.music_gain - step);
  if (engine::AudioSource* music = run.music.audioSource.Get()) {
    music->SetVolume(run.music.m_Audio * MusicVolume() * run.music_gain);
  }
}

void AudioManager::HoldMusic(bool held) { Run().music_held = held; }

void AudioManager::LoadSettingAtStart() {
  // Set before anything is read, so a manager object goes through this once, whatever the outcome.
  setting_loaded_ = true;
  BinaryDataMgr& store = *BinaryDataMgr::GetInstance();
  const std::string name(AudioSetting::kName);
  const std::filesystem::path file = store.SAVE_PATHSETTING.empty()
                                         ? std::filesystem::path()
                                         : std::filesystem::path(store.SAVE_PATHSETTING + name + ".txt");
  std::error_code ec;
  if (file.empty()) {
    engine::Log::Info("AudioManager: no persistent data folder, so volume changes are not kept");
  } else if (!std::filesystem::exists(file, ec)) {
    engine::Log::Info(file.string() + " is not there yet: the volumes start at their defaults");
  }
  if (std::optional<AudioSetting> stored = store.BinLoadTable<AudioSetting>()) {
    Setting = *stored;
    return;
  }
  // The store has said why it could not read them. Keep the unreadable bytes for whoever wants
  // to look, then start again from the defaults.
  if (!file.empty() && std::filesystem::exists(file, ec)) {
    std::string why;
    if (const auto aside = BinaryDataMgr::MoveFileAside(file, &why)) {
      BinaryDataMgr::Warn(file.string() + ": the stored volumes could not be read; moved the file aside to " +
                          aside->string() + " and storing the default volumes");
    } else {
      BinaryDataMgr::Warn(file.string() +
                          ": the stored volumes could not be read, nor the file moved aside (" + why +
                          "); storing the default volumes over it");
    }
  }
  // Written and then read back, so the volumes in force are the ones the store returns; if nothing
  // can be read, the defaults apply.
  const AudioSetting defaults{};
  store.BinSaveTable(defaults);
  Setting = store.BinLoadTable<AudioSetting>().value_or(defaults);
}

// Called from Start and again by each accepted play request, so a sound asked for before Start, or
// after the old sources were destroyed, still finds its source and carrier. The volumes load once
// per manager; the sources are made only when the run's references are empty.
void AudioManager::Prepare() {
  if (!setting_loaded_) {
    LoadSettingAtStart();
  }
  AudioRun& run = Run();
  if (!run.music.audioSource) {
    engine::GameObject* holder = engine::GameObject::Create("BGMAudioManager", gameObject());
    auto* source = holder->AddComponent<engine::AudioSource>();
    source->SetLoop(true);
    run.music = AudioSourceData(source, 1);
  }
  if (!run.effect_carrier) {
    run.effect_carrier = engine::GameObject::Create("EffectAudioManager", gameObject());
  }
}

void AudioManager::AudioPlay(const engine::ClipPtr& clip, AudioState State, float AudioSourceValue) {
  if (!clip) {
    engine::Log::Error("传入音频为空值");
    return;
  }
  AudioRun& run = Run();
  // Covers music and effects alike: a repeat within the window is dropped before any volume or
  // pool is touched.
  if (std::ranges::find(run.playing, clip) != run.playing.end()) {
    return;
  }
  run.playing.push_back(clip);
  // The callback holds the clip itself and looks the run's list up again, so it does not depend on
  // this manager still existing when the wait ends.
  engine::tween::Wait(yieldTime)->OnComplete([clip] { std::erase(Run().playing, clip); });

  Prepare();
  // Sources that have finished become spares of their clip; sources gone with an earlier
  // manager's object are forgotten.
  for (auto& [owner, actives] : run.pools.Actives) {
    SourceList& spares = run.pools.InActives[owner];
    std::erase_if(spares, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
    std::erase_if(actives, [&spares](const engine::Ref<engine::AudioSource>& s) {
      if (!s) {
        return true;
      }
      if (s->IsPlaying()) {
        return false;
      }
      spares.push_back(s);
      return true;
    });
  }

  if (State == AudioState::BGM) {
    engine::AudioSource* music = run.music.audioSource.Get();
    music->SetClip(clip);
    // A track started during a hold takes the current gain, so it stays silent or goes on fading
    // instead of bursting in at full volume.
    music->SetVolume(MusicVolume() * AudioSourceValue * run.music_gain);
    run.music.m_Audio = AudioSourceValue;
    music->Play();
    return;
  }
  PlayEffect(clip);
}

// Relies on AudioPlay having just cleared out dead and finished sources: the size of the active
// list then counts copies still sounding, and its front can be used without a null check.
void AudioManager::PlayEffect(const engine::ClipPtr& clip) {
  AudioRun& run = Run();
  const double now = engine::Time::time();
  if (const auto last = run.start_times.find(clip);
      last != run.start_times.end() && now - last->second <= static_cast<double>(yieldTime)) {
    return;
  }
  // Only accepted requests move the time, so repeats cannot stretch the window: after a start at
  // 10.00 s, a request at 10.04 is dropped and one at 10.06 plays.
  run.start_times[clip] = now;

  engine::AudioSource* source = nullptr;
  float volume = EffectVolume();
  const auto pool = run.pools.Actives.find(clip);
  if (pool == run.pools.Actives.end()) {
    run.pools.Actives[clip];
    run.pools.InActives[clip];
    source = run.effect_carrier->AddComponent<engine::AudioSource>();
  } else {
    SourceList& actives = pool->second;
    SourceList& spares = run.pools.InActives[clip];
    // With two copies sounding this is 1.4, so a reused spare plays at about 0.71 of the effect
    // volume; a full pool of five gives 2, which is half volume.
    const auto crowd = 1.0f + kCrowdStep * static_cast<float>(actives.size());
    // At the limit no source is added: the first in the list is restarted, which cuts its sound
    // short, and it keeps its place.
    if (actives.size() >= kMostSourcesPerClip) {
      engine::AudioSource* first = actives.front().Get();
      first->SetClip(clip);
      first->SetVolume(EffectVolume() / crowd);
      first->Play();
      return;
    }
    if (spares.empty()) {
      source = run.effect_carrier->AddComponent<engine::AudioSource>();
    } else {
      source = spares.front().Get();
      spares.erase(spares.begin());
      volume = EffectVolume() / crowd;
    }
  }
  source->SetClip(clip);
  source->SetVolume(volume);
  source->Play();
  run.pools.Actives[clip].emplace_back(source);
}

void AudioManager::ApplyVolumes() const {
  AudioRun& run = Run();
  if (engine::AudioSource* music = run.music.audioSource.Get()) {
    music->SetVolume(run.music.m_Audio * MusicVolume() * run.music_gain);
  }
  for (const auto& [clip, actives] : run.pools.Actives) {
    for (const engine::Ref<engine::AudioSource>& source : actives) {
      if (source) {
        source->SetVolume(EffectVolume());
      }
    }
  }
}

void AudioManager::AudioVolumeRefresh() {
  if (std::optional<AudioSetting> stored = BinaryDataMgr::GetInstance()->BinLoadTable<AudioSetting>()) {
    Setting = *stored;
  }
  ApplyVolumes();
}

void AudioManager::SaveAndApplySetting(const AudioSetting& setting) {
  Setting = setting;
  BinaryDataMgr::GetInstance()->BinSaveTable(Setting);
  ApplyVolumes();
}

void AudioManager::PlaySound(std::string_view path) {
  AudioManager* manager = GetInstance();
  if (manager == nullptr) {
    return;
  }
  engine::ClipPtr clip = ResMgr::GetInstance()->Load<engine::AudioClip>(path);
  if (!clip) {
    // The null clip is still passed on, so AudioPlay logs its own error as well; this line adds
    // the path, which is not known there.
    engine::Log::Warning("AudioManager: no sound clip at \"" + std::string(path) + "\"");
  }
  manager->AudioPlay(clip, AudioState::特效, 1);
}

void AudioManager::PlaySound(const engine::ClipPtr& clip) {
  AudioManager* manager = GetInstance();
  if (manager == nullptr || !clip) {
    return;
  }
  manager->AudioPlay(clip, AudioState::特效, 1);
}

}  // namespace torchfall
