/*
 * Checks which quads a frame hands to the recording backend, in what order, and with what place,
 * size and colour. Each test builds objects in the fixture's world, calls Frame(), and reads
 * either the returned quads or a list that its own drawers filled. Several tests change something
 * between two frames and expect the second frame to show it. Tests that destroy an object run the
 * loop once afterwards, because destruction takes effect at the end of a loop frame and not at the
 * Destroy call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/line_renderer.h"
#include "engine/render/render_fixture.h"
#include "engine/render/sprite_renderer.h"

namespace engine::testing {
namespace {

class RenderPassTest : public RenderFixture {
 protected:
  SpriteRenderer* MakeSprite(const char* name, int order, TexturePtr texture, Vector3 at = {}) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(at);
    auto* sprite = object->AddComponent<SpriteRenderer>();
    // A new Sprite per call keeps the renderers independent. At 100 pixels per unit, a 10 x 10
    // picture is 0.1 units wide, which is 19.2 pixels on the fixture's screen.
    auto frame = std::make_shared<Sprite>();
    frame->texture = std::move(texture);
    frame->pixels_per_unit = 100;
    sprite->SetSprite(frame);
    sprite->SetSortingOrder(order);
    return sprite;
  }
};

TEST_F(RenderPassTest, WorldBySortingOrderThenWorldCanvasesThenScreenLayers) {
  // The three pictures have the same size and content, so only the texture object a quad holds
  // tells which sprite it came from.
  auto a = Picture(10, 10);
  auto b = Picture(10, 10);
  auto c = Picture(10, 10);
  MakeSprite("high", 5, a);
  MakeSprite("low", -1, b);
  MakeSprite("tie enabled later", 5, c);
  std::vector<std::string> calls;
  auto& service = world_.Service<RenderService>();
  // Order 1 is registered before order 0, so running in registration order would fail the last
  // check.
  service.AddDrawer(RenderStage::Screen, 1,
                    [&](DrawList&, const Camera*) { calls.emplace_back("screen 1"); });
  service.AddDrawer(RenderStage::Screen, 0,
                    [&](DrawList&, const Camera*) { calls.emplace_back("screen 0"); });
  // The checks sit inside the drawer because the list has to be seen halfway through the pass. The
  // drawers here add nothing to it, so the finished frame still holds the three sprites.
  service.AddDrawer(RenderStage::WorldCanvas, 0, [&](DrawList& list, const Camera* camera) {
    calls.emplace_back("world canvas");
    EXPECT_EQ(camera, camera_) << "world canvases get the camera";
    EXPECT_EQ(list.Size(), 3u) << "world renderers are already in the list";
  });
  const auto& quads = Frame();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].texture, b);
  EXPECT_EQ(quads[1].texture, a);
  EXPECT_EQ(quads[2].texture, c) << "equal orders keep the order they were enabled in";
  EXPECT_EQ(calls, (std::vector<std::string>{"world canvas", "screen 0", "screen 1"}));
}

// The paint order is kept from frame to frame: each change below must show in the next frame.
TEST_F(RenderPassTest, PaintOrderFollowsEveryChangeBetweenFrames) {
  auto a = Picture(4, 4);
  auto b = Picture(4, 4);
  auto c = Picture(4, 4);
  auto* first = MakeSprite("a", 0, a);
  auto* second = MakeSprite("b", 1, b);
  auto* third = MakeSprite("c", 2, c);
  // Each call renders a frame and copies the textures out, so a result doesn't depend on what the
  // backend holds after a later frame.
  auto order = [this] {
    std::vector<TexturePtr> textures;
    for (const DrawQuad& quad : Frame()) {
      textures.push_back(quad.texture);
    }
    return textures;
  };
  struct Step {
    const char* name;
    std::function<void()> change;
    std::vector<TexturePtr> expected;
  };
  // The steps build on each other, so their order matters. After the second step the orders are a
  // 5, b 1, c 2, which gives b, c, a; the third sets c to -5, which gives c, b, a.
  const std::vector<Step> steps{
      {"as made", [] {}, {a, b, c}},
      {"a moved to the top", [&] { first->SetSortingOrder(5); }, {b, c, a}},
      {"c moved to the bottom", [&] { third->SetSortingOrder(-5); }, {c, b, a}},
      {"b re-enabled: same order, enabled last",
       [&] {
         // Here b joins c at order -5. It was made before c, but enabling it again puts it behind
         // c in the tie; had it kept its old place, the result would be b, c, a.
         second->SetEnabled(false);
         second->SetSortingOrder(-5);
         second->SetEnabled(true);
       },
       {c, b, a}},
      {"all equal: the order they were enabled in",
       [&] {
         // With all orders at 0 only the enabling order is left. The step before moved b to its
         // end, hence a, c, b and not the order of creation.
         first->SetSortingOrder(0);
         second->SetSortingOrder(0);
         third->SetSortingOrder(0);
       },
       {a, c, b}},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(order(), step.expected) << step.name;
  }
}

TEST_F(RenderPassTest, DrawerOrderChangesShowInTheNextFrame) {
  std::vector<std::string> calls;
  auto& service = world_.Service<RenderService>();
  // The returned handle is kept because SetDrawerOrder needs it to name the drawer later.
  const auto x =
      service.AddDrawer(RenderStage::Screen, 0, [&](DrawList&, const Camera*) { calls.emplace_back("x"); });
  service.AddDrawer(RenderStage::Screen, 0, [&](DrawList&, const Camera*) { calls.emplace_back("y"); });
  // This drawer has the highest order and is registered last, yet it must run first: the stage is
  // compared before the order.
  service.AddDrawer(RenderStage::WorldCanvas, 9, [&](DrawList&, const Camera*) { calls.emplace_back("w"); });
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"w", "x", "y"})) << "stage, then order, then registration";
  calls.clear();
  // x goes from 0 to 1 while y stays at 0, so the two swap places without being registered again.
  service.SetDrawerOrder(x, 1);
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"w", "y", "x"}));
}

TEST_F(RenderPassTest, DisabledInactiveAndDestroyedRenderersDrawNothing) {
  auto* disabled = MakeSprite("disabled", 0, Picture(4, 4));
  auto* inactive = MakeSprite("inactive", 0, Picture(4, 4));
  auto* destroyed = MakeSprite("destroyed", 0, Picture(4, 4));
  auto* kept = MakeSprite("kept", 0, Picture(4, 4));
  disabled->SetEnabled(false);
  inactive->gameObject()->SetActive(false);
  Destroy(destroyed->gameObject());
  // Destroy has only marked the object so far; this frame removes it. After it the destroyed
  // pointer must not be used.
  loop_.RunFrame(0.016f);
  const auto& quads = Frame();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].texture, kept->GetSprite()->texture);
  // Only this renderer returns, next to the kept one. The inactive and the destroyed sprite still
  // add nothing, so the count is 2 and not 3.
  disabled->SetEnabled(true);
  EXPECT_EQ(Frame().size(), 2u) << "re-enabled renderers come back";
}

TEST_F(RenderPassTest, SpriteQuadFollowsTransformPivotAndFlip) {
  // Positions are in world units, centres and sizes in screen pixels, with y growing upwards in
  // both. Moving by (1, 1) adds 192 to each coordinate: (540, 960) becomes (732, 1152). A
  // bottom-left pivot puts the centre half a size away, by (96, 48), at (636, 1008). Turned by 90
  // degrees that offset becomes (-48, 96), which gives (492, 1056).
  struct Case {
    const char* name;
    Vector3 position;
    float rotation;
    Vector3 scale;
    Vector2 pivot;
    Vector2 center;
    Vector2 size;
    bool flip_x;
  };
  // 100 x 50 px at 100 px per unit is 1 x 0.5 units: 192 x 96 screen pixels.
  const Case cases[] = {
      {"centred at origin", {0, 0, 0}, 0, {1, 1, 1}, {0.5f, 0.5f}, {540, 960}, {192, 96}, false},
      {"moved", {1, 1, 0}, 0, {1, 1, 1}, {0.5f, 0.5f}, {732, 1152}, {192, 96}, false},
      {"bottom-left pivot", {0, 0, 0}, 0, {1, 1, 1}, {0, 0}, {636, 1008}, {192, 96}, false},
      {"scaled twice", {0, 0, 0}, 0, {2, 2, 1}, {0.5f, 0.5f}, {540, 960}, {384, 192}, false},
      {"negative scale flips", {0, 0, 0}, 0, {-1, 1, 1}, {0.5f, 0.5f}, {540, 960}, {192, 96}, true},
      {"pivot turns with the sprite", {0, 0, 0}, 90, {1, 1, 1}, {0, 0}, {492, 1056}, {192, 96}, false},
  };
  auto* sprite = MakeSprite("s", 0, Picture(100, 50));
  for (const Case& c : cases) {
    // Copying the current sprite carries its texture and pixels per unit over, so only the pivot
    // differs. One renderer serves all cases, which is why each case sets position, rotation and
    // scale anew.
    auto frame = std::make_shared<Sprite>(*sprite->GetSprite());
    frame->pivot = c.pivot;
    sprite->SetSprite(frame);
    sprite->transform()->SetPosition(c.position);
    sprite->transform()->SetEulerAngles({0, 0, c.rotation});
    sprite->transform()->SetLocalScale(c.scale);
    const auto& quads = Frame();
    ASSERT_EQ(quads.size(), 1u) << c.name;
    EXPECT_NEAR(quads[0].center.x, c.center.x, 1e-2) << c.name;
    EXPECT_NEAR(quads[0].center.y, c.center.y, 1e-2) << c.name;
    EXPECT_NEAR(quads[0].size.x, c.size.x, 1e-2) << c.name;
    EXPECT_NEAR(quads[0].size.y, c.size.y, 1e-2) << c.name;
    EXPECT_NEAR(quads[0].rotation, c.rotation, 1e-3) << c.name;
    // A mirrored sprite keeps a positive size; the sign of the scale reaches the quad only through
    // this flag.
    EXPECT_EQ(quads[0].flip_x, c.flip_x) << c.name;
  }
}

TEST_F(RenderPassTest, MaterialColoursReachTheQuad) {
  auto* sprite = MakeSprite("s", 0, Picture(8, 8));
  sprite->SetColor({1, 0.5f, 1, 1});
  sprite->SetMaterialColor("_Color", {0.5f, 1, 1, 0.5f});
  // Emission arrives unchanged: multiplied by the renderer's colour, its green would be 0.125 and
  // not 0.25.
  sprite->SetMaterialColor("_EmissionColor", {0.25f, 0.25f, 0.25f, 1});
  sprite->SetMaterialColor("_OutlineColor", {1, 0, 0, 1});
  sprite->GetMaterial().SetFloat("_OutlineWidth", 3);
  const auto& quads = Frame();
  ASSERT_EQ(quads.size(), 1u);
  // Per channel: 1 x 0.5, 0.5 x 1, 1 x 1 and 1 x 0.5. These values are exact in binary, so plain
  // equality works.
  EXPECT_EQ(quads[0].tint, (Color{0.5f, 0.5f, 1, 0.5f})) << "renderer colour times _Color";
  EXPECT_EQ(quads[0].emission, (Color{0.25f, 0.25f, 0.25f, 1}));
  EXPECT_EQ(quads[0].outline, (Color{1, 0, 0, 1}));
  EXPECT_EQ(quads[0].outline_width, 3);
  EXPECT_EQ(sprite->GetMaterialColor("_OutlineColor"), (Color{1, 0, 0, 1}));
  // A colour that was never set reads as clear and is not an error.
  EXPECT_EQ(sprite->GetMaterialColor("_Unknown"), Color::Clear());
}

TEST_F(RenderPassTest, ChangingOneCopysMaterialLeavesTheOthersAlone) {
  auto shared = Material::Make();
  shared->SetColor("_OutlineColor", Color::Black());
  auto* first = MakeSprite("first", 0, Picture(8, 8));
  first->SetSharedMaterial(shared);
  GameObject* copy = Instantiate(*first->gameObject());
  auto* second = copy->GetComponent<SpriteRenderer>();
  EXPECT_EQ(second->GetSharedMaterial(), shared) << "copies share until one changes";
  // Setting a colour through the renderer must first give it a material of its own. Otherwise this
  // write would turn the shared material red, and the first sprite with it.
  second->SetMaterialColor("_OutlineColor", Color::Red());
  EXPECT_EQ(first->GetMaterialColor("_OutlineColor"), Color::Black());
  EXPECT_EQ(shared->GetColor("_OutlineColor"), Color::Black());
  EXPECT_EQ(second->GetMaterialColor("_OutlineColor"), Color::Red());
}

TEST_F(RenderPassTest, LineRendererDrawsBetweenItsTwoPoints) {
  GameObject* object = GameObject::Create("line");
  auto* line = object->AddComponent<LineRenderer>();
  // The quad lies along the line: size.x is its length and size.y its width, turned by the line's
  // angle. One unit upwards gives a length of 192, a width of 0.25 x 192 = 48 and a centre half a
  // unit up, at 960 + 96 = 1056.
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(1, {0, 1, 0});
  line->SetWidth(0.25f);
  line->SetColor({0, 1, 0, 1});
  const auto& quads = Frame();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FALSE(quads[0].texture);
  EXPECT_NEAR(quads[0].center.x, 540, 1e-3);
  EXPECT_NEAR(quads[0].center.y, 1056, 1e-3);
  EXPECT_NEAR(quads[0].size.x, 192, 1e-3);
  EXPECT_NEAR(quads[0].size.y, 48, 1e-3);
  EXPECT_NEAR(quads[0].rotation, 90, 1e-3);
  line->SetPosition(1, {0, 0, 0});
  EXPECT_TRUE(Frame().empty()) << "a line of no length draws nothing";
}

TEST_F(RenderPassTest, ALineWithASpriteStretchesItAlongEveryPiece) {
  struct Case {
    const char* name;
    float start_width, end_width;
    Color start_color, end_color;
  };
  const std::vector<Case> cases = {
      {"plain", 0.25f, 0.25f, Color::White(), Color::White()},
      {"tapered and shaded", 0.3f, 0.1f, {1, 0.8f, 0.4f, 1}, {1, 0.3f, 0.1f, 0.8f}},
  };
  for (const Case& c : cases) {
    GameObject* object = GameObject::Create(c.name);
    auto* line = object->AddComponent<LineRenderer>();
    auto strip = std::make_shared<Sprite>();
    strip->texture = Picture(16, 4);
    // The source rectangle covers the whole picture, and every piece must show all of it, so the
    // picture is stretched over each piece and not cut up among them.
    strip->rect = {0, 0, 16, 4};
    line->SetSprite(strip);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {1, 0, 0});
    line->SetStartWidth(c.start_width);
    line->SetEndWidth(c.end_width);
    line->SetStartColor(c.start_color);
    line->SetEndColor(c.end_color);
    const auto& quads = Frame();
    ASSERT_FALSE(quads.empty()) << c.name;
    // The number of pieces is left open, so the lengths are added up. The line is one unit long
    // and level, so the sum of size.x must be 192.
    float length = 0;
    for (const DrawQuad& quad : quads) {
      EXPECT_EQ(quad.texture, strip->texture) << c.name;
      EXPECT_EQ(quad.source, strip->rect) << c.name;
      EXPECT_NEAR(quad.rotation, 0, 1e-3) << c.name;
      length += quad.size.x;
    }
    EXPECT_NEAR(length, 192, 1e-3) << c.name << ": the pieces cover the line";
    // Both sides are false for the plain line, whose ends are equally green. For the shaded one
    // 0.8 > 0.3 makes the right side true, so the first piece must be greener than the last, which
    // takes at least two pieces.
    EXPECT_EQ(quads.front().tint.g > quads.back().tint.g, c.start_color.g > c.end_color.g) << c.name;
    // Without this and the frame after it, the next case would also count this line's quads.
    Destroy(object);
    loop_.RunFrame(0.016f);
  }
}

TEST_F(RenderPassTest, WithoutACameraOnlyCanvasesDraw) {
  MakeSprite("s", 0, Picture(8, 8));
  world_.Service<RenderService>().AddDrawer(RenderStage::Screen, 0, [](DrawList& list, const Camera*) {
    list.AddRect({0, 0}, {10, 10}, Color::White());
  });
  // Once the loop has run, the fixture's camera pointers refer to a destroyed object and must not
  // be used. The one quad left is the rectangle from the Screen drawer; the sprite needs a camera.
  Destroy(camera_object_);
  loop_.RunFrame(0.016f);
  EXPECT_EQ(Frame().size(), 1u);
}

}  // namespace
}  // namespace engine::testing
