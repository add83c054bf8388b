/*
 * Adds OpenCount, the first parameter of the script, to the battle's UsepropCount on each trigger.
 * InterAwake reads the amount and registers InterStart; with no current battle a trigger changes
 * nothing.
 */
#include "game/triggers/scripts/inter_use_prop.h"

#include "game/triggers/battle_host.h"
#include "game/triggers/script_params.h"
#include "game/triggers/scripts/interaction_support.h"

namespace torchfall {

void InterUseProp::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterUseProp::InterStart);
  OpenCount = ParamInt(SplitParameters(LoadData), 0);
}

// NOLINTNEXTLINE(readability-make-member-function-const): a handler slot takes a non-const method
void InterUseProp::InterStart(InterData* /*data*/) {
  if (BattleHost* battle = CurrentBattleHost()) {
    interaction_support::AddToCount(battle->GetBattleData().UsepropCount, OpenCount);
  }
}

}  // namespace torchfall
