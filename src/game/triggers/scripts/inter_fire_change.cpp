/*
 * Changes the battle's fire by a fixed amount and uses itself up. InterAwake fills the amount, the
 * use count and the text template; InterStart applies the amount and spends a use, and LineTexts
 * reads the same fields, so the line shows the present count.
 */
#include "game/triggers/scripts/inter_fire_change.h"

#include "game/battle/battle_mgr.h"
#include "game/nodes/node_ai.h"
#include "game/triggers/scripts/combat_support.h"
#include "game/triggers/scripts/script_param_reader.h"

namespace torchfall {

void InterFireChange::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterFireChange::InterStart);
  ReadCatalogueParams<InterFireChange>(LoadData, FireChangeValue, UseCount, InsEntryStr);
}

void InterFireChange::InterStart(InterData* /*data*/) {
  BattleMgr* battle = CombatBattle();
  if (battle != nullptr && battle->FireMgr) {
    battle->FireMgr->FireChange(FireChangeValue);
  }
  // This runs even when there was no fire manager to change. On the last use the node is removed
  // first and the map falls after it.
  if (SpendLastUse(UseCount)) {
    RemoveScriptNode(m_NodeAi.Get());
    LetMapFall();
  }
}

std::vector<std::string> InterFireChange::LineTexts() const {
  return {FillPlaceholdersByName(InsEntryStr,
                                 {{"0", std::to_string(FireChangeValue)}, {"1", std::to_string(UseCount)}})};
}

// NOLINTNEXTLINE(readability-make-member-function-const): a handler, held and compared by identity
void InterFireChange::OnInsEntry(std::vector<OnInsClassEntry>& lines) {
  AddScriptLine(lines, 101, LineTexts().front());
}

EntryAction InterFireChange::GetAddInsEntryAct() {
  return {std::static_pointer_cast<InterFireChange>(shared_from_this()), &InterFireChange::OnInsEntry};
}

}  // namespace torchfall
