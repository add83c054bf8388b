/*
 * Plays a clip against the engine clock, with a device playback alongside when there is one. Play
 * notes the start time; whether the source is playing, and how far in, is then worked out from
 * that time, the loop flag and the clip length, without asking the device. A playback id of 0
 * means there is no device sound to stop or adjust.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_device.h"
#include "engine/core/run_state.h"
#include "engine/scene/world.h"

namespace engine {

namespace {
struct StartListener {
  ClipStartListener listener;
};

double Now() {
  World* world = World::Current();
  return world ? world->GetClock().time : 0.0;
}
}  // namespace

void SetClipStartListener(ClipStartListener listener) {
  RunState::Local<StartListener>().listener = std::move(listener);
}

AudioSource::~AudioSource() { StopDevice(); }

void AudioSource::SetClip(ClipPtr clip) {
  if (clip == clip_) {
    return;
  }
  // Stopped before the swap, so the old start time is not measured against the new clip's length.
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  // std::clamp would let NaN through, so it becomes 0 first.
  volume_ = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
  if (playback_ != 0) {
    if (AudioDevice* device = CurrentAudioDevice()) {
      device->SetVolume(playback_, volume_);
    }
  }
}

void AudioSource::Play() {
  // The old playback must end here, because its id is overwritten below.
  StopDevice();
  if (!clip_) {
    playing_ = false;
    return;
  }
  playing_ = true;
  started_at_ = Now();
  if (const StartListener* told = RunState::Current().Find<StartListener>();
      told != nullptr && told->listener) {
    // A copy: the listener may replace itself.
    const ClipStartListener listener = told->listener;
    listener(*clip_);
  }
  if (AudioDevice* device = CurrentAudioDevice(); device != nullptr && clip_->DeviceData()) {
    playback_ = device->Play(clip_->DeviceData(), volume_, loop_);
  }
}

void AudioSource::Stop() {
  playing_ = false;
  StopDevice();
}

void AudioSource::StopDevice() {
  if (playback_ != 0) {
    if (AudioDevice* device = CurrentAudioDevice()) {
      device->Stop(playback_);
    }
    // Cleared so that a later stop, such as the destructor's after OnDestroy, does nothing.
    playback_ = 0;
  }
}

double AudioSource::Elapsed() const { return std::max(0.0, Now() - started_at_); }

bool AudioSource::IsPlaying() const {
  if (!playing_ || !clip_) {
    return false;
  }
  // A loop does not run out, but one of zero length counts as not playing, which also keeps a zero
  // divisor out of GetTime.
  return loop_ ? clip_->GetLength() > 0 : Elapsed() < clip_->GetLength();
}

float AudioSource::GetTime() const {
  if (!IsPlaying()) {
    return 0;
  }
  const double elapsed = Elapsed();
  // Five seconds into a looping 2-second clip gives 1.
  return static_cast<float>(loop_ ? std::fmod(elapsed, static_cast<double>(clip_->GetLength())) : elapsed);
}

void AudioSource::OnEnable() {
  if (play_on_awake_ && clip_) {
    Play();
  }
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
