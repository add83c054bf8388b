#pragma once
// Sounds on a node's gestures: the clips named after the fourth parameter, loaded as the
// script is made, and one drawn at random each time a slot whose flag is set runs.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/fields.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterAudioPlayer : public InterScrBase {
 public:
  static constexpr std::string_view kScriptName = "InterAudioPlayer";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  void InterActOne(InterData* data);
  void InterActTwo(InterData* data);
  void InterActThree(InterData* data);

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("Data", &InterAudioPlayer::Data));
    v(engine::Field("AudioLoadPath", &InterAudioPlayer::AudioLoadPath));
    v(engine::Field("PlayerAudioOne", &InterAudioPlayer::PlayerAudioOne));
    v(engine::Field("PlayerAudioTwo", &InterAudioPlayer::PlayerAudioTwo));
    v(engine::Field("PlayerAudioThree", &InterAudioPlayer::PlayerAudioThree));
    v(engine::Field("AudioNames", &InterAudioPlayer::AudioNames));
  }

  std::string AudioLoadPath;
  bool PlayerAudioOne = false;
  bool PlayerAudioTwo = false;
  bool PlayerAudioThree = false;
  std::vector<std::string> AudioNames;
  // The clips of AudioNames that exist, in order; made again from the names, never stored.
  std::vector<engine::ClipPtr> LoadAudio;

 private:
  void PlayOne(bool enabled) const;
};

}  // namespace torchfall
