#include "game/triggers/scripts/inter_ins_node.h"

#include "engine/core/random.h"
#include "game/battle/battle_mgr.h"
#include "game/triggers/script_params.h"
#include "game/triggers/scripts/interaction_support.h"

namespace torchfall {

void InterInsNode::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterInsNode::InterStart);
  const std::vector<std::string> pieces = SplitParameters(LoadData);
  Range = ParamFloat(pieces, 0);
  InsNodeID = ParamInt(pieces, 1);
  InsNodeName = ParamText(pieces, 2);
  InsEntryStr = ParamText(pieces, 3);
}

// NOLINTNEXTLINE(readability-make-member-function-const): a handler slot takes a non-const method
void InterInsNode::InterStart(InterData* /*data*/) {
  BattleMgr* battle = interaction_support::Battle();
  if (battle == nullptr || !battle->EnemyMgr) {
    return;
  }
  if (engine::Random::Value() > Range) {
    return;
  }
  // With no free cell the manager makes nothing and says so.
  battle->EnemyMgr->InsEnemyNode(InsNodeID, battle->m_BattleData.LevelPowerValue, true, false, true, true);
}

void InterInsNode::OnInsEntry(std::vector<OnInsClassEntry>& lines) {
  m_NodeText = interaction_support::FillTemplate(
      InsEntryStr,
      {{"0", interaction_support::DecimalText(static_cast<double>(Range) * 100) + "%"}, {"1", InsNodeName}});
  interaction_support::AddScriptLine(lines, m_NodeText);
}

EntryAction InterInsNode::GetAddInsEntryAct() {
  // Made on each call and never kept here: it holds the script, and a script holding its own
  // contributor would never go. Every one made compares equal (same script, same method).
  if (addInsEntryAct_) {
    return addInsEntryAct_;
  }
  return {std::static_pointer_cast<InterInsNode>(shared_from_this()), &InterInsNode::OnInsEntry};
}

}  // namespace torchfall
