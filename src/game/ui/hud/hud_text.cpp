#include "game/ui/hud/hud_text.h"

#include <fmt/format.h>

#include <cmath>

namespace torchfall {

std::string FormatWhole(double value) {
  if (!std::isfinite(value)) {
    return fmt::format("{}", value);
  }
  const double rounded = std::round(value);
  // -0.4 rounds to -0: the bar reads 0, not a negative nothing.
  return fmt::format("{:.0f}", rounded == 0 ? 0.0 : rounded);
}

}  // namespace torchfall
