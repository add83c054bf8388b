/*
 * Heals the player from a script on a board node, spending one use per trigger. InterAwake fills
 * the fields from the parameter text and registers InterStart as the handler. Heal works out the
 * amount for both InterStart and LineTexts, so the line shown and the life restored follow one
 * formula. The entry line is rebuilt on request from the uses left at that moment.
 */
#include "game/triggers/scripts/inter_hp_restore.h"

#include <algorithm>

#include "game/audio/audio_manager.h"
#include "game/audio/game_sounds.h"
#include "game/battle/rules/stat_math.h"
#include "game/nodes/node_ai.h"
#include "game/nodes/player.h"
#include "game/triggers/scripts/combat_support.h"
#include "game/triggers/scripts/script_param_reader.h"

namespace torchfall {

void InterHpRestore::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterHpRestore::InterStart);
  ReadCatalogueParams<InterHpRestore>(LoadData, HprestoreCount, HpRestoreValueMult, HpRestoreValue,
                                      InsEntryStr);
}

std::int32_t InterHpRestore::Heal() const {
  const Player* player = CombatPlayer();
  const float most = player != nullptr ? static_cast<float>(player->GetHpMax()) : 0.0f;
  // With HpRestoreValue 10, HpRestoreValueMult 0.25 and a maximum of 90, the share 22.5 is cut to
  // 22 and the heal is 32. Without a player the share is 0 and only the flat value remains.
  return WrapAdd(HpRestoreValue, TruncateToStat(static_cast<double>(HpRestoreValueMult * most)));
}

void InterHpRestore::InterStart(InterData* /*data*/) {
  if (Player* player = CombatPlayer()) {
    OnAttributeChange& m_AttributeChange = *player;
    // The player's setter stops at HpMax.
    m_AttributeChange.SetCurHP(WrapAdd(m_AttributeChange.GetCurHP(), Heal()));
    // Life restored by a node that also scores is a pickup (the coin bag), not a drink.
    const NodeAi* node = m_NodeAi.Get();
    const bool pickup = node != nullptr && std::ranges::find(node->InterfaceAction, "InterAddScore") !=
                                               node->InterfaceAction.end();
    AudioManager::PlaySound(pickup ? game_sounds::kCoins : game_sounds::kPotionDrink);
  }
  // Stands outside the player check, so a trigger with no player still spends a use. The node goes
  // before the board falls, and after its InterfaceAction has been read for the sound.
  if (SpendLastUse(HprestoreCount)) {
    RemoveScriptNode(m_NodeAi.Get());
    LetMapFall();
  }
}

std::vector<std::string> InterHpRestore::LineTexts() const {
  return {FillPlaceholdersInOrder(InsEntryStr, {std::to_string(Heal()), std::to_string(HprestoreCount)})};
}

// NOLINTNEXTLINE(readability-make-member-function-const): a handler, held and compared by identity
void InterHpRestore::OnInsEntry(std::vector<OnInsClassEntry>& lines) {
  AddScriptLine(lines, 101, LineTexts().front());
}

EntryAction InterHpRestore::GetAddInsEntryAct() {
  return {std::static_pointer_cast<InterHpRestore>(shared_from_this()), &InterHpRestore::OnInsEntry};
}

}  // namespace torchfall
