/*
 * Raises the player's maximum and current health together, on a rhythm shared with other code
 * through GemBeat. InterAwake fills the fields, Beat packs them, and both GemTrigger and GemLine
 * work from that pack, so effect and text use the same numbers.
 */
#include "game/triggers/scripts/inter_hp_up.h"

#include "game/battle/rules/stat_math.h"
#include "game/nodes/node_ai.h"
#include "game/triggers/scripts/combat_support.h"
#include "game/triggers/scripts/script_param_reader.h"

namespace torchfall {

void InterHpUp::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterHpUp::InterStart);
  ReadCatalogueParams<InterHpUp>(LoadData, HpRestoreCount, HpRoundCount, HpRestoreValue, GemStonePower,
                                 InsEntryStr);
}

// The values are matched by position and all are 32-bit integers, so two swapped by mistake would
// still compile.
GemBeat InterHpUp::Beat() {
  return {CurrentHpCount, HpRoundCount, HpRestoreCount, HpRestoreValue, GemStonePower, Additional_Value};
}

void InterHpUp::InterStart(InterData* /*data*/) {
  GemTrigger(m_NodeAi.Get(), Beat(), [](OnAttributeChange& player, std::int32_t amount) {
    // The maximum goes up first because the player's setter stops health at it: at 50 of 50, a
    // gain of 5 would otherwise be lost.
    player.SetHpMax(WrapAdd(player.GetHpMax(), amount));
    player.SetCurHP(WrapAdd(player.GetCurHP(), amount));
  });
}

std::vector<std::string> InterHpUp::LineTexts() { return {GemLine(InsEntryStr, Beat())}; }

void InterHpUp::OnInsEntry(std::vector<OnInsClassEntry>& lines) {
  AddScriptLine(lines, 101, LineTexts().front());
}

EntryAction InterHpUp::GetAddInsEntryAct() {
  return {std::static_pointer_cast<InterHpUp>(shared_from_this()), &InterHpUp::OnInsEntry};
}

}  // namespace torchfall
