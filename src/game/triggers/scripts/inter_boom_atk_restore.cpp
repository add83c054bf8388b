/*
 * InterAwake reads the row's parameters and registers InterStart, so it must come before any
 * firing. Firings and the panel line both take their numbers from RangeWithPlayer and Blow, which
 * read the player's record anew each time, so the line follows the player's current powers.
 */
#include "game/triggers/scripts/inter_boom_atk_restore.h"

#include "game/battle/rules/stat_math.h"
#include "game/nodes/node_ai.h"
#include "game/tables/records.h"
#include "game/triggers/scripts/area_strike.h"
#include "game/triggers/scripts/combat_support.h"
#include "game/triggers/scripts/script_param_reader.h"

namespace torchfall {

void InterBoomAtkRestore::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterBoomAtkRestore::InterStart);
  // The argument order is the row's order and must match the catalogue's "iiditt".
  ReadCatalogueParams<InterBoomAtkRestore>(LoadData, AtkRange, AtkValue, AtkValueMult, AtkCount,
                                           BoolEffectLoadPath, InsEntryStr);
}

std::int32_t InterBoomAtkRestore::RangeWithPlayer() const {
  const EnemyData* record = CombatPlayerRecord();
  return WrapAdd(AtkRange, record != nullptr ? record->BoomRangePower : 0);
}

AtkAttributeData InterBoomAtkRestore::Blow() const {
  const EnemyData* record = CombatPlayerRecord();
  // Bomb power joins the multiplier, not the damage: 1.5 + 0.5 with Atk 10 and AtkValue 5 gives
  // 25.
  return PlayerBlow(AtkValueMult + (record != nullptr ? record->BoomPower : 0.0f), AtkValue);
}

void InterBoomAtkRestore::InterStart(InterData* /*data*/) {
  NodeAi* node = m_NodeAi.Get();
  if (node == nullptr) {
    return;
  }
  Current_AtkRange = RangeWithPlayer();
  StrikeAround(*node, Blow(), Current_AtkRange, StrikeShape::Square, BoolEffectLoadPath, m_AllNode,
               l_Particle);
  AtkCount = WrapSub(AtkCount, 1);
  // Tested after the strike, so a row starting at 0 or below still fires once.
  if (AtkCount <= 0) {
    RemoveScriptNode(node);
  }
  // Follows the removal, so a spent bomb has already left its cell when the board falls.
  EndFiring("Audio/爆炸声");
}

std::vector<std::string> InterBoomAtkRestore::LineTexts() {
  Current_AtkRange = RangeWithPlayer();
  return {
      FillPlaceholdersInOrder(InsEntryStr, {std::to_string(Blow().Atk), std::to_string(Current_AtkRange)})};
}

void InterBoomAtkRestore::OnInsEntry(std::vector<OnInsClassEntry>& lines) {
  AddScriptLine(lines, 101, LineTexts().front());
}

EntryAction InterBoomAtkRestore::GetAddInsEntryAct() {
  return {std::static_pointer_cast<InterBoomAtkRestore>(shared_from_this()),
          &InterBoomAtkRestore::OnInsEntry};
}

}  // namespace torchfall
