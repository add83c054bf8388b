#pragma once
// The beat the three gems share (InterAtkUp, InterDefUp, InterHpUp): every `period`-th trigger
// the gem gives the player its amount, which grows with the player's gem power at that moment,
// and after its last use it leaves the board.

#include <cstdint>
#include <string>
#include <vector>

#include "game/triggers/capabilities.h"

namespace torchfall {

class NodeAi;

// `base` + the player's gem power x `factor` (the gem's own GemStonePower).
[[nodiscard]] std::int32_t GemAmount(std::int32_t base, std::int32_t factor);

// The fields of one gem, named as that gem names them.
struct GemBeat {
  std::int32_t& counter;     // triggers counted since the last gain
  std::int32_t period;       // triggers between gains
  std::int32_t& uses;        // gains left
  std::int32_t base;         // the amount before the player's gem power
  std::int32_t factor;       // the gem's share of the player's gem power
  std::int32_t& additional;  // the amount of the last gain
};

// One trigger. On the beat: the counter restarts, the amount is worked out and handed to
// `give` with the player, a use is spent (the last one takes the gem off the board and lets the
// board fall) and the gem's sound plays. True on the beat.
bool GemTrigger(NodeAi* node, const GemBeat& beat,
                void (*give)(OnAttributeChange& player, std::int32_t amount));

// The gem's line: "0" the amount at the player's current gem power, "1" the uses left, "2" the
// period; `additional` takes the amount.
[[nodiscard]] std::string GemLine(const std::string& InsEntryStr, const GemBeat& beat);

}  // namespace torchfall
