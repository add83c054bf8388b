#pragma once
// Music from a scene. AudioBGMPlayer keeps music going: from its first frame it plays a random
// track of its list (repeats allowed) and picks the next when that one has played through.
// AudioPlay starts one track when its scene starts, and the music source loops it.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace torchfall {

class AudioBGMPlayer : public engine::Component {
  ENGINE_COMPONENT(AudioBGMPlayer)

 public:
  AudioBGMPlayer() = default;

  std::vector<engine::ClipPtr> l_AudioClips;
  // The tracks' own volume factor.
  float Audio_Volume = 1;

  // Plays a random track as music and, when it has played through, the next.
  void NextAudioStart();

  // Ends the scene's music for good: every player of the run stops picking, the music stops at
  // once, and `track` starts as music (factor 1) after `after_seconds`, unless the scene is left
  // first. The game over uses it, so its sting rings alone and the battle's tracks do not come
  // back under the game-over view.
  static void SceneMusicBecomes(const engine::ClipPtr& track, float after_seconds);

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("l_AudioClips", &AudioBGMPlayer::l_AudioClips));
    v(engine::Field("Audio_Volume", &AudioBGMPlayer::Audio_Volume));
  }

  // After a track with no length (a missing or empty clip in the list) the next pick waits this
  // long, so a broken entry cannot make a pick every frame.
  static constexpr float kWaitAfterEmptyTrack = 1.0f;

 protected:
  void Start() override;

 private:
  bool picking_ = true;
};

class AudioPlay : public engine::Component {
  ENGINE_COMPONENT(AudioPlay)

 public:
  AudioPlay() = default;

  engine::ClipPtr clip;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("clip", &AudioPlay::clip));
  }

 protected:
  void Start() override;
};

}  // namespace torchfall
