/*
 * Swaps the node for a weapon drop: InterAwake turns each parameter piece into a weight, and
 * InterStart passes the weights to the battle with the current level power.
 */
#include "game/triggers/scripts/inter_drop_weapon.h"

#include "game/nodes/node_ai.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/script_params.h"
#include "game/triggers/scripts/interaction_support.h"

namespace torchfall {

void InterDropWeapon::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterDropWeapon::InterStart);
  const std::vector<std::string> pieces = SplitParameters(LoadData);
  // Emptied first, so that a repeated InterAwake does not append to the old weights and shift the
  // grades.
  DropWeaponQuality.clear();
  DropWeaponQuality.reserve(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    DropWeaponQuality.push_back(ParamFloat(pieces, i));
  }
}

void InterDropWeapon::InterStart(InterData* /*data*/) {
  NodeAi* node = m_NodeAi.Get();
  BattleHost* battle = CurrentBattleHost();
  if (node == nullptr || battle == nullptr) {
    return;
  }
  interaction_support::RemoveNode(node);
  battle->DropObj(node, 1.0f, DropWeaponQuality, battle->GetBattleData().LevelPowerValue);
  interaction_support::LetMapFall();
}

}  // namespace torchfall
