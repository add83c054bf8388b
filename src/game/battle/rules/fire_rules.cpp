#include "game/battle/rules/fire_rules.h"

#include <algorithm>

#include "game/battle/rules/stat_math.h"

namespace torchfall {

float FireChange(FireData& fire, std::int32_t ChangeValue) {
  // Summed wide, so a huge fuel fills the fire instead of wrapping round to empty.
  const std::int64_t power = std::clamp<std::int64_t>(
      static_cast<std::int64_t>(fire.FirePower) + static_cast<std::int64_t>(ChangeValue), 0, 100);
  fire.FirePower = static_cast<std::int32_t>(power);
  const float x = static_cast<float>(fire.FirePower) * 0.1f;
  fire.FireLevel = TruncateToStat(static_cast<double>(x));
  return x;
}

}  // namespace torchfall
