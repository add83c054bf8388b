#include "game/triggers/script_params.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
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

}  // namespace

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

std::int32_t ParamInt(const std::vector<std::string>& pieces, std::size_t index, std::int32_t fallback) {
  if (index >= pieces.size()) {
    return fallback;
  }
  std::string_view text = Trimmed(pieces[index]);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  std::int32_t value = 0;
  const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || at != text.data() + text.size()) {
    return fallback;
  }
  return value;
}

float ParamFloat(const std::vector<std::string>& pieces, std::size_t index, float fallback) {
  if (index >= pieces.size()) {
    return fallback;
  }
  std::string_view text = Trimmed(pieces[index]);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  float value = 0;
  const auto [at, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (text.empty() || error != std::errc() || at != text.data() + text.size()) {
    return fallback;
  }
  return value;
}

bool ParamFlag(const std::vector<std::string>& pieces, std::size_t index, bool fallback) {
  if (index >= pieces.size()) {
    return fallback;
  }
  std::string text(Trimmed(pieces[index]));
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (text == "true") {
    return true;
  }
  if (text == "false") {
    return false;
  }
  return fallback;
}

std::string ParamText(const std::vector<std::string>& pieces, std::size_t index) {
  return index < pieces.size() ? pieces[index] : std::string();
}

}  // namespace torchfall
