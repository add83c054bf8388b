#include "game/audio/audio_players.h"

#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/run_state.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/audio/audio_manager.h"

namespace torchfall {

namespace {

// The music's own draws, from the run's seed. The game's generator is not touched: which track
// plays must never change a battle, a replay or a resumed run.
std::minstd_rand& MusicDraws() {
  struct Draws {
    bool seeded = false;
    std::minstd_rand generator;
  };
  Draws& draws = engine::RunState::Local<Draws>();
  if (!draws.seeded) {
    draws.generator.seed(
        static_cast<std::minstd_rand::result_type>(engine::Random::Seed() % 2147483646u + 1));
    draws.seeded = true;
  }
  return draws.generator;
}

// The run's manager; a scene started without the boot scene has none, and then plays nothing.
AudioManager* Manager(const engine::Component& asking) {
  AudioManager* manager = AudioManager::GetInstance();
  if (manager == nullptr) {
    engine::Log::Info(std::string(asking.TypeName()) + " on \"" + asking.gameObject()->GetName() +
                      "\": no AudioManager in this run, so no music");
  }
  return manager;
}

// The players that have started in this run (gone ones are skipped where they are used).
std::vector<engine::Ref<AudioBGMPlayer>>& Players() {
  return engine::RunState::Local<std::vector<engine::Ref<AudioBGMPlayer>>>();
}

}  // namespace

void AudioBGMPlayer::Start() {
  std::erase_if(Players(), [](const engine::Ref<AudioBGMPlayer>& player) { return !player; });
  Players().emplace_back(this);
  NextAudioStart();
}

void AudioBGMPlayer::SceneMusicBecomes(const engine::ClipPtr& track, float after_seconds) {
  engine::Component* scene_bound = nullptr;
  for (const engine::Ref<AudioBGMPlayer>& player : Players()) {
    if (player) {
      player->picking_ = false;
      scene_bound = player.Get();
    }
  }
  if (engine::AudioSource* music = AudioManager::BGMAudioManager().audioSource.Get()) {
    music->Stop();
  }
  auto wait = engine::tween::Wait(after_seconds);
  if (scene_bound != nullptr) {
    wait->SetLink(scene_bound);
  }
  wait->OnComplete([track] {
    if (AudioManager* manager = AudioManager::GetInstance()) {
      manager->AudioPlay(track, AudioManager::AudioState::BGM, 1);
    }
  });
}

void AudioBGMPlayer::NextAudioStart() {
  if (!picking_) {
    return;
  }
  if (l_AudioClips.empty()) {
    engine::Log::Warning("AudioBGMPlayer on \"" + gameObject()->GetName() +
                         "\": l_AudioClips is empty, so no music");
    return;
  }
  const std::size_t index =
      std::uniform_int_distribution<std::size_t>(0, l_AudioClips.size() - 1)(MusicDraws());
  const engine::ClipPtr& track = l_AudioClips[index];
  if (AudioManager* manager = Manager(*this)) {
    manager->AudioPlay(track, AudioManager::AudioState::BGM, Audio_Volume);
  }
  const float length = track ? track->GetLength() : 0.0f;
  // The timer dies with this player, so a scene's music stops picking when the scene goes.
  engine::tween::Wait(length > 0 ? length : kWaitAfterEmptyTrack)->SetLink(this).OnComplete([this] {
    NextAudioStart();
  });
}

void AudioPlay::Start() {
  if (AudioManager* manager = Manager(*this)) {
    manager->AudioPlay(clip, AudioManager::AudioState::BGM, 1);
  }
}

}  // namespace torchfall
