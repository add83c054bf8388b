/*
 * Runs the shared gem cycle of counting, paying out and spending a use, and fills the gem's panel
 * line. The state stays in the gem: GemBeat carries references, so writes through a const beat
 * change the gem's own fields.
 */
#include "game/triggers/scripts/gem_rhythm.h"

#include "game/battle/rules/stat_math.h"
#include "game/nodes/node_ai.h"
#include "game/nodes/player.h"
#include "game/tables/records.h"
#include "game/triggers/scripts/combat_support.h"

namespace torchfall {

std::int32_t GemAmount(std::int32_t base, std::int32_t factor) {
  // Without a record the gem power is 0 and the base is left. Base 5, factor 2 and gem power 3
  // give 5 + 3 x 2 = 11.
  const EnemyData* record = CombatPlayerRecord();
  return WrapAdd(base, WrapMul(record != nullptr ? record->GemStonePower : 0, factor));
}

bool GemTrigger(NodeAi* node, const GemBeat& beat,
                void (*give)(OnAttributeChange& player, std::int32_t amount)) {
  beat.counter = WrapAdd(beat.counter, 1);
  // With a period of 3, two triggers return here and the third pays out; a period of 1 or less
  // pays on every trigger.
  if (beat.counter < beat.period) {
    return false;
  }
  beat.counter = 0;
  beat.additional = GemAmount(beat.base, beat.factor);
  if (Player* player = CombatPlayer()) {
    give(*player, beat.additional);
  }
  // A use is spent even when there was no player to receive the amount.
  if (SpendLastUse(beat.uses)) {
    RemoveScriptNode(node);
    LetMapFall();
  }
  PlayScriptSound("Audio/宝石三");
  return true;
}

std::string GemLine(const std::string& InsEntryStr, const GemBeat& beat) {
  beat.additional = GemAmount(beat.base, beat.factor);
  return FillPlaceholdersByName(InsEntryStr, {{"0", std::to_string(beat.additional)},
                                              {"1", std::to_string(beat.uses)},
                                              {"2", std::to_string(beat.period)}});
}

}  // namespace torchfall
