#pragma once
// Wraps a string in the rich-text label's tags (bold, italic, size, colour, inline sprite). The
// forms are fixed strings, spaces included: other code and saved texts compare them as they are.
// A kind an overload does not handle gives no string at all, so the caller shows plain text.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace torchfall {

enum class RichEnum { 粗体 = 0, 斜体 = 1, 大小 = 2, 颜色 = 3, 精灵 = 4 };

class RichTextExtension {
 public:
  // 粗体 "<b> s </b>", 斜体 "<i> s </i>", 大小 "<size=D>s </size>", 颜色 "<color=D>s</color>",
  // 精灵 "s<sprite name=D>"; any other kind none.
  static std::optional<std::string> RichText(std::string_view StrData, RichEnum EnumData,
                                             std::string_view Data);
  // "<color=#RRGGBBAA>s</color>" whatever the kind.
  static std::optional<std::string> RichText(std::string_view StrData, RichEnum EnumData,
                                             engine::Color color);
  // 大小 "<size=N>s </size>", 精灵 "s<sprite=N>"; any other kind none.
  static std::optional<std::string> RichText(std::string_view StrData, RichEnum EnumData, int Size);
  // To the debug log (information level).
  static void Log(const std::string& text);

  // The result of the last call, emptied first by every call; main thread only.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the toolkit's one shared result
  static inline std::string str;
};

}  // namespace torchfall
