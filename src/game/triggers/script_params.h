#pragma once
// A script's parameter string: split at every "," (no trimming, no quoting; the full-width
// "，" is an ordinary character) and read by position. Numbers and flags may have spaces around
// them; a piece that does not parse reads as the default.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torchfall {

[[nodiscard]] std::vector<std::string> SplitParameters(std::string_view LoadData);

// The piece at `index` as a decimal integer with an optional sign; `fallback` when it is
// missing or not a number.
[[nodiscard]] std::int32_t ParamInt(const std::vector<std::string>& pieces, std::size_t index,
                                    std::int32_t fallback = 0);
// The piece as a decimal number with "." as the point.
[[nodiscard]] float ParamFloat(const std::vector<std::string>& pieces, std::size_t index, float fallback = 0);
// The piece as "True" or "False" in any letter case.
[[nodiscard]] bool ParamFlag(const std::vector<std::string>& pieces, std::size_t index,
                             bool fallback = false);
// The piece as it stands, spaces included.
[[nodiscard]] std::string ParamText(const std::vector<std::string>& pieces, std::size_t index);

}  // namespace torchfall
