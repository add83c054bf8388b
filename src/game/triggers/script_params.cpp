/*
 * Cuts a parameter string at its commas and reads single pieces as integers, decimals, flags or
 * text. The Param functions turn a failed read into the caller's fallback, while CheckParameters
 * runs the same readers against a script's signature and reports the failures instead. Numbers go
 * through from_chars, which skips no leading spaces and may stop early, so pieces are trimmed
 * first and must be consumed to the end.
 */
#include "game/triggers/script_params.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace torchfall {

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && space(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// The number's text without its spaces and a leading "+", which from_chars does not take. A
// sign after the "+" ("+-3") is no number.
std::optional<std::string_view> NumberText(std::string_view piece) {
  std::string_view text = Trimmed(piece);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') {
      return std::nullopt;
    }
  }
  if (text.empty()) {
    return std::nullopt;
  }
  return text;
}

// Serves only to choose the wording of a fault. from_chars reads past all matching digits even on
// overflow, so "2147483648" counts as too large, while "2147483648x" stops before the x and is
// reported as not an integer.
bool IsIntegerTooLarge(std::string_view piece) {
  const auto text = NumberText(piece);
  if (!text) {
    return false;
  }
  std::int32_t ignored = 0;
  const auto [at, error] = std::from_chars(text->data(), text->data() + text->size(), ignored);
  return error == std::errc::result_out_of_range && at == text->data() + text->size();
}

const char* TypeText(char letter) {
  switch (letter) {
    case 'i':
      return "is not an integer";
    case 'd':
      return "is not a decimal number";
    case 'f':
      return "is not True or False";
    default:
      return "";
  }
}

bool Reads(char letter, std::string_view piece) {
  switch (letter) {
    case 'i':
      return ReadParamInt(piece).has_value();
    case 'd':
      return ReadParamFloat(piece).has_value();
    case 'f':
      return ReadParamFlag(piece).has_value();
    default:
      return true;  // a text is whatever is there
  }
}

}  // namespace

// Gives one piece more than there are commas, so the list is never empty: "" yields one empty
// piece, and "5," yields "5" and an empty one.
std::vector<std::string> SplitParameters(std::string_view LoadData) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = LoadData.find(',', start);
    if (comma == std::string_view::npos) {
      pieces.emplace_back(LoadData.substr(start));
      return pieces;
    }
    pieces.emplace_back(LoadData.substr(start, comma - start));
    start = comma + 1;
  }
}

std::optional<std::int32_t> ReadParamInt(std::string_view piece) {
  const auto text = NumberText(piece);
  if (!text) {
    return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [at, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // A partial read is refused: "1.5" stops at the point and "12a" at the letter.
  if (error != std::errc() || at != text->data() + text->size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<float> ReadParamFloat(std::string_view piece) {
  const auto text = NumberText(piece);
  if (!text) {
    return std::nullopt;
  }
  float value = 0;
  // The fixed format leaves an exponent unread, so "1e5" stops at the e and fails the end check
  // below.
  const auto [at, error] =
      std::from_chars(text->data(), text->data() + text->size(), value, std::chars_format::fixed);
  // from_chars takes "inf" and "nan" in every format; a script multiplying by one would spread
  // it through every stat it touches.
  if (error != std::errc() || at != text->data() + text->size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<bool> ReadParamFlag(std::string_view piece) {
  std::string text(Trimmed(piece));
  // tolower is undefined for negative values other than EOF, which a plain char can hold for
  // non-ASCII bytes, hence the unsigned char.
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (text == "true") {
    return true;
  }
  if (text == "false") {
    return false;
  }
  return std::nullopt;
}

std::int32_t ParamInt(const std::vector<std::string>& pieces, std::size_t index, std::int32_t fallback) {
  return index < pieces.size() ? ReadParamInt(pieces[index]).value_or(fallback) : fallback;
}

float ParamFloat(const std::vector<std::string>& pieces, std::size_t index, float fallback) {
  return index < pieces.size() ? ReadParamFloat(pieces[index]).value_or(fallback) : fallback;
}

bool ParamFlag(const std::vector<std::string>& pieces, std::size_t index, bool fallback) {
  return index < pieces.size() ? ReadParamFlag(pieces[index]).value_or(fallback) : fallback;
}

std::string ParamText(const std::vector<std::string>& pieces, std::size_t index) {
  return index < pieces.size() ? pieces[index] : std::string();
}

// For params "idit" and the string "3,x", the 3 passes, the x is reported as not a decimal number,
// and position 2 is reported missing, which ends the list with two faults. Surplus pieces are
// ignored when rest is '\0'.
std::vector<ParameterFault> CheckParameters(const ScriptSignature& script, std::string_view LoadData) {
  const std::vector<std::string> pieces = SplitParameters(LoadData);
  std::vector<ParameterFault> faults;
  for (std::size_t p = 0; p < script.params.size(); ++p) {
    if (p >= pieces.size()) {
      faults.push_back({p, true, {}, "is missing"});
      return faults;
    }
    if (!Reads(script.params[p], pieces[p])) {
      const bool too_large = script.params[p] == 'i' && IsIntegerTooLarge(pieces[p]);
      faults.push_back({p, false, pieces[p],
                        too_large ? "is out of range (an integer from -2147483648 to 2147483647)"
                                  : TypeText(script.params[p])});
    }
  }
  // Only decimals need a look, because a rest of texts accepts whatever is there.
  if (script.rest == 'd') {
    for (std::size_t p = script.params.size(); p < pieces.size(); ++p) {
      if (!Reads('d', pieces[p])) {
        faults.push_back({p, false, pieces[p], TypeText('d')});
      }
    }
  }
  return faults;
}

}  // namespace torchfall
