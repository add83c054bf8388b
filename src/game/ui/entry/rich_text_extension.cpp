/*
 * Builds tagged strings in three overloads, which share `str` as a copy of the latest result. Each
 * overload empties `str`, formats the text for its kind and passes it through Keep, which stores
 * the copy and returns the string. A kind without a format returns nullopt past Keep, so `str`
 * stays empty.
 */
#include "game/ui/entry/rich_text_extension.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace torchfall {

namespace {

std::optional<std::string> Keep(std::optional<std::string> result) {
  RichTextExtension::str = result.value_or(std::string());
  return result;
}

int Channel(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::optional<std::string> RichTextExtension::RichText(std::string_view StrData, RichEnum EnumData,
                                                       std::string_view Data) {
  str.clear();
  switch (EnumData) {
    case RichEnum::粗体:
      return Keep(fmt::format("<b> {} </b>", StrData));
    case RichEnum::斜体:
      return Keep(fmt::format("<i> {} </i>", StrData));
    case RichEnum::大小:
      return Keep(fmt::format("<size={}>{} </size>", Data, StrData));
    case RichEnum::颜色:
      return Keep(fmt::format("<color={}>{}</color>", Data, StrData));
    case RichEnum::精灵:
      return Keep(fmt::format("{}<sprite name={}>", StrData, Data));
  }
  // Reached only by a value outside the named kinds, since each of those returns from the switch.
  return std::nullopt;
}

std::optional<std::string> RichTextExtension::RichText(std::string_view StrData, RichEnum /*EnumData*/,
                                                       engine::Color color) {
  str.clear();
  return Keep(fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>", Channel(color.r), Channel(color.g),
                          Channel(color.b), Channel(color.a), StrData));
}

std::optional<std::string> RichTextExtension::RichText(std::string_view StrData, RichEnum EnumData,
                                                       int Size) {
  str.clear();
  switch (EnumData) {
    case RichEnum::大小:
      return Keep(fmt::format("<size={}>{} </size>", Size, StrData));
    case RichEnum::精灵:
      return Keep(fmt::format("{}<sprite={}>", StrData, Size));
    default:
      return std::nullopt;
  }
}

void RichTextExtension::Log(const std::string& text) { engine::Log::Info(text); }

}  // namespace torchfall
