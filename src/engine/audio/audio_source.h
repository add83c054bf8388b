#pragma once
// A playback source: one clip at a volume, once or looping. It keeps time from the engine
// clock and the clip length, so IsPlaying turns false when the clip would have ended even
// when no sound device exists.

#include <cstdint>
#include <functional>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

// Told of every clip a source starts, music and effects alike, whether or not a device makes a
// sound of it: a scripted run uses it to say what the game sounded like. One listener a run;
// setting null removes it.
using ClipStartListener = std::function<void(const AudioClip& clip)>;
void SetClipStartListener(ClipStartListener listener);

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)

 public:
  AudioSource() = default;
  // A copy has the settings (clip, volume, loop) and is silent.
  ~AudioSource() override;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  [[nodiscard]] const ClipPtr& GetClip() const { return clip_; }
  // Changing the clip stops the one playing.
  void SetClip(ClipPtr clip);
  [[nodiscard]] float GetVolume() const { return volume_; }
  // Clamped to 0..1; applies to the sound playing now.
  void SetVolume(float volume);
  [[nodiscard]] bool GetLoop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  [[nodiscard]] bool GetPlayOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }

  // Plays the clip from its start (restarting it when it plays already). No clip: nothing.
  void Play();
  void Stop();
  [[nodiscard]] bool IsPlaying() const;
  // Seconds into the clip; 0 when not playing.
  [[nodiscard]] float GetTime() const;
  // The clip's length in seconds, 0 without a clip.
  [[nodiscard]] float GetClipLength() const { return clip_ ? clip_->GetLength() : 0.0f; }

  template <class V>
  static void VisitFields(V& v) {
    v(Field("clip", &AudioSource::clip_, &AudioSource::SetClip));
    v(Field("volume", &AudioSource::volume_, &AudioSource::SetVolume));
    v(Field("loop", &AudioSource::loop_));
    v(Field("playOnAwake", &AudioSource::play_on_awake_));
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] double Elapsed() const;
  void StopDevice();

  ClipPtr clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool play_on_awake_ = false;
  bool playing_ = false;
  double started_at_ = 0;
  std::uint64_t playback_ = 0;
};

}  // namespace engine
