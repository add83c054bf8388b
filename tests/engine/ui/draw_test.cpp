#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/picture/texture.h"
#include "engine/render/render_service.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/selectable.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

class UiDrawTest : public UiFixture {
 protected:
  UiDrawTest() { platform_.SetScreenSize({540, 960}); }  // half the reference: canvas units are half pixels

  // Returns the quads in paint order, the one furthest back first. The list is new for each call,
  // but objects from an earlier case would still be drawn, so tests that loop destroy theirs after
  // each pass.
  std::vector<DrawQuad> Draw() {
    Frame();  // fit and lay out
    DrawList list;
    World::Get().Service<RenderService>().BuildFrame(list);
    return list.Quads();
  }
  // Four bytes a pixel, all 255, make the picture opaque white, and its size is what the source
  // rectangles are checked against.
  static SpritePtr MakeSprite(int w, int h) {
    auto frame = std::make_shared<engine::Sprite>();
    frame->texture = Texture::Make(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255));
    return frame;
  }
};

TEST_F(UiDrawTest, ImagesDrawInChildOrderScaledToTheScreen) {
  UiImage* back = MakeImage("back", {0, 0}, {400, 200});
  back->color = {0, 0, 1, 1};
  UiImage* picture = MakeImage("picture", {100, 0}, {100, 100}, back->gameObject());
  picture->sprite = MakeSprite(8, 4);

  const std::vector<DrawQuad> quads = Draw();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].texture, nullptr) << "a plain image is a solid rectangle";
  EXPECT_EQ(quads[0].tint, (Color{0, 0, 1, 1}));
  // Canvas {0, 0} is the screen centre and 400 x 200 becomes 200 x 100. The child sits 100 units
  // to the right, which is 50 pixels: 270 + 50 = 320.
  EXPECT_EQ(quads[0].center, (Vector2{270, 480}));
  EXPECT_EQ(quads[0].size, (Vector2{200, 100}));
  EXPECT_EQ(quads[1].texture, picture->sprite->texture);
  EXPECT_EQ(quads[1].center, (Vector2{320, 480}));
  EXPECT_EQ(quads[1].size, (Vector2{50, 50}));
}

TEST_F(UiDrawTest, AMaterialTintsAndGlowsAndAPrivateCopyLeavesTheOthersAlone) {
  auto shared = Material::Make();
  shared->SetColor(kColorProperty, {0.5f, 1, 1, 1});
  UiImage* first = MakeImage("first", {-200, 0}, {100, 100});
  UiImage* second = MakeImage("second", {200, 0}, {100, 100});
  first->SetSharedMaterial(shared);
  second->SetSharedMaterial(shared);
  // The HP bar's flash: its own copy, then a glow.
  first->SetMaterialColor(kEmissionColorProperty, {0.25f, 0.25f, 0.25f, 1});

  const std::vector<DrawQuad> quads = Draw();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].tint, (Color{0.5f, 1, 1, 1})) << "the copy keeps the shared tint";
  EXPECT_EQ(quads[0].emission, (Color{0.25f, 0.25f, 0.25f, 1}));
  EXPECT_EQ(quads[1].emission, Color::Clear()) << "the other image shares the untouched material";
  EXPECT_EQ(shared->GetColor(kEmissionColorProperty), Color::Clear());
  EXPECT_NE(first->GetSharedMaterial(), shared);
  EXPECT_EQ(second->GetSharedMaterial(), shared);
}

TEST_F(UiDrawTest, FillAmountCutsPictureAndSource) {
  struct Case {
    std::string name;
    UiImage::FillMethod method;
    int origin;
    float amount;
    Vector2 min, max;  // screen rectangle drawn
    PixelRect source;
  };
  // A 200 x 100 image at the centre: screen x 220..320, y 455..505; the picture is 8 x 4.
  const std::vector<Case> cases = {
      {"left half", UiImage::FillMethod::Horizontal, 0, 0.5f, {220, 455}, {270, 505}, {0, 0, 4, 4}},
      {"right quarter", UiImage::FillMethod::Horizontal, 1, 0.25f, {295, 455}, {320, 505}, {6, 0, 2, 4}},
      {"bottom half", UiImage::FillMethod::Vertical, 0, 0.5f, {220, 455}, {320, 480}, {0, 2, 8, 2}},
      {"top quarter", UiImage::FillMethod::Vertical, 1, 0.25f, {220, 492.5f}, {320, 505}, {0, 0, 8, 1}},
      {"full", UiImage::FillMethod::Horizontal, 0, 1, {220, 455}, {320, 505}, {0, 0, 8, 4}},
  };
  for (const Case& c : cases) {
    UiImage* bar = MakeImage(c.name, {0, 0}, {200, 100});
    bar->sprite = MakeSprite(8, 4);
    bar->type = UiImage::Type::Filled;
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->SetFillAmount(c.amount);
    const std::vector<DrawQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 1u) << c.name;
    EXPECT_EQ(quads[0].center, (c.min + c.max) * 0.5f) << c.name;
    EXPECT_EQ(quads[0].size, c.max - c.min) << c.name;
    EXPECT_EQ(quads[0].source, c.source) << c.name;
    DestroyImmediate(bar->gameObject());
  }
  UiImage* empty = MakeImage("empty", {0, 0}, {200, 100});
  empty->type = UiImage::Type::Filled;
  // A negative amount is clamped to 0, and an empty fill gives no quad at all instead of one
  // without size.
  empty->SetFillAmount(-1);
  EXPECT_EQ(empty->GetFillAmount(), 0);
  EXPECT_TRUE(Draw().empty());
}

TEST_F(UiDrawTest, ASlicedPictureKeepsItsCornersAndStretchesItsEdgesAndMiddle) {
  struct Part {
    Vector2 min, max;  // screen rectangle
    PixelRect source;
  };
  struct Case {
    std::string name;
    Vector2 size;  // canvas units, half as many screen pixels
    // Canvas units for each border pixel of the picture: at scale 1, a border of 10 is 10 units or
    // 5 screen pixels.
    float scale;
    // Left, right, top and bottom, in pixels of the picture.
    SliceBorder border;
    std::vector<Part> parts;  // bottom row first, each row from the left
  };
  // A 30 x 30 picture at the centre of the screen (270, 480); rows of the picture run from the top.
  const std::vector<Case> cases = {
      {"corners and rims keep their pixels",
       {200, 100},
       1,
       {10, 10, 10, 10},
       {{{220, 455}, {225, 460}, {0, 20, 10, 10}},
        {{225, 455}, {315, 460}, {10, 20, 10, 10}},
        {{315, 455}, {320, 460}, {20, 20, 10, 10}},
        {{220, 460}, {225, 500}, {0, 10, 10, 10}},
        {{225, 460}, {315, 500}, {10, 10, 10, 10}},
        {{315, 460}, {320, 500}, {20, 10, 10, 10}},
        {{220, 500}, {225, 505}, {0, 0, 10, 10}},
        {{225, 500}, {315, 505}, {10, 0, 10, 10}},
        {{315, 500}, {320, 505}, {20, 0, 10, 10}}}},
      {"the slice scale sizes the corners; uneven borders cut unevenly",
       {200, 100},
       2,
       {5, 15, 0, 10},
       {{{220, 455}, {225, 465}, {0, 20, 5, 10}},
        {{225, 455}, {305, 465}, {5, 20, 10, 10}},
        {{305, 455}, {320, 465}, {15, 20, 15, 10}},
        {{220, 465}, {225, 505}, {0, 0, 5, 20}},
        {{225, 465}, {305, 505}, {5, 0, 10, 20}},
        {{305, 465}, {320, 505}, {15, 0, 15, 20}}}},
      {"narrower than its borders: they shrink together and the middle goes",
       {12, 100},
       1,
       {10, 10, 10, 10},
       {{{267, 455}, {270, 460}, {0, 20, 10, 10}},
        {{270, 455}, {273, 460}, {20, 20, 10, 10}},
        {{267, 460}, {270, 500}, {0, 10, 10, 10}},
        {{270, 460}, {273, 500}, {20, 10, 10, 10}},
        {{267, 500}, {270, 505}, {0, 0, 10, 10}},
        {{270, 500}, {273, 505}, {20, 0, 10, 10}}}},
      {"borders wider than the picture are cut to it",
       {200, 100},
       1,
       {40, 40, 0, 0},
       {{{220, 455}, {235, 505}, {0, 0, 30, 30}}}},
  };
  for (const Case& c : cases) {
    UiImage* panel = MakeImage(c.name, {0, 0}, c.size);
    panel->sprite = MakeSprite(30, 30);
    panel->type = UiImage::Type::Sliced;
    panel->sliceBorder = c.border;
    panel->sliceScale = c.scale;
    const std::vector<DrawQuad> quads = Draw();
    // The counts have to match before the loop, which uses one index for both lists.
    ASSERT_EQ(quads.size(), c.parts.size()) << c.name;
    for (std::size_t i = 0; i < quads.size(); ++i) {
      const Part& want = c.parts[i];
      EXPECT_EQ(quads[i].center, (want.min + want.max) * 0.5f) << c.name << ", part " << i;
      EXPECT_EQ(quads[i].size, want.max - want.min) << c.name << ", part " << i;
      EXPECT_EQ(quads[i].source, want.source) << c.name << ", part " << i;
      EXPECT_EQ(quads[i].texture, panel->sprite->texture) << c.name << ", part " << i;
    }
    DestroyImmediate(panel->gameObject());
  }
}

TEST_F(UiDrawTest, ASlicedPictureOffTheWholePixelsLeavesNoSeamsAndKeepsItsGlow) {
  UiImage* panel = MakeImage("panel", {0.7f, 0.3f}, {201.4f, 100.9f});
  panel->sprite = MakeSprite(30, 30);
  panel->type = UiImage::Type::Sliced;
  // A border of 9 units is 4.5 screen pixels, so with the panel's left edge at 220 the first inner
  // edge would fall on 224.5. Neighbouring parts must round such an edge to the same pixel, hence
  // the exact comparisons below.
  panel->sliceBorder = {9, 9, 9, 9};
  panel->SetMaterialColor(kEmissionColorProperty, {0.25f, 0.25f, 0.25f, 1});
  const std::vector<DrawQuad> quads = Draw();
  ASSERT_EQ(quads.size(), 9u);
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 3; ++column) {
      const DrawQuad& quad = quads[row * 3 + column];
      const Vector2 min = quad.center - quad.size * 0.5f;
      const Vector2 max = quad.center + quad.size * 0.5f;
      for (const float edge : {min.x, min.y, max.x, max.y}) {
        EXPECT_EQ(edge, std::round(edge)) << "part " << row * 3 + column << " sits on whole pixels";
      }
      if (column > 0) {
        const DrawQuad& left = quads[row * 3 + column - 1];
        EXPECT_EQ(left.center.x + left.size.x * 0.5f, min.x)
            << "part " << row * 3 + column << " meets its left";
      }
      if (row > 0) {
        const DrawQuad& below = quads[(row - 1) * 3 + column];
        EXPECT_EQ(below.center.y + below.size.y * 0.5f, min.y)
            << "part " << row * 3 + column << " meets below";
      }
      EXPECT_EQ(quad.emission, (Color{0.25f, 0.25f, 0.25f, 1})) << "every part glows, not just the last";
    }
  }
}

TEST_F(UiDrawTest, MasksClipAndGroupsFade) {
  RectTransform* window = MakeRect("window", {0, 0}, {100, 100});
  window->gameObject()->AddComponent<RectMask2D>();
  auto* group = window->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  UiImage* inside = MakeImage("inside", {0, 0}, {300, 50}, window->gameObject());
  auto* button = inside->gameObject()->AddComponent<Button>();
  button->SetInteractable(false);

  const std::vector<DrawQuad> quads = Draw();
  ASSERT_EQ(quads.size(), 1u);
  ASSERT_TRUE(quads[0].clip.has_value());
  // The window's 100 x 100 units become 50 x 50 pixels, with the lower left corner at {270 - 25,
  // 480 - 25}. The clip travels with the quad of the child.
  EXPECT_EQ(*quads[0].clip, (RectF{245, 455, 50, 50}));
  const Color dim = button->colors.disabledColor;
  // The group's alpha multiplies the alpha of the disabled tint and leaves red as it was.
  EXPECT_FLOAT_EQ(quads[0].tint.a, dim.a * 0.5f) << "dimmed and faded";
  EXPECT_FLOAT_EQ(quads[0].tint.r, dim.r);
}

TEST_F(UiDrawTest, CanvasesPaintBySortingOrderAfterTheWorld) {
  MakeImage("default canvas", {0, 0}, {10, 10});
  GameObject* top_object = GameObject::Create("Top canvas");
  auto* top = top_object->AddComponent<Canvas>();
  top->sortingOrder = 5;
  GameObject* top_image = GameObject::Create("top image", top_object);
  top_image->ReplaceTransform<RectTransform>()->SetSizeDelta({20, 20});
  top_image->AddComponent<UiImage>()->color = Color::Red();
  GameObject* world_object = GameObject::Create("World canvas");
  auto* world = world_object->AddComponent<Canvas>();
  world->renderMode = RenderMode::WorldSpace;
  // The cast relies on the object having a RectTransform once the Canvas has been added. This
  // canvas is created last but painted first, so creation order does not decide.
  dynamic_cast<RectTransform*>(world_object->transform())->SetSizeDelta({1, 1});
  world_object->AddComponent<UiImage>()->color = Color::Black();

  const std::vector<DrawQuad> quads = Draw();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].tint, Color::Black()) << "world canvas first";
  EXPECT_EQ(quads[1].size, (Vector2{5, 5})) << "then the default screen canvas";
  EXPECT_EQ(quads[2].tint, Color::Red()) << "the higher sorting order last";
}

TEST_F(UiDrawTest, LabelDrawsGlyphsInsideItsRectangle) {
  RichTextLabel* label = MakeRect("label", {0, 0}, {400, 100})->gameObject()->AddComponent<RichTextLabel>();
  label->SetText("火把 ok");
  label->SetFontSize(40);
  const std::vector<DrawQuad> quads = Draw();
  ASSERT_FALSE(quads.empty());
  for (const DrawQuad& quad : quads) {
    // The label's 400 x 100 units cover x 170 to 370 and y 455 to 505 on screen; the centres of
    // the glyphs are held to that range.
    EXPECT_GE(quad.center.x, 170);
    EXPECT_LE(quad.center.x, 370);
    EXPECT_GE(quad.center.y, 455);
    EXPECT_LE(quad.center.y, 505);
  }
  EXPECT_EQ((Vector2{label->GetRenderedWidth(), label->GetRenderedHeight()}),
            (Vector2{40 + 40 + 20 + 20 + 20, 40}));
}

TEST_F(UiDrawTest, ALabelsOutlineGoesAroundEveryGlyphInScreenPixels) {
  RichTextLabel* label = MakeRect("label", {0, 0}, {400, 100})->gameObject()->AddComponent<RichTextLabel>();
  label->SetText("12");
  label->SetFontSize(40);
  struct Case {
    const char* name;
    Color outline;
    float width;  // canvas units
    Color drawn;
    float drawn_width;  // screen pixels: the canvas is drawn at half size
  };
  const Color dark{0.1f, 0.05f, 0, 1};
  const std::vector<Case> cases = {
      {"none by default", Color::Clear(), 0, Color::Clear(), 0},
      {"a colour and a width", dark, 4, dark, 2},
      {"no width draws none", dark, 0, Color::Clear(), 0},
      {"a clear colour draws none", Color::Clear(), 4, Color::Clear(), 0},
  };
  for (const Case& c : cases) {
    label->outlineColor = c.outline;
    label->outlineWidth = c.width;
    const std::vector<DrawQuad> quads = Draw();
    ASSERT_EQ(quads.size(), 2u) << c.name;
    for (const DrawQuad& quad : quads) {
      EXPECT_EQ(quad.outline, c.drawn) << c.name;
      EXPECT_FLOAT_EQ(quad.outline_width, c.drawn_width) << c.name;
    }
  }
}

}  // namespace
}  // namespace engine
