/*
 * Checks how anchors, pivot, size delta and offsets turn into a rectangle's position and size, and
 * how the screen canvas picks its scale. The layout tests build a parent of 400 x 200 with the
 * fixture's MakeRect, change the anchors or the parent, and read the results straight back. None
 * of the tests runs a frame, so a setter's effect has to be visible as soon as it returns, on
 * descendants too.
 */
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

// The test framework builds a new fixture for each test, so a canvas or screen changed in one does
// not reach the next.
class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
  struct Case {
    std::string name;
    Vector2 anchor_min, anchor_max, pivot, anchored, size_delta;
    Vector2 local_xy;  // position of the pivot in the 400 x 200 parent (pivot at its centre)
    Vector2 size;
  };
  // Size is the parent's size times the anchor span, plus the size delta: the inset case gives 400
  // - 20 by 200 - 10. Position is the anchor point plus the anchored position: the top left anchor
  // lies at (-200, 100) from the parent's centre, and adding (5, -5) gives (-195, 95).
  const std::vector<Case> cases = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 30}, {10, 20}, {50, 30}},
      {"top left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 30}, {-195, 95}, {50, 30}},
      {"stretched fills", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {400, 200}},
      {"stretched with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {0, 0}, {380, 190}},
      {"stretched across, pivot low", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 0}, {0, 40}, {0, 0}, {400, 40}},
      {"bottom right", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {10, 10}, {200, -100}, {10, 10}},
  };
  RectTransform* parent = MakeRect("parent", {0, 0}, {400, 200});
  for (const Case& c : cases) {
    RectTransform* rect = MakeRect(c.name, {0, 0}, {1, 1}, parent->gameObject());
    rect->SetAnchorMin(c.anchor_min);
    rect->SetAnchorMax(c.anchor_max);
    rect->SetPivot(c.pivot);
    rect->SetSizeDelta(c.size_delta);
    rect->SetAnchoredPosition(c.anchored);
    EXPECT_EQ(rect->GetLocalPosition().xy(), c.local_xy) << c.name;
    EXPECT_EQ(rect->GetSize(), c.size) << c.name;
    // The rect is measured from the pivot, so its left edge is minus pivot times width: -10 in the
    // bottom right case.
    EXPECT_EQ(rect->GetRect().x, -c.pivot.x * c.size.x) << c.name;
  }
}

TEST_F(RectTransformTest, ParentResizeMovesAnchoredChildren) {
  RectTransform* parent = MakeRect("parent", {0, 0}, {400, 200});
  RectTransform* corner = MakeRect("corner", {0, 0}, {10, 10}, parent->gameObject());
  corner->SetAnchorMin({1, 1});
  corner->SetAnchorMax({1, 1});
  RectTransform* fill = MakeRect("fill", {0, 0}, {0, 0}, parent->gameObject());
  fill->SetAnchorMin({0, 0});
  fill->SetAnchorMax({1, 1});
  RectTransform* inner = MakeRect("inner", {0, 0}, {0, 0}, fill->gameObject());
  inner->SetAnchorMin({1, 0.5f});
  inner->SetAnchorMax({1, 0.5f});

  // Only the parent is written. The inner rectangle hangs on the right edge of `fill`, so its 300
  // is right only if the new width passes through `fill` first.
  parent->SetSizeDelta({600, 300});
  EXPECT_EQ(corner->GetLocalPosition().xy(), (Vector2{300, 150}));
  EXPECT_EQ(fill->GetSize(), (Vector2{600, 300}));
  EXPECT_EQ(inner->GetLocalPosition().xy(), (Vector2{300, 0})) << "grandchildren follow too";
}

TEST_F(RectTransformTest, OffsetsAreEdgesFromTheAnchors) {
  RectTransform* parent = MakeRect("parent", {0, 0}, {400, 200});
  RectTransform* rect = MakeRect("rect", {30, 40}, {50, 60}, parent->gameObject());
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  EXPECT_EQ(rect->GetSize(), (Vector2{400, 200}));
  EXPECT_EQ(rect->GetAnchoredPosition(), (Vector2{0, 0}));
  EXPECT_EQ(rect->GetLocalPosition().xy(), (Vector2{0, 0}));

  // The left edge moves in by 10 and the right by 30, so the width is 400 - 40 = 360; the height
  // is 200 - 60 = 140. The centre moves by half the sum of the offsets: (10 - 30) / 2 = -10 and
  // (20 - 40) / 2 = -10.
  rect->SetOffsetMin({10, 20});
  rect->SetOffsetMax({-30, -40});
  EXPECT_EQ(rect->GetSize(), (Vector2{360, 140}));
  EXPECT_EQ(rect->GetOffsetMin(), (Vector2{10, 20}));
  EXPECT_EQ(rect->GetOffsetMax(), (Vector2{-30, -40}));
  EXPECT_EQ(rect->GetLocalPosition().xy(), (Vector2{-10, -10}));
}

TEST_F(RectTransformTest, PositionWrittenDirectlyKeepsAnchors) {
  RectTransform* parent = MakeRect("parent", {0, 0}, {400, 200});
  RectTransform* rect = MakeRect("rect", {0, 0}, {10, 10}, parent->gameObject());
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  // The lower left anchor is at (-200, -100), so this position must be stored as an anchored (50,
  // 50). After the parent shrinks the anchor is at (-100, -50), and the same 50 gives (-50, 0).
  rect->SetLocalPosition({-150, -50, 3});
  EXPECT_EQ(rect->GetAnchoredPosition(), (Vector2{50, 50}));
  parent->SetSizeDelta({200, 100});
  EXPECT_EQ(rect->GetLocalPosition(), (Vector3{-50, 0, 3})) << "still 50 from the lower left corner, z kept";
}

TEST_F(RectTransformTest, ReplacingTheTransformKeepsPlacementAndChildren) {
  GameObject* object = GameObject::Create("plain");
  object->transform()->SetLocalPosition({7, 8, 0});
  GameObject* child = GameObject::Create("child", object);
  auto* rect = object->ReplaceTransform<RectTransform>();
  EXPECT_EQ(object->transform(), rect);
  EXPECT_EQ(rect->GetLocalPosition(), (Vector3{7, 8, 0}));
  EXPECT_EQ(rect->GetAnchoredPosition(), (Vector2{7, 8}));
  EXPECT_EQ(child->GetParent(), object);
}

TEST_F(RectTransformTest, ScreenCanvasScalesFromThePortraitReference) {
  struct Case {
    std::string name;
    Vector2 screen;
    float match;
    float scale;
    Vector2 canvas_size;
  };
  // The scale is screen width over 1080, and the canvas size is the screen divided by it: 540 /
  // 1080 = 0.5 and 960 / 0.5 = 1920. Matching the height alone would give 2400 / 1920 = 1.25 in
  // the last case, and a canvas only 864 wide.
  const std::vector<Case> cases = {
      {"reference screen", {1080, 1920}, 0, 1, {1080, 1920}},
      {"half size window", {540, 960}, 0, 0.5f, {1080, 1920}},
      {"taller phone, width match", {1080, 2400}, 0, 1, {1080, 2400}},
      // A taller screen keeps the reference width whatever the match, so the sides are never cut.
      {"taller phone, height match", {1080, 2400}, 1, 1, {1080, 2400}},
  };
  for (const Case& c : cases) {
    platform_.SetScreenSize(c.screen);
    canvas_->matchWidthOrHeight = c.match;
    canvas_->FitScreen();
    EXPECT_FLOAT_EQ(canvas_->ScaleFactor(), c.scale) << c.name;
    EXPECT_NEAR(canvas_->GetRectTransform()->GetSize().x, c.canvas_size.x, 1e-3f) << c.name;
    EXPECT_NEAR(canvas_->GetRectTransform()->GetSize().y, c.canvas_size.y, 1e-3f) << c.name;
    const Vector2 centre = canvas_->WorldToScreen({0, 0, 0});
    EXPECT_NEAR(centre.x, c.screen.x / 2, 1e-3f) << c.name;
    EXPECT_NEAR(centre.y, c.screen.y / 2, 1e-3f) << c.name;
    const Vector3 back = canvas_->ScreenToWorld({10, 20});
    EXPECT_NEAR(canvas_->WorldToScreen(back).x, 10, 1e-3f) << c.name;
    EXPECT_NEAR(canvas_->WorldToScreen(back).y, 20, 1e-3f) << c.name;
  }
}

}  // namespace
}  // namespace engine
