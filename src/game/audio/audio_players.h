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
