#pragma once
// How the HUD writes numbers: whole numbers, rounded half away from zero, the minus sign kept
// (a heal shown as a damage number reads "-5"), and never "-0".

#include <string>

namespace torchfall {

[[nodiscard]] std::string FormatWhole(double value);

}  // namespace torchfall
