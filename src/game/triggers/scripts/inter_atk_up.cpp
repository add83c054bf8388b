/*
 * Connects the attack gem to the shared gem cycle: waking reads the parameters, a trigger raises
 * the player's attack, and the panel line is filled from the same beat.
 */
#include "game/triggers/scripts/inter_atk_up.h"

#include "game/battle/rules/stat_math.h"
#include "game/nodes/node_ai.h"
#include "game/triggers/scripts/combat_support.h"
#include "game/triggers/scripts/script_param_reader.h"

namespace torchfall {

void InterAtkUp::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterAtkUp::InterStart);
  ReadCatalogueParams<InterAtkUp>(LoadData, AtkRestoreCount, AtkRoundCount, AtkRestoreValue, GemStonePower,
                                  InsEntryStr);
}

GemBeat InterAtkUp::Beat() {
  // The order must match GemBeat's members. Since they are all 32-bit integers, swapping two would
  // still compile and, for instance, spend the period as uses.
  return {CurrentAtkCount, AtkRoundCount, AtkRestoreCount, AtkRestoreValue, GemStonePower, Additional_Value};
}

void InterAtkUp::InterStart(InterData* /*data*/) {
  // The lambda captures nothing, which lets it pass as the plain function pointer GemTrigger
  // takes.
  GemTrigger(m_NodeAi.Get(), Beat(), [](OnAttributeChange& player, std::int32_t amount) {
    player.SetAtk(WrapAdd(player.GetAtk(), amount));
  });
}

std::vector<std::string> InterAtkUp::LineTexts() { return {GemLine(InsEntryStr, Beat())}; }

void InterAtkUp::OnInsEntry(std::vector<OnInsClassEntry>& lines) {
  AddScriptLine(lines, 101, LineTexts().front());
}

EntryAction InterAtkUp::GetAddInsEntryAct() {
  return {std::static_pointer_cast<InterAtkUp>(shared_from_this()), &InterAtkUp::OnInsEntry};
}

}  // namespace torchfall
