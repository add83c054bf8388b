/*
 * Plays a clip from a loaded list on any of three actions, each with its own on/off flag. Waking
 * reads the path, the flags and the names and loads the clips; the actions then share one list and
 * one way of drawing from it.
 */
#include "game/triggers/scripts/inter_audio_player.h"

#include "engine/assets/asset_database.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/triggers/script_params.h"
#include "game/triggers/scripts/interaction_support.h"

namespace torchfall {

void InterAudioPlayer::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterAudioPlayer::InterActOne);
  AddAct(&InterAudioPlayer::InterActTwo);
  AddAct(&InterAudioPlayer::InterActThree);
  const std::vector<std::string> pieces = SplitParameters(LoadData);
  AudioLoadPath = ParamText(pieces, 0);
  PlayerAudioOne = ParamFlag(pieces, 1);
  PlayerAudioTwo = ParamFlag(pieces, 2);
  PlayerAudioThree = ParamFlag(pieces, 3);
  // Names start at the fifth piece: path, three flags, "a", "b" gives two names. The size check
  // keeps the iterator from going past the end of a shorter list.
  AudioNames.assign(pieces.size() > 4 ? pieces.begin() + 4 : pieces.end(), pieces.end());
  // Emptied first so that waking again does not add the clips twice.
  LoadAudio.clear();
  // Straight from the built-in resources, not through the game's loader.
  for (const std::string& name : AudioNames) {
    // Missing clips are left out, so positions in LoadAudio need not match those in AudioNames.
    if (engine::ClipPtr clip = engine::Resources().Load<engine::AudioClip>(AudioLoadPath + name)) {
      LoadAudio.push_back(std::move(clip));
    } else {
      engine::Log::Warning("声音资源不存在：" + AudioLoadPath + name);
    }
  }
}

void InterAudioPlayer::PlayOne(bool enabled) const {
  if (!enabled || LoadAudio.empty()) {
    return;
  }
  // One clip needs no draw, and the game's random numbers are left for the board.
  const auto drawn =
      LoadAudio.size() == 1
          ? std::size_t{0}
          : static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(LoadAudio.size())));
  interaction_support::PlayClip(LoadAudio[drawn]);
}

void InterAudioPlayer::InterActOne(InterData* /*data*/) { PlayOne(PlayerAudioOne); }
void InterAudioPlayer::InterActTwo(InterData* /*data*/) { PlayOne(PlayerAudioTwo); }
void InterAudioPlayer::InterActThree(InterData* /*data*/) { PlayOne(PlayerAudioThree); }

}  // namespace torchfall
