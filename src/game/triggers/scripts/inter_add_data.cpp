#include "game/triggers/scripts/inter_add_data.h"

#include "game/nodes/player.h"
#include "game/triggers/script_params.h"
#include "game/triggers/scripts/interaction_support.h"

namespace torchfall {

void InterAddData::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterAddData::InterStart);
  AddRemoveAct(&InterAddData::InterEnd);
  const std::vector<std::string> pieces = SplitParameters(LoadData);
  GemStonePower = ParamInt(pieces, 0);
  BoomPower = ParamFloat(pieces, 1);
  BoomRangePower = ParamInt(pieces, 2);
  InsEntryStr = ParamText(pieces, 3);
}

void InterAddData::ChangePlayer(int sign) const {
  Player* player = interaction_support::ThePlayer();
  if (player == nullptr || !player->l_Soldierbase) {
    return;
  }
  EnemyData& record = player->l_Soldierbase->m_Data;
  // Held at the ends of the range, so a huge table value cannot wrap the record.
  interaction_support::AddToCount(record.GemStonePower, static_cast<std::int64_t>(sign) * GemStonePower);
  interaction_support::AddToCount(record.BoomRangePower, static_cast<std::int64_t>(sign) * BoomRangePower);
  record.BoomPower += static_cast<float>(sign) * BoomPower;
}

void InterAddData::InterStart(InterData* /*data*/) { ChangePlayer(+1); }

void InterAddData::InterEnd(InterData* /*data*/) { ChangePlayer(-1); }

void InterAddData::OnInsEntry(std::vector<OnInsClassEntry>& lines) {
  m_NodeText = interaction_support::FillTemplate(
      InsEntryStr, {{"0", std::to_string(GemStonePower)},
                    {"1", interaction_support::DecimalText(static_cast<double>(BoomPower) * 100) + "%"},
                    {"2", std::to_string(BoomRangePower)}});
  interaction_support::AddScriptLine(lines, m_NodeText);
}

EntryAction InterAddData::GetAddInsEntryAct() {
  // Made on each call and never kept here: it holds the script, and a script holding its own
  // contributor would never go. Every one made compares equal (same script, same method).
  if (addInsEntryAct_) {
    return addInsEntryAct_;
  }
  return {std::static_pointer_cast<InterAddData>(shared_from_this()), &InterAddData::OnInsEntry};
}

}  // namespace torchfall
