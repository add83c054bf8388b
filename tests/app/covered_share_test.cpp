// What `labels` calls covered: a text's glyphs under what is drawn after them. A text that
// shows must never be called covered (the size and contrast rules would skip it), and one that
// cannot be seen must be, whatever lies elsewhere on the screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "app/battle_runner.h"
#include "engine/picture/texture.h"
#include "engine/render/draw_list.h"

namespace app {
namespace {

// Screen pixels, y upwards: a text of two glyphs about (100, 500).
constexpr engine::Vector2 kText{100, 500};

std::vector<engine::DrawQuad> Glyphs(const engine::TexturePtr& font) {
  std::vector<engine::DrawQuad> glyphs(2);
  for (std::size_t at = 0; at < glyphs.size(); ++at) {
    glyphs[at].texture = font;
    glyphs[at].center = {kText.x + 16 * static_cast<float>(at), kText.y};
    glyphs[at].size = {14, 16};
  }
  return glyphs;
}

engine::DrawQuad Solid(engine::Vector2 min, engine::Vector2 max, float alpha) {
  engine::DrawQuad quad;
  quad.center = {(min.x + max.x) / 2, (min.y + max.y) / 2};
  quad.size = {max.x - min.x, max.y - min.y};
  quad.tint = {0.1f, 0.1f, 0.1f, alpha};
  return quad;
}

// A 2 x 1 picture, its left half clear and its right half opaque.
engine::DrawQuad HalfClear(engine::Vector2 min, engine::Vector2 max) {
  engine::DrawQuad quad = Solid(min, max, 1);
  quad.texture = engine::Texture::Make(2, 1, {255, 255, 255, 0, 255, 255, 255, 255});
  quad.tint = engine::Color::White();
  return quad;
}

struct CoverCase {
  const char* name;
  std::vector<engine::DrawQuad> over;
  float share;
};

TEST(CoveredShare, CountsOnlyWhatHidesTheGlyphs) {
  const engine::TexturePtr font = engine::Texture::Make(1, 1, {255, 255, 255, 255});
  const engine::DrawQuad across = Solid({0, 400}, {540, 600}, 1);
  engine::DrawQuad turned = across;
  turned.rotation = 30;
  engine::DrawQuad glow = across;
  glow.blend = engine::BlendMode::Additive;
  engine::DrawQuad clipped_away = across;
  clipped_away.clip = engine::RectF{300, 0, 240, 960};
  engine::DrawQuad other_text = across;
  other_text.texture = font;
  const std::vector<CoverCase> cases = {
      {"nothing drawn after", {}, 0},
      // A panel's solid backing, or a divider line, far from the text once covered every text
      // drawn before it.
      {"an opaque rectangle elsewhere", {Solid({300, 100}, {540, 200}, 1)}, 0},
      {"a thin line under the text", {Solid({0, 470}, {540, 472}, 1)}, 0},
      {"a clear panel over it", {Solid({0, 0}, {540, 960}, 0)}, 0},
      {"a faint dim over it", {Solid({0, 0}, {540, 960}, 0.5f)}, 0},
      {"a turned card over it", {turned}, 0},
      {"a glow over it", {glow}, 0},
      {"an opaque card clipped away from it", {clipped_away}, 0},
      {"another text over it", {other_text}, 0},
      {"an opaque card over it", {across}, 1},
      {"an opaque card over one glyph", {Solid({90, 490}, {110, 510}, 1)}, 0.5f},
      {"a modal's dim over it", {Solid({0, 0}, {540, 960}, 0.8f)}, 1},
      {"two faint layers adding up", {Solid({0, 0}, {540, 960}, 0.5f), Solid({0, 400}, {540, 600}, 0.6f)}, 1},
      // The picture's own alpha at each glyph's middle: the clear half hides nothing.
      {"a picture clear over the first glyph", {HalfClear({80, 480}, {124, 520})}, 0.5f},
  };
  for (const CoverCase& c : cases) {
    const std::set<const engine::Texture*> text_pictures = {font.get()};
    EXPECT_FLOAT_EQ(CoveredShare(Glyphs(font), c.over, text_pictures), c.share) << c.name;
  }
}

}  // namespace
}  // namespace app
