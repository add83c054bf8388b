/*
 * Lowers the defence of the enemy manager's nodes by a share of what each has at that moment.
 * InterAwake reads the share and the text template from the load string and registers InterStart,
 * which walks the node list on each run. The same two fields fill the info line that
 * GetAddInsEntryAct offers as a bound handler.
 */
#include "game/triggers/scripts/inter_enemy_def_down.h"

#include "engine/scene/game_object.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/rules/stat_math.h"
#include "game/nodes/node_ai.h"
#include "game/triggers/scripts/combat_support.h"
#include "game/triggers/scripts/script_param_reader.h"

namespace torchfall {

void InterEnemyDefDown::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterEnemyDefDown::InterStart);
  ReadCatalogueParams<InterEnemyDefDown>(LoadData, EnemyDefDownMult, InsEntryStr);
}

// NOLINTNEXTLINE(readability-make-member-function-const): a handler, held and compared by identity
void InterEnemyDefDown::InterStart(InterData* /*data*/) {
  BattleMgr* battle = CombatBattle();
  if (battle == nullptr || !battle->EnemyMgr) {
    return;
  }
  for (engine::GameObject* object : battle->EnemyMgr->m_Nodes()) {
    // A dynamic_cast of a null pointer gives null, so the one check below covers an empty slot and
    // a node without attributes alike.
    auto* node =
        dynamic_cast<OnAttributeChange*>(object != nullptr ? object->GetComponent<NodeAi>() : nullptr);
    if (node == nullptr) {
      continue;
    }
    const std::int32_t def = node->GetDef();
    // The cut comes off the current value, so runs compound: at 0.25, 100 becomes 75, then 18.75
    // is truncated to 18 and 57 remain.
    node->SetDef(
        WrapSub(def, TruncateToStat(static_cast<double>(EnemyDefDownMult * static_cast<float>(def)))));
  }
}

std::vector<std::string> InterEnemyDefDown::LineTexts() const {
  return {FillPlaceholdersByName(InsEntryStr, {{"0", DecimalText(EnemyDefDownMult * 100.0f) + "%"}})};
}

// NOLINTNEXTLINE(readability-make-member-function-const): a handler, held and compared by identity
void InterEnemyDefDown::OnInsEntry(std::vector<OnInsClassEntry>& lines) {
  AddScriptLine(lines, 101, LineTexts().front());
}

EntryAction InterEnemyDefDown::GetAddInsEntryAct() {
  return {std::static_pointer_cast<InterEnemyDefDown>(shared_from_this()), &InterEnemyDefDown::OnInsEntry};
}

}  // namespace torchfall
