#pragma once
// The fire power: what one change does to the counter and to the lit rows.

#include <cstdint>

#include "game/battle/rules/battle_data.h"

namespace torchfall {

// FirePower += ChangeValue, kept within 0 to 100; FireLevel = FirePower x 0.1 truncated.
// Returns FirePower x 0.1, the size of the board's light (0.0 to 10.0).
float FireChange(FireData& fire, std::int32_t ChangeValue);

}  // namespace torchfall
