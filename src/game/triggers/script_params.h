#pragma once
// A script's parameter string: split at every "," (no trimming, no quoting; the full-width
// "，" is an ordinary character) and read by position. Numbers and flags may have spaces around
// them; a piece that does not parse reads as the default. The checks of a table row read the
// pieces with the same functions, so what they accept is exactly what a script gets.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/triggers/script_registry_catalogue.h"

namespace torchfall {

[[nodiscard]] std::vector<std::string> SplitParameters(std::string_view LoadData);

// One piece as a decimal integer with an optional sign ("-3", "+12"); none when it is not one
// or a 32-bit integer cannot hold it.
[[nodiscard]] std::optional<std::int32_t> ReadParamInt(std::string_view piece);
// One piece as a finite decimal number with "." as the point ("0.25", "-3", ".5"); no exponent,
// no infinity, no NaN.
[[nodiscard]] std::optional<float> ReadParamFloat(std::string_view piece);
// One piece as "True" or "False" in any letter case.
[[nodiscard]] std::optional<bool> ReadParamFlag(std::string_view piece);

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

// A parameter a script would read as its default: missing, or not of its type.
struct ParameterFault {
  std::size_t index = 0;  // of the piece, from 0
  bool missing = false;   // the string ends before it
  std::string piece;      // as written; empty when missing
  std::string problem;    // "is missing", "is not an integer", ...
};

// Every parameter of `LoadData` that `script` reads and that would not parse, in order. A
// missing parameter ends the list: the ones after it are missing too.
[[nodiscard]] std::vector<ParameterFault> CheckParameters(const ScriptSignature& script,
                                                          std::string_view LoadData);

}  // namespace torchfall
