/*
 * Tests the parser that turns markup into a list of elements, one for each visible character or
 * sprite, each with its own style and colour. Most checks turn the elements back into a string
 * with Plain, to see which tags were consumed, and then look closely at a single element. The last
 * test covers the step from UTF-8 bytes to code points.
 */
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Writes the elements as UTF-8, with '#' for each sprite. It builds sequences of up to three
// bytes, so it suits code points below 0x10000, which is all these tests use.
std::string Plain(const std::vector<TextElement>& elements) {
  std::u32string codes;
  for (const auto& e : elements) {
    codes.push_back(e.IsSprite() ? U'#' : e.code);
  }
  std::string out;
  for (char32_t c : codes) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      // For example, 0x653B gives 0xE0 | 6 = E6, then 0x80 | 0x14 = 94, then 0x80 | 0x3B = BB.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

TEST(RichTextTest, TagsStyleTheCharactersTheyEnclose) {
  // The alpha of 0.5 makes it visible that a tag's alpha is multiplied by the text's and doesn't
  // replace it: 80 in hex is 128, and 128 / 255 x 0.5 is about 0.25.
  const Color base{1, 1, 1, 0.5f};
  struct Case {
    const char* name;
    const char* markup;
    const char* plain;
    std::size_t probe;  // element to look at
    int size;
    bool bold;
    bool italic;
    Color color;
  };
  // Relative sizes start from the base of 40: +10 gives 50 and 50% gives 20. For nested colours
  // the probe is "b", which must be red again after the inner tag closes. A tag that isn't
  // understood stays in the text, so in "<u>a</u>" the letter a is element 3.
  const Case cases[] = {
      {"plain", "ab", "ab", 1, 40, false, false, base},
      {"bold", "<b> 攻击 </b>x", " 攻击 x", 1, 40, true, false, base},
      {"bold ends", "<b>a</b>x", "ax", 1, 40, false, false, base},
      {"italic", "<i>a</i>", "a", 0, 40, false, true, base},
      {"size", "<size=60>攻击 </size>", "攻击 ", 0, 60, false, false, base},
      {"relative size", "<size=+10>a</size>", "a", 0, 50, false, false, base},
      {"percent size", "<size=50%>a</size>", "a", 0, 20, false, false, base},
      {"hex colour, alpha times the text's",
       "<color=#FF000080>a</color>",
       "a",
       0,
       40,
       false,
       false,
       {1, 0, 0, 128.0f / 255.0f * 0.5f}},
      {"short hex", "<color=#0F0>a</color>", "a", 0, 40, false, false, {0, 1, 0, 0.5f}},
      {"named colour", "<color=red>a</color>", "a", 0, 40, false, false, {1, 0, 0, 0.5f}},
      {"nested colours pop in order",
       "<color=red><color=blue>a</color>b</color>",
       "ab",
       1,
       40,
       false,
       false,
       {1, 0, 0, 0.5f}},
      {"unknown tag stays literal", "<u>a</u>", "<u>a</u>", 3, 40, false, false, base},
      {"bad colour stays literal", "<color=#12>a", "<color=#12>a", 0, 40, false, false, base},
      {"unclosed bracket", "a<b", "a<b", 1, 40, false, false, base},
      {"sprite by number", "x<sprite=3>", "x#", 1, 40, false, false, base},
      {"sprite by name", "x<sprite name=Fire>", "x#", 1, 40, false, false, base},
  };
  for (const Case& c : cases) {
    const auto elements = ParseRichText(c.markup, true, 40, base);
    EXPECT_EQ(Plain(elements), c.plain) << c.name;
    // Stops the test before an index past the end is used, should a case give fewer elements than
    // expected.
    ASSERT_LT(c.probe, elements.size()) << c.name;
    const TextElement& e = elements[c.probe];
    EXPECT_EQ(e.style.pixel_size, c.size) << c.name;
    EXPECT_EQ(e.style.bold, c.bold) << c.name;
    EXPECT_EQ(e.style.italic, c.italic) << c.name;
    EXPECT_NEAR(e.color.r, c.color.r, 1e-3) << c.name;
    EXPECT_NEAR(e.color.g, c.color.g, 1e-3) << c.name;
    EXPECT_NEAR(e.color.b, c.color.b, 1e-3) << c.name;
    EXPECT_NEAR(e.color.a, c.color.a, 1e-3) << c.name;
  }
}

TEST(RichTextTest, SpriteTagsCarryTheirReference) {
  // The quotes around the name belong to the markup and must not end up in sprite_name.
  auto elements = ParseRichText("<sprite=3><sprite name=\"Fire\">", true, 40, Color::White());
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].sprite_index, 3);
  EXPECT_EQ(elements[1].sprite_name, "Fire");
}

TEST(RichTextTest, MarkupIsPlainTextWhenRichTextIsOff) {
  EXPECT_EQ(Plain(ParseRichText("<b>a</b>", false, 40, Color::White())), "<b>a</b>");
}

TEST(RichTextTest, MalformedUtf8BecomesReplacementCharacters) {
  // E6 94 BB is a complete sequence for 0x653B. FF can't occur in UTF-8 and gives one replacement
  // character. The final E6 94 lacks its third byte, and the two bytes together give one
  // replacement, not two.
  const std::u32string decoded = DecodeUtf8("a\xE6\x94\xBB\xFF\xE6\x94");
  EXPECT_EQ(decoded, (std::u32string{U'a', 0x653B, 0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace engine
