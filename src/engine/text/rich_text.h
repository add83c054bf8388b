#pragma once
// Rich-text markup: <b>, <i>, <size=N> (also N% and +N/-N), <color=#RRGGBBAA> (#RGB,
// #RRGGBB, #RRGGBBAA) or <color=name>, <sprite=N>, <sprite name=x>, each closed by its
// </tag> (sprites need none). A tag that is not understood stays in the text as written, so
// a typo shows up on screen instead of silently eating characters.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/font.h"

namespace engine {

struct TextElement {
  char32_t code = 0;        // the character; 0 for an inline sprite
  int sprite_index = -1;    // <sprite=N>
  std::string sprite_name;  // <sprite name=x>
  FontStyle style;
  Color color;
  bool color_from_tag = false;  // false: the text's own colour applies
  [[nodiscard]] bool IsSprite() const { return code == 0; }
};

// The characters and sprites of `text` with their styles. With `rich` false every character
// is plain. `base_size` and `base_color` apply where no tag says otherwise; a colour tag's
// alpha is multiplied by the base alpha so fading a label fades its coloured words too.
std::vector<TextElement> ParseRichText(std::string_view text, bool rich, float base_size, Color base_color);

// A named or #hex colour as colour tags accept it.
std::optional<Color> ParseTagColor(std::string_view value);

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
