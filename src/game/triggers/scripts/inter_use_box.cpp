/*
 * Adds OpenCount, the first parameter of the script, to the battle's BoxOpenCount on each trigger.
 * InterAwake must run first, since it reads the amount and registers InterStart.
 */
#include "game/triggers/scripts/inter_use_box.h"

#include "game/audio/audio_manager.h"
#include "game/audio/game_sounds.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/script_params.h"
#include "game/triggers/scripts/interaction_support.h"

namespace torchfall {

void InterUseBox::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterUseBox::InterStart);
  OpenCount = ParamInt(SplitParameters(LoadData), 0);
}

// NOLINTNEXTLINE(readability-make-member-function-const): a handler slot takes a non-const method
void InterUseBox::InterStart(InterData* /*data*/) {
  if (BattleHost* battle = CurrentBattleHost()) {
    interaction_support::AddToCount(battle->GetBattleData().BoxOpenCount, OpenCount);
  }
  // Outside the battle check, so the chest is heard even when no battle is there to count it.
  AudioManager::PlaySound(game_sounds::kChestOpen);
}

}  // namespace torchfall
