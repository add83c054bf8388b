/*
 * Builds small trees of rectangles on the fixture's canvas, gives them layout components and
 * compares the resulting sizes and positions with numbers worked out by hand. Three tests set the
 * component fields and then force a rebuild of the root, because they read the result straight
 * after it. The last one forces nothing and runs whole frames, so it covers the layout that a
 * frame does. Positions have y upwards, so a vertical stack goes down in y.
 */
#include "engine/ui/layout.h"

#include <string>
#include <vector>

#include "engine/ui/rich_text_label.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

class LayoutTest : public UiFixture {};

// What a child must end up as; the size is listed too because a group that controls its children
// changes it.
struct Placed {
  Vector2 position;  // centre, in the group's space
  Vector2 size;
};

TEST_F(LayoutTest, VerticalGroupPlacesChildren) {
  // Padding is listed left, right, top, bottom. In the first case the first child starts at x -100
  // + 10 = -90 and y 150 - 20 = 130, so its centre is (-65, 110); the second starts at y 130 - 40
  // - 5 = 85. In the expanded case the preferred heights use 70 of 300, and the other 230 is
  // shared as 115 each, which gives 135 and 165.
  struct Case {
    std::string name;
    RectOffset padding;
    float spacing;
    TextAnchor alignment;
    bool control_width, control_height, expand_width, expand_height;
    std::vector<Placed> expected;
  };
  // A 200 x 300 group (pivot centred: x from -100 to 100, y from -150 to 150) with children
  // of 50 x 40 and 80 x 60 (preferred sizes given by LayoutElement 30 x 20 and 40 x 50).
  const std::vector<Case> cases = {
      {"own sizes, upper left",
       {10, 0, 20, 0},
       5,
       TextAnchor::UpperLeft,
       false,
       false,
       false,
       false,
       {{{-65, 110}, {50, 40}}, {{-50, 55}, {80, 60}}}},
      {"own sizes, middle centre",
       {},
       10,
       TextAnchor::MiddleCenter,
       false,
       false,
       false,
       false,
       {{{0, 35}, {50, 40}}, {{0, -25}, {80, 60}}}},
      {"own sizes, lower right",
       {0, 10, 0, 10},
       0,
       TextAnchor::LowerRight,
       false,
       false,
       false,
       false,
       {{{65, -60}, {50, 40}}, {{50, -110}, {80, 60}}}},
      {"controlled preferred sizes",
       {},
       0,
       TextAnchor::UpperLeft,
       true,
       true,
       false,
       false,
       {{{-85, 140}, {30, 20}}, {{-80, 105}, {40, 50}}}},
      {"controlled and expanded",
       {},
       0,
       TextAnchor::UpperLeft,
       true,
       true,
       true,
       true,
       {{{0, 82.5f}, {200, 135}}, {{0, -67.5f}, {200, 165}}}},
  };
  for (const Case& c : cases) {
    RectTransform* group_rect = MakeRect(c.name, {0, 0}, {200, 300});
    auto* group = group_rect->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = c.padding;
    group->spacing = c.spacing;
    group->childAlignment = c.alignment;
    group->childControlWidth = c.control_width;
    group->childControlHeight = c.control_height;
    group->childForceExpandWidth = c.expand_width;
    group->childForceExpandHeight = c.expand_height;
    RectTransform* a = MakeRect("a", {0, 0}, {50, 40}, group_rect->gameObject());
    auto* ea = a->gameObject()->AddComponent<LayoutElement>();
    ea->preferredWidth = 30;
    ea->preferredHeight = 20;
    RectTransform* b = MakeRect("b", {0, 0}, {80, 60}, group_rect->gameObject());
    auto* eb = b->gameObject()->AddComponent<LayoutElement>();
    eb->preferredWidth = 40;
    eb->preferredHeight = 50;
    // An inactive child must take no room: in the centred case its height of 10 and one more
    // spacing of 10 would move both other children up by 10.
    RectTransform* hidden = MakeRect("hidden", {0, 0}, {10, 10}, group_rect->gameObject());
    hidden->gameObject()->SetActive(false);

    LayoutRebuilder::ForceRebuildLayoutImmediate(group_rect);
    const std::vector<RectTransform*> children = {a, b};
    for (std::size_t i = 0; i < children.size(); ++i) {
      // GetRect is relative to the pivot, so its corner plus half its size is added to the pivot's
      // position to get the centre.
      const RectF r = children[i]->GetRect();
      const Vector2 centre = children[i]->GetLocalPosition().xy() + Vector2{r.x + r.w / 2, r.y + r.h / 2};
      EXPECT_EQ(centre, c.expected[i].position) << c.name << ", child " << i;
      EXPECT_EQ(children[i]->GetSize(), c.expected[i].size) << c.name << ", child " << i;
    }
    DestroyImmediate(group_rect->gameObject());
  }
}

TEST_F(LayoutTest, HorizontalGroupWithFitterSizesToContent) {
  RectTransform* row = MakeRect("row", {0, 0}, {10, 10});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->padding = {5, 5, 2, 2};
  group->spacing = 10;
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  auto* fitter = row->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  MakeRect("a", {0, 0}, {40, 20}, row->gameObject());
  MakeRect("b", {0, 0}, {60, 30}, row->gameObject());

  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  // The row grows from 10 x 10 to 120 x 34: widths, spacing and padding add up across, but only
  // the taller child counts for the height.
  EXPECT_EQ(row->GetSize(), (Vector2{5 + 40 + 10 + 60 + 5, 2 + 30 + 2}));
  const RectTransform* b = dynamic_cast<RectTransform*>(row->gameObject()->GetChild(1)->transform());
  // The left edge is at -60 and b starts 55 further in; half its width more puts its centre at 25.
  EXPECT_EQ(b->GetLocalPosition().x, -row->GetSize().x / 2 + 5 + 40 + 10 + 30);
}

TEST_F(LayoutTest, TextFitterGrowsWithContentAndWraps) {
  RectTransform* rect = MakeRect("label", {0, 0}, {100, 10});
  auto* text = rect->gameObject()->AddComponent<RichTextLabel>();
  text->SetFontSize(20);
  text->SetText("abcdefghij");  // ten Latin letters of half a size each: 100 wide, one line
  auto* fitter = rect->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  EXPECT_EQ(rect->GetSize(), (Vector2{100, 20}));

  text->SetText("攻击力提高了");  // six ideographs of a full size: 120 wide, so two lines in 100
  LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  EXPECT_EQ(rect->GetSize(), (Vector2{100, 40}));

  // Measured in the old width of 100 the height would stay at 40, so a height of 20 shows that the
  // new width was applied first.
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  EXPECT_EQ(rect->GetSize(), (Vector2{120, 20})) << "width first, then the height in that width";
}

TEST_F(LayoutTest, CanvasesAreLaidOutEveryFrame) {
  RectTransform* column = MakeRect("column", {0, 0}, {100, 100});
  auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->childForceExpandHeight = false;
  RectTransform* a = MakeRect("a", {0, 0}, {100, 30}, column->gameObject());
  RectTransform* b = MakeRect("b", {0, 0}, {100, 30}, column->gameObject());
  Frame();
  EXPECT_EQ(b->GetLocalPosition().y, 50 - 30 - 15);
  // The column's top edge is at 50, so b moves from 5 to -15 when a grows by 20.
  a->SetSizeDelta({100, 50});
  Frame();
  EXPECT_EQ(b->GetLocalPosition().y, 50 - 50 - 15);
}

}  // namespace
}  // namespace engine
