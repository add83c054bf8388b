/*
 * Fires an arrow prop: each firing strikes along the node's row and column, spends a use and
 * queues the board's fall. The blow is computed afresh both for a firing and for the panel, so the
 * two follow the player's current attack.
 */
#include "game/triggers/scripts/inter_arrow_atk.h"

#include "game/battle/rules/stat_math.h"
#include "game/nodes/node_ai.h"
#include "game/triggers/scripts/area_strike.h"
#include "game/triggers/scripts/combat_support.h"
#include "game/triggers/scripts/script_param_reader.h"

namespace torchfall {

void interArrowAtk::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&interArrowAtk::InterStart);
  ReadCatalogueParams<interArrowAtk>(LoadData, AtkRange, AtkValue, AtkValueMult, AtkCount,
                                     BoolEffectLoadPath);
}

void interArrowAtk::InterStart(InterData* /*data*/) {
  NodeAi* node = m_NodeAi.Get();
  if (node == nullptr) {
    return;
  }
  // Worked out once before the strikes, so all targets get the same blow.
  const AtkAttributeData blow = PlayerBlow(AtkValueMult, AtkValue);
  StrikeAround(*node, blow, AtkRange, StrikeShape::RowAndColumn, BoolEffectLoadPath, m_AllNode, l_Particle);
  AtkCount = WrapSub(AtkCount, 1);
  // A count of 2 lasts two firings; a count already at 0 ends on the first one. The node is
  // removed before EndFiring asks the board to fall.
  if (AtkCount <= 0) {
    RemoveScriptNode(node);
  }
  EndFiring("Audio/射箭音");
}

std::vector<std::string> interArrowAtk::LineTexts() const {
  return {"造成伤害 " + std::to_string(PlayerBlow(AtkValueMult, AtkValue).Atk),
          "范围 " + std::to_string(AtkRange)};
}

// NOLINTNEXTLINE(readability-make-member-function-const): a handler, held and compared by identity
void interArrowAtk::OnInsEntry(std::vector<OnInsClassEntry>& lines) {
  const std::vector<std::string> texts = LineTexts();
  AddUnsizedScriptLine(lines, 101, texts[0]);
  AddUnsizedScriptLine(lines, 102, texts[1]);
}

EntryAction interArrowAtk::GetAddInsEntryAct() {
  // The action shares ownership of the script, which must therefore itself be held by a
  // shared_ptr.
  return {std::static_pointer_cast<interArrowAtk>(shared_from_this()), &interArrowAtk::OnInsEntry};
}

}  // namespace torchfall
