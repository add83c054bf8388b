/*
 * Ties the shared gem helpers to the player's defence: the trigger and the description line hand
 * the same Beat to GemTrigger and GemLine.
 */
#include "game/triggers/scripts/inter_def_up.h"

#include "game/battle/rules/stat_math.h"
#include "game/nodes/node_ai.h"
#include "game/triggers/scripts/combat_support.h"
#include "game/triggers/scripts/script_param_reader.h"

namespace torchfall {

void InterDefUp::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterDefUp::InterStart);
  ReadCatalogueParams<InterDefUp>(LoadData, DefRestoreCount, DefRoundCount, DefRestoreValue, GemStonePower,
                                  InsEntryStr);
}

// The values are matched by position and all have the same integer type, so two swapped by mistake
// would still compile.
GemBeat InterDefUp::Beat() {
  return {CurrentDefCount, DefRoundCount, DefRestoreCount, DefRestoreValue, GemStonePower, Additional_Value};
}

void InterDefUp::InterStart(InterData* /*data*/) {
  // The callback adds to the defence the player has at that moment, so successive gains pile up.
  GemTrigger(m_NodeAi.Get(), Beat(), [](OnAttributeChange& player, std::int32_t amount) {
    player.SetDef(WrapAdd(player.GetDef(), amount));
  });
}

std::vector<std::string> InterDefUp::LineTexts() { return {GemLine(InsEntryStr, Beat())}; }

void InterDefUp::OnInsEntry(std::vector<OnInsClassEntry>& lines) {
  AddScriptLine(lines, 101, LineTexts().front());
}

EntryAction InterDefUp::GetAddInsEntryAct() {
  return {std::static_pointer_cast<InterDefUp>(shared_from_this()), &InterDefUp::OnInsEntry};
}

}  // namespace torchfall
