/*
 * Turns marked-up UTF-8 text into a flat list of characters and inline sprites, each carrying its
 * resolved style and colour. ParseRichText walks the string from left to right and keeps the open
 * tags in a Stacks object. Its lambdas share that state: one changes it for a tag, another stamps
 * its current values on new elements. Literal runs pass through DecodeUtf8 and colour values
 * through ParseTagColor. A tag that is refused leaves the stacks untouched.
 */
#include "engine/text/rich_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

// The lead byte tells how many continuation bytes follow, and each of those adds six bits: E4 BD
// A0 builds up as 0x4, 0x13D, 0x4F60.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t code = 0;
    if (byte < 0x80) {
      code = byte;
    } else if ((byte & 0xE0) == 0xC0) {
      extra = 1;
      code = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
      extra = 2;
      code = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
      extra = 3;
      code = byte & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the reads below inside the string. A sequence cut off by the end yields one U+FFFD and
    // decoding stops.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
      out.push_back(0xFFFD);
      break;
    }
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so the bytes after it are examined again and an ASCII
      // letter that broke the sequence survives.
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return std::nullopt;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return out;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// The tags open at the current point of the text. Sizes and colours are stacks because a closing
// tag must bring back the enclosing value; bold and italic need only a nesting depth.
struct Stacks {
  std::vector<float> sizes;
  std::vector<Color> colors;
  int bold = 0;
  int italic = 0;
};

}  // namespace

std::optional<Color> ParseTagColor(std::string_view value) {
  value = Unquote(value);
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    std::vector<int> digits;
    for (char c : hex) {
      auto d = HexDigit(c);
      if (!d) {
        return std::nullopt;
      }
      digits.push_back(*d);
    }
    // Two digits form one byte, so "80" gives 128/255. A lone digit is multiplied by 17, which
    // repeats it: "8" means 0x88 and "F" reaches the full 255.
    auto pair = [&](std::size_t at) { return static_cast<float>(digits[at] * 16 + digits[at + 1]) / 255.0f; };
    auto single = [&](std::size_t at) { return static_cast<float>(digits[at] * 17) / 255.0f; };
    switch (digits.size()) {
      case 3:
        return Color{single(0), single(1), single(2), 1};
      case 4:
        return Color{single(0), single(1), single(2), single(3)};
      case 6:
        return Color{pair(0), pair(2), pair(4), 1};
      case 8:
        return Color{pair(0), pair(2), pair(4), pair(6)};
      default:
        return std::nullopt;
    }
  }
  static const std::pair<const char*, Color> kNames[] = {
      {"black", {0, 0, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"green", {0, 1, 0, 1}},
      {"orange", {1, 0.5f, 0, 1}},
      {"purple", {0.63f, 0.13f, 0.94f, 1}},
      {"red", {1, 0, 0, 1}},
      {"white", {1, 1, 1, 1}},
      {"yellow", {1, 1, 0, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
  };
  const std::string name = Lower(value);
  for (const auto& [n, c] : kNames) {
    if (name == n) {
      return c;
    }
  }
  return std::nullopt;
}

std::vector<TextElement> ParseRichText(std::string_view text, bool rich, float base_size, Color base_color) {
  std::vector<TextElement> out;
  Stacks stacks;
  auto current = [&](char32_t code) {
    TextElement e;
    e.code = code;
    const float size = stacks.sizes.empty() ? base_size : stacks.sizes.back();
    // Rounded to whole pixels and kept at 1 or more, even if the caller passes a base size of 0.
    e.style.pixel_size = std::max(1, static_cast<int>(std::lround(size)));
    e.style.bold = stacks.bold > 0;
    e.style.italic = stacks.italic > 0;
    if (stacks.colors.empty()) {
      e.color = base_color;
    } else {
      e.color = stacks.colors.back();
      e.color.a *= base_color.a;
      e.color_from_tag = true;
    }
    return e;
  };
  auto emit_literal = [&](std::string_view s) {
    for (char32_t c : DecodeUtf8(s)) {
      out.push_back(current(c));
    }
  };
  // Handles one tag body (between < and >); false when it is not a tag we know.
  auto apply = [&](std::string_view body) -> bool {
    const bool closing = !body.empty() && body.front() == '/';
    if (closing) {
      const std::string name = Lower(body.substr(1));
      if (name == "b") {
        // A stray closing tag is accepted and swallowed. The depth stops at 0, since at -1 the
        // next <b> would only bring it back to 0 and its text would not be bold.
        stacks.bold = std::max(0, stacks.bold - 1);
      } else if (name == "i") {
        stacks.italic = std::max(0, stacks.italic - 1);
      } else if (name == "size") {
        if (!stacks.sizes.empty()) {
          stacks.sizes.pop_back();
        }
      } else if (name == "color") {
        if (!stacks.colors.empty()) {
          stacks.colors.pop_back();
        }
      } else {
        return false;
      }
      return true;
    }
    const std::string lower = Lower(body);
    if (lower == "b") {
      ++stacks.bold;
      return true;
    }
    if (lower == "i") {
      ++stacks.italic;
      return true;
    }
    const auto eq = body.find('=');
    // npos is the largest value, so min picks whichever of '=' and the space comes first, or the
    // whole body when there is neither: "sprite name=x" gives "sprite".
    const std::string key = Lower(body.substr(0, std::min(eq, body.find(' '))));
    if (key == "sprite") {
      TextElement e = current(0);
      if (eq != std::string_view::npos && body.substr(0, eq) == "sprite") {
        std::string_view v = Unquote(body.substr(eq + 1));
        int index = -1;
        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), index);
        // The number must use up the whole value, so "3x" is refused just like "-1".
        if (ec != std::errc() || ptr != v.data() + v.size() || index < 0) {
          return false;
        }
        e.sprite_index = index;
      } else {
        const auto name_at = lower.find("name=");
        if (name_at == std::string::npos) {
          return false;
        }
        // Lower keeps the length, so a position found in `lower` also fits `body`, from which the
        // name is taken with its letter case intact.
        e.sprite_name = std::string(Unquote(body.substr(name_at + 5)));
        if (e.sprite_name.empty()) {
          return false;
        }
      }
      out.push_back(std::move(e));
      return true;
    }
    if (eq == std::string_view::npos) {
      return false;
    }
    const std::string_view value = Unquote(body.substr(eq + 1));
    if (key == "size") {
      if (value.empty()) {
        return false;
      }
      const float current_size = stacks.sizes.empty() ? base_size : stacks.sizes.back();
      std::string_view number = value;
      const bool percent = number.back() == '%';
      if (percent) {
        number.remove_suffix(1);
      }
      const bool relative = !number.empty() && (number.front() == '+' || number.front() == '-');
      std::string_view digits = number;
      // from_chars reads a leading minus but not a plus, so the plus is removed once `relative`
      // has been noted.
      if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
      }
      float parsed = 0;
      auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
      if (ec != std::errc() || ptr != digits.data() + digits.size()) {
        return false;
      }
      // A percent sign wins over a leading sign. Inside size 20, "150%" gives 30, "+4" gives 24,
      // "-4" gives 16 and "12" gives 12. The enclosing size is the starting point, so nested
      // relative tags add up.
      float size = percent ? current_size * parsed / 100.0f : (relative ? current_size + parsed : parsed);
      stacks.sizes.push_back(std::max(1.0f, size));
      return true;
    }
    if (key == "color") {
      auto color = ParseTagColor(value);
      if (!color) {
        return false;
      }
      stacks.colors.push_back(*color);
      return true;
    }
    return false;
  };

  std::size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      const auto close = text.find('>', i + 1);
      if (close != std::string_view::npos && apply(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
      // Only the '<' is emitted, and scanning resumes right after it, so a real tag further on
      // still works. In "a < b <b>x</b>" the first body is " b <b", which is refused, yet the <b>
      // is then found and applied.
      emit_literal(text.substr(i, 1));
      ++i;
      continue;
    }
    // Without `rich` the whole text goes out in one run. Cutting at '<' cannot split a character,
    // as bytes of multi-byte UTF-8 sequences are all 0x80 or above.
    const auto next = rich ? text.find('<', i) : std::string_view::npos;
    const auto end = next == std::string_view::npos ? text.size() : next;
    emit_literal(text.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace engine
