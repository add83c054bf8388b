/*
 * Checks line breaking, measuring, alignment and drawing of a TextBlock with a font of fixed
 * metrics, so expected numbers can be worked out by hand. A test sets text, wrap width or
 * alignment on the fixture's block, then reads Layout and the measured sizes, or lets AppendTo add
 * quads to a DrawList. Later tests cover glyph caching, the choice of raster size, and what
 * happens without a sprite sheet or a font.
 */
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

// Fixed metrics: Latin characters are half the size wide, CJK a full size, lines one size tall.
class TextLayoutTest : public ::testing::Test {
 protected:
  // Lays the text out and returns its lines as UTF-8. A line is the range from first up to but not
  // including last in the shared element list, so an element dropped at a break simply lies in no
  // range: "ab cd" at width 10 gives "ab" and "cd".
  std::vector<std::string> Lines(const std::string& text, float wrap) {
    block_.SetText(text);
    block_.SetWrapWidth(wrap);
    const TextLayoutResult& layout = block_.Layout();
    std::vector<std::string> lines;
    for (const LaidLine& line : layout.lines) {
      std::u32string codes;
      for (std::size_t k = line.first; k < line.last; ++k) {
        codes.push_back(layout.elements[k].element.code);
      }
      lines.push_back(ToUtf8(codes));
    }
    return lines;
  }
  // Handles ASCII and the three-byte range from U+0800 to U+FFFF, which covers the texts used
  // here. U+653B, for example, becomes E6 94 BB.
  static std::string ToUtf8(const std::u32string& codes) {
    std::string out;
    for (char32_t c : codes) {
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
    return out;
  }
  // At size 10 a Latin character is 5 wide and a Chinese one 10, which the widths in the tests
  // build on.
  void SetUp() override {
    block_.SetFont(std::make_shared<FixedFontProvider>());
    block_.SetFontSize(10);
  }
  TextBlock block_;
};

TEST_F(TextLayoutTest, WrapsBetweenChineseCharactersAndAtSpaces) {
  using L = std::vector<std::string>;
  struct Case {
    const char* name;
    const char* text;
    float wrap;
    L lines;
  };
  // A line may be exactly as wide as the wrap width: "HP生" is 5 + 5 + 10 = 20 and stays whole. In
  // the punctuation case three characters fill the 30, but the comma may not start a line, so 力
  // moves down with it and the first line is only 20 wide.
  const Case cases[] = {
      {"no wrap width", "攻击力提升", 0, {"攻击力提升"}},
      {"any two Chinese characters", "攻击力提升", 30, {"攻击力", "提升"}},
      {"at spaces", "ab cd ef", 25, {"ab cd", "ef"}},
      {"space at the break is dropped", "ab cd", 10, {"ab", "cd"}},
      {"a long word is cut", "abcdefgh", 20, {"abcd", "efgh"}},
      {"no closing punctuation at a line start", "攻击力，提升", 30, {"攻击", "力，提", "升"}},
      {"mixed text breaks beside Chinese", "HP生命值", 20, {"HP生", "命值"}},
      {"newlines", "a\nb\n\nc", 0, {"a", "b", "", "c"}},
      {"tags take no room", "<b>攻击</b>力", 30, {"攻击力"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.text, c.wrap), c.lines) << c.name;
  }
}

TEST_F(TextLayoutTest, RenderedSizeCountsAllCharacters) {
  struct Case {
    const char* name;
    const char* text;
    float wrap;
    float width;
    float height;
  };
  // The two-size line is 5 + 10 = 15 wide and as tall as its bigger character, 20. Wrapped text is
  // two lines of 10. Empty text has no height at all, not that of one empty line.
  const Case cases[] = {
      {"empty", "", 0, 0, 0},
      {"one line", "ab攻", 0, 20, 10},
      {"trailing spaces do not count", "ab  ", 0, 10, 10},
      {"wrapped: the widest line", "攻击力提升", 30, 30, 20},
      {"a bigger size makes its line taller", "a<size=20>b</size>", 0, 15, 20},
  };
  for (const Case& c : cases) {
    block_.SetText(c.text);
    block_.SetWrapWidth(c.wrap);
    EXPECT_FLOAT_EQ(block_.GetRenderedWidth(), c.width) << c.name;
    EXPECT_FLOAT_EQ(block_.GetRenderedHeight(), c.height) << c.name;
  }
  // Five characters of 10 give 50 although the wrap width is 30.
  block_.SetText("攻击力提升");
  block_.SetWrapWidth(30);
  EXPECT_FLOAT_EQ(block_.GetPreferredWidth(), 50) << "preferred width ignores wrapping";
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
  struct Case {
    const char* name;
    TextAlignment alignment;
    Vector2 first_glyph_center;
  };
  // "ab" at size 10 in a 100 x 50 rectangle at (0, 0), drawn twice as big on screen.
  // Glyph boxes are 10 x 16 screen pixels (advance x ascent), their tops on the ascent line.
  const Case cases[] = {
      {"top left", {HorizontalAlignment::Left, VerticalAlignment::Top}, {5, 42}},
      {"centre", {HorizontalAlignment::Center, VerticalAlignment::Middle}, {45, 27}},
      {"bottom right", {HorizontalAlignment::Right, VerticalAlignment::Bottom}, {85, 12}},
  };
  // On screen the text is 20 x 20 and y grows upwards. Centred, it starts at x = 40 with its top
  // at y = 35, so the first 10 x 16 box has its centre at 40 + 5 and 35 - 8. At the bottom right
  // it starts at x = 80 with its top at y = 20, which gives 85 and 12.
  block_.SetText("ab");
  for (const Case& c : cases) {
    block_.SetAlignment(c.alignment);
    // AppendTo adds to what is in the list, so a fresh one keeps the quads of the previous case
    // out.
    DrawList list;
    TextPlacement placement;
    placement.rect = {0, 0, 100, 50};
    placement.scale = 2;
    block_.AppendTo(list, placement);
    ASSERT_EQ(list.Size(), 2u) << c.name;
    EXPECT_NEAR(list.Quads()[0].center.x, c.first_glyph_center.x, 1e-3) << c.name;
    EXPECT_NEAR(list.Quads()[0].center.y, c.first_glyph_center.y, 1e-3) << c.name;
  }
}

TEST_F(TextLayoutTest, ColourAlphaAndSpritesReachTheQuads) {
  auto sprites = std::make_shared<TextSpriteAsset>();
  Sprite fire;
  fire.name = "Fire";
  fire.texture = Texture::Make(20, 10, {});
  sprites->sprites.push_back(fire);
  block_.SetSpriteAsset(sprites);
  // The tag supplies green with full alpha and the block's alpha scales it: 1 * 0.5. Text faded
  // through its block therefore fades coloured parts too.
  block_.SetColor({1, 1, 1, 0.5f});
  block_.SetText("<color=#00FF00FF>a</color><sprite name=Fire><sprite=7>");
  DrawList list;
  block_.AppendTo(list, TextPlacement{{0, 0, 100, 100}, 1, nullptr, 0});
  ASSERT_EQ(list.Size(), 2u) << "the missing sprite 7 draws nothing";
  EXPECT_EQ(list.Quads()[0].tint, (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(list.Quads()[1].texture, sprites->sprites[0].texture);
  EXPECT_NEAR(list.Quads()[1].size.y, 10, 1e-3) << "a sprite is as tall as the line";
  EXPECT_NEAR(list.Quads()[1].size.x, 20, 1e-3) << "and keeps its aspect";
  // The missing sprite draws nothing but still takes up 10, one font size, so the rest of a line
  // keeps its place.
  EXPECT_FLOAT_EQ(block_.GetRenderedWidth(), 5 + 20 + 10);
}

TEST_F(TextLayoutTest, GlyphsAreMadeOncePerFaceAndCharacter) {
  auto fonts = std::make_shared<FixedFontProvider>();
  block_.SetFont(fonts);
  block_.SetText("攻攻攻a");
  DrawList list;
  block_.AppendTo(list, TextPlacement{{0, 0, 100, 100}, 1, nullptr, 0});
  block_.AppendTo(list, TextPlacement{{0, 0, 100, 100}, 1, nullptr, 0});
  // At scale 1 the block draws from the 10 px face, so the same style gives back the face whose
  // cache it filled. Four characters drawn twice leave two glyphs in it.
  FontFace* face = fonts->Face({10, false, false});
  EXPECT_EQ(face->CachedGlyphCount(), 2u);
  EXPECT_EQ(list.Quads()[0].texture, list.Quads()[1].texture);
}

TEST_F(TextLayoutTest, GlyphsWithinHalfAPixelOfTheirBitmapAreDrawnAtItsOwnSize) {
  // Large text is rasterized at a nearby size of a few shared ones; stretching the bitmap the
  // last fraction of a pixel dropped or doubled a row of its pixels. Such a glyph keeps its own
  // size, its top left corner where the requested size puts it; one further off is scaled.
  struct Case {
    const char* name;
    float scale;
    bool own_size;
  };
  // Size 10 text: "攻" is 10 x 8 font pixels, the raster face RasterSize(10 * scale).
  const std::vector<Case> cases{
      {"raster size exact", 2.0f, true},
      {"26 px from the 25 px face: 26 x 20.8 against 25 x 20", 2.6f, false},
      {"25.2 px from the 25 px face: 25.2 x 20.16 against 25 x 20", 2.52f, true},
      {"33 px from the 32 px face: 33 x 25.8 against 32 x 25", 3.3f, false},
      {"32.3 px from the 32 px face: 32.3 x 25.2 against 32 x 25", 3.23f, true},
      {"12.4 px from the 12 px face: 12.4 x 9.3 against 12 x 9", 1.24f, true},
  };
  auto fonts = std::make_shared<FixedFontProvider>();
  block_.SetFont(fonts);
  block_.SetText("攻");
  for (const Case& c : cases) {
    DrawList list;
    block_.AppendTo(list, TextPlacement{{0, 0, 300, 100}, c.scale, nullptr, 0});
    ASSERT_EQ(list.Size(), 1u) << c.name;
    const DrawQuad& quad = list.Quads()[0];
    const int raster = RasterSize(10 * c.scale);
    // Asking after the draw returns the glyph the block has just used, so its texture can be
    // compared by identity.
    const Glyph& glyph = fonts->Face({raster, false, false})->GetGlyph(U'攻');
    // The factor from bitmap to requested size. For 33 px from the 32 px face it is 1.03125, which
    // stretches a 32 px wide bitmap to 33, half a pixel too far off to keep its own size.
    const float fix = 10 * c.scale / static_cast<float>(raster);
    EXPECT_EQ(quad.texture, glyph.texture) << c.name;
    // Exact comparison is intended: a glyph at its own size carries the bitmap's whole numbers
    // unscaled.
    const bool own =
        quad.size.x == static_cast<float>(glyph.width) && quad.size.y == static_cast<float>(glyph.height);
    EXPECT_EQ(own, c.own_size) << c.name << ": drawn " << quad.size.x << " x " << quad.size.y << " from "
                               << glyph.width << " x " << glyph.height;
    if (!c.own_size) {
      EXPECT_NEAR(quad.size.x, static_cast<float>(glyph.width) * fix, 1e-3) << c.name;
    }
    // The block sits at the top left of the rectangle, whose top is at y = 100. The difference
    // between the requested size and the bitmap's has to come off the right and bottom, or lines
    // would shift when a glyph snaps.
    EXPECT_NEAR(quad.center.x - quad.size.x * 0.5f, 0, 1e-3) << c.name << ": left edge";
    EXPECT_NEAR(quad.center.y + quad.size.y * 0.5f, 100, 1e-3) << c.name << ": top edge";
  }
}

// The smallest result is 1 even for 0.2, since a font cannot be opened at size 0. Up to 24 the
// size is rounded to the nearest pixel.
TEST(RasterSizeTest, SmallTextIsExactAndLargeTextSharesFewSizes) {
  EXPECT_EQ(RasterSize(0.2f), 1);
  EXPECT_EQ(RasterSize(12.4f), 12);
  EXPECT_EQ(RasterSize(24), 24);
  std::set<int> sizes;
  // Steps of 0.25 are exact in binary, so the loop reaches 100. One face per pixel would make 76
  // sizes over this range.
  for (float s = 25; s <= 100; s += 0.25f) {
    const int raster = RasterSize(s);
    sizes.insert(raster);
    // The allowed error grows with the size: about 1.4 px at 25 and 4 px at 100.
    EXPECT_NEAR(static_cast<float>(raster), s, s * 0.035f + 0.5f) << s;
  }
  EXPECT_LE(sizes.size(), 26u) << "a tweened scale must not open a face per pixel size";
}

TEST_F(TextLayoutTest, TheDefaultSpriteSheetServesTextsWithoutTheirOwn) {
  auto sheet = std::make_shared<TextSpriteAsset>();
  Sprite icon;
  icon.name = "攻击";
  icon.texture = Texture::Make(10, 10, {});
  sheet->sprites.push_back(icon);
  TextSpriteAsset::SetDefault(sheet);
  block_.SetText("<sprite name=攻击>");
  DrawList list;
  block_.AppendTo(list, TextPlacement{{0, 0, 100, 100}, 1, nullptr, 0});
  // The default is shared by the whole process. It is cleared before the assertions so that a
  // failure here does not leave the sheet to later tests.
  TextSpriteAsset::SetDefault(nullptr);
  ASSERT_EQ(list.Size(), 1u);
  EXPECT_EQ(list.Quads()[0].texture, sheet->sprites[0].texture);
}

TEST_F(TextLayoutTest, NoFontMeansNoTextRatherThanACrash) {
  block_.SetFont(nullptr);
  // Clearing the block's own font is not enough if a provider is installed for blocks without one,
  // so null is installed as well while this object lives.
  const Installation<FontProvider> none(nullptr);
  block_.SetText("攻击");
  EXPECT_EQ(block_.GetRenderedWidth(), 0);
  DrawList list;
  block_.AppendTo(list, TextPlacement{});
  EXPECT_EQ(list.Size(), 0u);
}

}  // namespace
}  // namespace engine
