/*
 * Adds the score of the script's node to the running battle's score when the action registered on
 * waking is run.
 */
#include "game/triggers/scripts/inter_add_score.h"

#include "game/nodes/node_ai.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/scripts/interaction_support.h"

namespace torchfall {

void InterAddScore::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterAddScore::InterStart);
}

void InterAddScore::InterStart(InterData* /*data*/) {
  BattleHost* battle = CurrentBattleHost();
  // The cast gives null for a missing node or one without a score, and then nothing is added.
  const auto* scored = dynamic_cast<const ScoreData*>(m_NodeAi.Get());
  if (battle != nullptr && scored != nullptr) {
    interaction_support::AddToCount(battle->GetBattleData().Score, scored->GetScore());
  }
}

}  // namespace torchfall
