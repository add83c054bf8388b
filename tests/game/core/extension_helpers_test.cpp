// The interface code's small toolkit: weighted and filtered random picks, the lerp with its
// tiny-end rule, duration texts, trigger entries added and removed by kind, drags passed on to
// a scroll view, curves, circles and turning towards a direction.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_fixture.h"
#include "game/core/extend_action.h"
#include "game/core/number_ex.h"
#include "game/ui/event_trigger_ex.h"
#include "game/ui/quor_static_action.h"

using namespace torchfall;

namespace {

// ---- random picks ----

TEST(ExtendActionTest, RandRatePicksByWeightAndNeverAnEmptyWeightAfterTheFirst) {
  // The shares fit a draw from 0 to the sum, both included, that goes to the first index whose
  // running sum reaches it. For {0, 0, 5}, 0 goes to index 0 and 1 to 5 go to index 2. For {1, 1},
  // 0 and 1 go to index 0 and 2 goes to index 1.
  struct Case {
    const char* name;
    std::vector<int> rate;
    std::map<int, double> share;  // of the draws, for every index that may come up
  };
  constexpr int kMax = INT_MAX;
  const std::vector<Case> cases = {
      {"[0, 0, 5]: index 0 once in six, 1 never", {0, 0, 5}, {{0, 1.0 / 6}, {2, 5.0 / 6}}},
      {"one weight", {3}, {{0, 1}}},
      {"even weights, the first a little ahead", {1, 1}, {{0, 2.0 / 3}, {1, 1.0 / 3}}},
      {"weights whose sum no int holds", {kMax, kMax}, {{0, 0.5}, {1, 0.5}}},
      {"no weights", {}, {{-1, 1}}},
  };
  constexpr int kDraws = 6000;
  for (const Case& c : cases) {
    // Each case starts from the same seed, so its counts repeat and do not depend on the cases
    // before it.
    engine::Random::SetSeed(20240611);
    std::map<int, int> seen;
    for (int i = 0; i < kDraws; ++i) {
      ++seen[ExtendAction::RandRate(c.rate)];
    }
    for (const auto& [index, count] : seen) {
      EXPECT_TRUE(c.share.contains(index))
          << c.name << ": index " << index << " came up " << count << " times";
    }
    for (const auto& [index, share] : c.share) {
      // An index that never came up is read as 0 through the map and fails here. Over 6000 draws
      // an even share has a standard deviation of about 0.0065, so 0.03 leaves wide room.
      EXPECT_NEAR(seen[index] / static_cast<double>(kDraws), share, 0.03) << c.name << ": index " << index;
    }
  }
}

TEST(RandomExTest, RangeAvoidsTheExcludedNumbersUntilItHasDrawnTwentyTimes) {
  engine::Random::SetSeed(7);
  for (int i = 0; i < 500; ++i) {
    // The upper bound 4 is left out, so without 1 and 2 only 0 and 3 remain. About half of the
    // draws hit an excluded number and are made again.
    const int drawn = RandomEx::Range({1, 2}, 0, 4);
    ASSERT_TRUE(drawn == 0 || drawn == 3) << "draw " << i << " gave " << drawn;
  }
  {
    engine::LogCapture log;
    EXPECT_EQ(RandomEx::Range({0, 1, 2}, 0, 4), 3) << "only 3 is left";
    EXPECT_FALSE(log.Contains("达到最大错误次数"));
  }
  engine::LogCapture log;
  // 5 is the only number in the range, so every try is rejected. A caller can thus get an excluded
  // number back, and the log line tells of it.
  EXPECT_EQ(RandomEx::Range({5}, 5, 6), 5) << "the whole range is excluded: the last draw all the same";
  // The counter outlives the call, so it is read here before another Range call can change it.
  EXPECT_EQ(RandomEx::L_Errorcount, RandomEx::ErrorCount + 1) << "gave up after twenty draws";
  EXPECT_TRUE(log.Contains("达到最大错误次数，跳出循环 + 请检查代码是否存在问题"));
}

// ---- numbers ----

TEST(FloatExTest, LerpStartsFromNothingWhenTheEndIsTiny) {
  struct Case {
    const char* name;
    float start, end, value, want;
  };
  // An end of 0.001 or less drops the start and gives end x share: 0.0005 x 0.5 = 0.00025 and -4 x
  // 0.5 = -2, although the start is 2.
  const std::vector<Case> cases = {
      {"an end of 0.001 or less starts from 0", 2, 0.0005f, 0.5f, 0.00025f},
      {"an end of exactly 0.001 still does", 2, 0.001f, 1, 0.001f},
      {"a negative end does", 2, -4, 0.5f, -2},
      {"a larger end starts from start", 2, 4, 0.5f, 3},
      {"the share is clamped above", 2, 4, 1.5f, 4},
      {"and below", 2, 4, -1, 2},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(FloatEx::Lerp(c.start, c.end, c.value), c.want) << c.name;
  }
}

TEST(FloatExTest, FloatsnormalizedDividesByTheSumInPlace) {
  std::vector<float> weights = {1, 3, 4};
  std::vector<float>& same = FloatEx::Floatsnormalized(weights);
  EXPECT_EQ(&same, &weights) << "the list itself comes back";
  // The sum is 8, and eighths are exact in a float, so the lists can be compared for equality.
  EXPECT_EQ(weights, (std::vector<float>{0.125f, 0.375f, 0.5f}));
  EXPECT_EQ(FloatEx::NorFloat, 8);

  std::vector<float> empty;
  FloatEx::Floatsnormalized(empty);
  EXPECT_TRUE(empty.empty());
  // NorFloat keeps the sum of an earlier call when the list is empty, so after such a call it does
  // not describe the list just passed.
  EXPECT_EQ(FloatEx::NorFloat, 8) << "an empty list sums nothing";

  std::vector<float> zeros = {0, 0};
  FloatEx::Floatsnormalized(zeros);
  // 0 / 0 is not a number and reaches the caller, who has to make sure that the sum is not 0.
  EXPECT_FALSE(std::isfinite(zeros[0])) << "a zero sum is not mended";
}

TEST(QuorStaticActionTest, FloatTimeStringWritesColonSeparatedFields) {
  struct Case {
    float time;
    const char* want;
    const char* why;
  };
  // Fields have no leading zeros, so 60 gives 1:0 and not 1:00. The size of the time sets how many
  // there are: 3725 = 3600 + 2 x 60 + 5 gives three, and 90061 = 86400 + 3600 + 60 + 1 gives four.
  const std::vector<Case> cases = {
      {0, "0", "seconds"},
      {45, "45", "seconds"},
      {59.6f, "60", "rounded, not carried into a minute"},
      {60, "1:0", "minutes"},
      {90, "1:30", "minutes"},
      {3599, "59:59", "minutes"},
      {3600, "1:0:0", "hours"},
      {3725, "1:2:5", "hours"},
      {86400, "1:0:0:0", "days"},
      {90061, "1:1:1:1", "days"},
      {86490, "1:0:2:30", "past a day the minutes (1.5) are rounded, halves to even"},
      {2.5f, "2", "a half rounds to even"},
      {3.5f, "4", "a half rounds to even"},
      {-5, "-5", "a negative time"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuorStaticAction::floatTimeString(c.time), c.want) << "time " << c.time << ": " << c.why;
  }
  // Neither value fits an integer, and converting such a float to one is undefined in C++, so only
  // the presence of some text is asked for.
  EXPECT_FALSE(QuorStaticAction::floatTimeString(1e30f).empty()) << "a huge time still gives a text";
  EXPECT_FALSE(QuorStaticAction::floatTimeString(std::nanf("")).empty()) << "so does a broken one";
}

// ---- geometry ----

TEST(GeometryHelpersTest, DirectionsCirclesAndCurves) {
  struct Direction {
    engine::Vector2 pos, target;
    bool away;
  };
  // The answers fit a dot product of 0 or less: (1, 0) and (0, 1) give 0 and true, (1, 0) and (1,
  // 1) give 1 and false. A zero vector therefore counts as away.
  for (const Direction& d : std::vector<Direction>{{{1, 0}, {0, 1}, true},
                                                   {{1, 0}, {1, 1}, false},
                                                   {{1, 0}, {-1, 0.5f}, true},
                                                   {{0, 0}, {1, 1}, true}}) {
    EXPECT_EQ(ExtendAction::IsDirection(d.pos, d.target), d.away)
        << "(" << d.pos.x << ", " << d.pos.y << ") and (" << d.target.x << ", " << d.target.y << ")";
  }

  struct Circle {
    const char* name;
    engine::Vector3 got, want;
  };
  // Angles are in degrees, from the positive x axis towards positive y, and the radius comes last:
  // centre (1, 1), 180 and 3 give (1 - 3, 1) = (-2, 1).
  const std::vector<Circle> circles = {
      {"flat, a quarter turn",
       engine::Vector3(QuorMath::CenterRotation(engine::Vector2{0, 0}, 90, 2)),
       {0, 2, 0}},
      {"flat, around a centre",
       engine::Vector3(QuorMath::CenterRotation(engine::Vector2{1, 1}, 180, 3)),
       {-2, 1, 0}},
      {"with depth: the centre's depth stays",
       QuorMath::CenterRotation(engine::Vector3{1, 1, 5}, -90, 1),
       {1, 0, 5}},
  };
  for (const Circle& c : circles) {
    EXPECT_NEAR(c.got.x, c.want.x, 1e-5f) << c.name;
    EXPECT_NEAR(c.got.y, c.want.y, 1e-5f) << c.name;
    EXPECT_NEAR(c.got.z, c.want.z, 1e-5f) << c.name;
  }

  struct Curve {
    const char* name;
    std::vector<engine::Vector2> points;
    float t;
    engine::Vector2 want;
  };
  // The weights of the cubic at 0.25 are 27, 27, 9 and 1 sixty-fourths. That makes x = (9 x 4 + 1
  // x 4) / 64 = 0.625 and y = (27 x 4 + 9 x 4) / 64 = 2.25.
  const std::vector<Curve> curves = {
      {"one point is itself", {{3, 4}}, 0.7f, {3, 4}},
      {"a line, half way", {{0, 0}, {2, 4}}, 0.5f, {1, 2}},
      {"a quadratic arch peaks at half its control height", {{0, 0}, {1, 2}, {2, 0}}, 0.5f, {1, 1}},
      {"a cubic, a quarter of the way", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, 0.25f, {0.625f, 2.25f}},
      {"t below 0 is the start", {{0, 0}, {1, 2}, {2, 0}}, -3, {0, 0}},
      {"t above 1 is the end", {{0, 0}, {1, 2}, {2, 0}}, 3, {2, 0}},
  };
  for (const Curve& c : curves) {
    const engine::Vector2 got = ExtendAction::GetBezierPoint(c.points, c.t);
    EXPECT_NEAR(got.x, c.want.x, 1e-5f) << c.name;
    EXPECT_NEAR(got.y, c.want.y, 1e-5f) << c.name;
  }
  engine::LogCapture log;
  EXPECT_EQ(ExtendAction::GetBezierPoint({}, 0.5f), (engine::Vector2{0, 0}));
  EXPECT_TRUE(log.Contains("at least one control point")) << "a curve without points is said, not a crash";
}

TEST(ExtendActionTest, MoveObj2DTurnsTheUpAxisTowardsTheTargetInThePlane) {
  engine::World world;
  engine::GameObject* object = engine::GameObject::Create("Arrow");
  // The depth 7 differs from the depth of the targets, so a direction that kept z would turn the
  // object out of the plane.
  object->transform()->SetLocalPosition({2, 3, 7});
  const float half = std::sqrt(0.5f);
  struct Case {
    const char* name;
    std::function<Quaternion()> turn;
    Quaternion want;  // up to the sign, which means the same turn
  };
  // With a transform the second argument is a point, and the direction is that point minus the
  // position: (5, 3) - (2, 3) = (3, 0), to the right. With a rotation the argument is the
  // direction itself.
  const std::vector<Case> cases = {
      {"to the right: a quarter turn clockwise",
       [&] {
         return ExtendAction::MoveObj2D(object->transform(), {5, 3, -4}, 1);
       },
       {0, 0, -half, half}},
      {"straight up: no turn",
       [&] {
         return ExtendAction::MoveObj2D(object->transform(), {2, 9, 0}, 1);
       },
       Quaternion::Identity()},
      {"straight down: half a turn about the screen's axis",
       [&] {
         // Up and down are opposite, so many axes would give half a turn. The z axis is the one
         // that keeps the object in the plane.
         return ExtendAction::MoveObj2D(object->transform(), {2, -9, 0}, 1);
       },
       {0, 0, 1, 0}},
      {"half way to the left",
       [&] {
         // Left is a quarter turn, and half of it is 45 degrees. A quaternion holds the sine and
         // cosine of half the angle, here 22.5 degrees or pi / 8.
         return ExtendAction::MoveObj2D(object->transform(), {-8, 3, 0}, 0.5f);
       },
       {0, 0, std::sin(3.14159265f / 8), std::cos(3.14159265f / 8)}},
      {"a share above 1 goes no further",
       [&] {
         return ExtendAction::MoveObj2D(object->transform(), {-8, 3, 0}, 4);
       },
       {0, 0, half, half}},
      {"from a rotation, towards the left",
       [] {
         return ExtendAction::MoveObj2D(Quaternion::Identity(), {-1, 0, 9}, 1);
       },
       {0, 0, half, half}},
      {"from a quarter turn, half way back up",
       [&] {
         return ExtendAction::MoveObj2D(Quaternion{0, 0, half, half}, {0, 1, 0}, 0.5f);
       },
       {0, 0, std::sin(3.14159265f / 8), std::cos(3.14159265f / 8)}},
  };
  for (const Case& c : cases) {
    const Quaternion got = c.turn();
    // A quaternion and its negative are the same turn. A negative dot product shows that the
    // result has the other sign, which is then flipped before comparing.
    const float sign =
        got.x * c.want.x + got.y * c.want.y + got.z * c.want.z + got.w * c.want.w < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(got.x * sign, c.want.x, 1e-4f) << c.name;
    EXPECT_NEAR(got.y * sign, c.want.y, 1e-4f) << c.name;
    EXPECT_NEAR(got.z * sign, c.want.z, 1e-4f) << c.name;
    EXPECT_NEAR(got.w * sign, c.want.w, 1e-4f) << c.name;
  }
  // MoveObj2D only returns a rotation, so each case starts from the unturned object and a caller
  // has to apply the result.
  EXPECT_EQ(object->transform()->GetEulerAngles(), (engine::Vector3{0, 0, 0})) << "nothing is applied";
  // This comes from the last case that passed a transform, (-8, 3) - (2, 3) = (-10, 0). The two
  // cases with a rotation ran after it and left v as it was.
  EXPECT_EQ(ExtendAction::v, (engine::Vector3{-10, 0, 0})) << "the last direction, without depth";
}

// ---- trigger entries ----

class TriggerEntriesTest : public engine::testing::UiFixture {
 protected:
  // Calls of each handler when the trigger gets one event of `kind`.
  std::map<std::string, int> Fire(engine::EventTriggerType kind) {
    // Counts start afresh for each event, and a handler that is not called leaves no key, so an
    // empty map means that nothing ran.
    calls.clear();
    trigger->OnPointerEvent(kind, {});
    return calls;
  }
  EventTriggerEx::Callback Counting(const std::string& name) {
    // The name is captured by value but the fixture by pointer, so the callback may outlive the
    // string and not the fixture.
    return [this, name](const engine::PointerEventData&) { ++calls[name]; };
  }

  engine::EventTrigger* trigger =
      MakeImage("Button", {0, 0}, {100, 100})->gameObject()->AddComponent<engine::EventTrigger>();
  std::map<std::string, int> calls;
};

TEST_F(TriggerEntriesTest, RemovalsTouchOnlyTheFirstEntryOfTheirKind) {
  using Kind = engine::EventTriggerType;
  struct Case {
    const char* name;
    std::function<bool(const EventTriggerEx::Callback& shared, const EventTriggerEx::Callback& other)> act;
    // Tells whether an entry of the kind exists, not whether a callback was taken out of it.
    bool found;
    std::map<std::string, int> clicks;  // then one click calls these
    std::map<std::string, int> downs;   // and one press these
  };
  // Untouched, one click calls shared twice and second once, and one press calls shared once. The
  // counts of each case are read against that.
  const std::vector<Case> cases = {
      {"remove a callback from the first click entry",
       [this](const auto& shared, const auto&) {
         return EventTriggerEx::OnRemoveEvent(trigger, Kind::PointerClick, shared);
       },
       true,
       {{"shared", 1}, {"second", 1}},
       {{"shared", 1}}},
      {"a callback the first entry does not hold: found, nothing removed",
       [this](const auto&, const auto& other) {
         return EventTriggerEx::OnRemoveEvent(trigger, Kind::PointerClick, other);
       },
       true,
       {{"shared", 2}, {"second", 1}},
       {{"shared", 1}}},
      {"no entry of that kind",
       [this](const auto& shared, const auto&) {
         return EventTriggerEx::OnRemoveEvent(trigger, Kind::Drag, shared);
       },
       false,
       {{"shared", 2}, {"second", 1}},
       {{"shared", 1}}},
      {"empty the first click entry",
       [this](const auto&, const auto&) {
         return EventTriggerEx::OnRemoveEventTypeAll(trigger, Kind::PointerClick);
       },
       true,
       {{"shared", 1}, {"second", 1}},
       {{"shared", 1}}},
      {"empty a kind it has no entry of",
       [this](const auto&, const auto&) {
         return EventTriggerEx::OnRemoveEventTypeAll(trigger, Kind::EndDrag);
       },
       false,
       {{"shared", 2}, {"second", 1}},
       {{"shared", 1}}},
      {"empty every entry",
       [this](const auto&, const auto&) {
         EventTriggerEx::OnRemoveEventAll(trigger);
         return true;
       },
       true,
       {},
       {}},
  };
  for (const Case& c : cases) {
    trigger->triggers.clear();
    const EventTriggerEx::Callback shared = Counting("shared");
    // Two click entries and a press entry share one callback; the second click entry has another.
    EventTriggerEx::OnAddEvent(trigger, Kind::PointerClick, shared);
    EventTriggerEx::OnAddEvent(trigger, Kind::PointerClick, shared);
    // OnAddEvent appends a new entry on each call, even for a kind already there, so back() is the
    // second click entry.
    trigger->triggers.back().callback.AddListener(Counting("second"));
    EventTriggerEx::OnAddEvent(trigger, Kind::PointerDown, shared);
    EXPECT_EQ(c.act(shared, Counting("other")), c.found) << c.name;
    EXPECT_EQ(Fire(Kind::PointerClick), c.clicks) << c.name;
    EXPECT_EQ(Fire(Kind::PointerDown), c.downs) << c.name;
    EXPECT_EQ(trigger->triggers.size(), 3u) << c.name << ": entries stay, emptied or not";
  }
  EXPECT_FALSE(EventTriggerEx::OnRemoveEvent(nullptr, Kind::PointerClick, Counting("x")));
  EXPECT_FALSE(EventTriggerEx::OnRemoveEventTypeAll(nullptr, Kind::PointerClick));
}

TEST_F(TriggerEntriesTest, AddEventGivesTheObjectOneTriggerAndRemembersIt) {
  // The parent has a trigger of its own, yet plain gets a new one: AddEvent looks at the object
  // itself and not up the tree.
  engine::GameObject* plain = engine::GameObject::Create("Plain", trigger->gameObject());
  TransformEx::AddEvent(plain->transform(), engine::EventTriggerType::PointerClick, Counting("first"));
  engine::EventTrigger* made = plain->GetComponent<engine::EventTrigger>();
  ASSERT_NE(made, nullptr) << "a trigger is added where there was none";
  EXPECT_EQ(TransformEx::l_Event().Get(), made);
  TransformEx::AddEvent(plain->transform(), engine::EventTriggerType::PointerClick, Counting("second"));
  EXPECT_EQ(plain->GetComponents<engine::EventTrigger>().size(), 1u) << "and reused after";
  made->OnPointerEvent(engine::EventTriggerType::PointerClick, {});
  EXPECT_EQ(calls, (std::map<std::string, int>{{"first", 1}, {"second", 1}}));

  TransformEx::AddEvent(trigger->transform(), engine::EventTriggerType::PointerDown, Counting("own"));
  EXPECT_EQ(TransformEx::l_Event().Get(), trigger) << "an object's own trigger is used";
  EXPECT_EQ(TransformEx::FindTopParent(plain->transform()), canvas_object_->transform());
  EXPECT_EQ(TransformEx::FindTopParent(canvas_object_->transform()), canvas_object_->transform());
}

// A control with its own trigger keeps drags to itself, so the scroll view around it stands
// still, until Scr_EventAwake passes them on.
class ScrollForwardTest : public engine::testing::UiFixture {
 protected:
  ScrollForwardTest() {
    engine::UiImage* view = MakeImage("Scroll View", {0, 0}, {400, 400});
    scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    content = MakeRect("Content", {0, 0}, {400, 1000}, view->gameObject());
    // With anchors and pivot at the top edge, y is 0 when the view shows the start of the content
    // and grows as the content is pushed up.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    // Between stretched anchors a width delta of 0 means as wide as the view. The height of 1000
    // leaves 1000 - 400 = 600 to scroll, more than the drags use.
    content->SetSizeDelta({0, 1000});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    scroll->horizontal = false;
    // Without inertia the content stops with the finger, and Clamped allows no overshoot, so the
    // test can ask for exact positions.
    scroll->inertia = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    engine::UiImage* item = MakeImage("Item", {0, 0}, {300, 100}, content->gameObject());
    item->rectTransform()->SetAnchorMin({0.5f, 1});
    item->rectTransform()->SetAnchorMax({0.5f, 1});
    // The view's top edge is at 200, which puts the item around 200 - 100 = 100, where the drags
    // begin.
    item->rectTransform()->SetAnchoredPosition({0, -100});
    trigger = item->gameObject()->AddComponent<engine::EventTrigger>();
    EventTriggerEx::OnAddEvent(trigger, engine::EventTriggerType::PointerClick,
                               [](const engine::PointerEventData&) {});
  }
  void Drag(engine::Vector2 from, engine::Vector2 to) {
    platform_.InjectDown(Screen(from), 1);
    Frame();
    // The fourth move already reaches the end point (4 / 4 = 1), so the release adds no movement
    // of its own.
    for (int i = 1; i <= 4; ++i) {
      platform_.InjectMove(Screen(engine::Lerp(from, to, static_cast<float>(i) / 4)), 1);
      Frame();
    }
    platform_.InjectUp(Screen(to), 1);
    Frame();
  }

  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  engine::EventTrigger* trigger = nullptr;
};

TEST_F(ScrollForwardTest, DragsOnATriggerScrollTheViewOnceForwarded) {
  Drag({0, 100}, {0, 250});
  EXPECT_EQ(content->GetAnchoredPosition().y, 0) << "the trigger took the drag";
  // Adds the forwarding component to the trigger's object; the same drag is then repeated to show
  // the difference.
  EventTriggerEx::Scr_EventAwake(scroll, trigger);
  auto* forward = trigger->GetComponent<ScrollRectEventAdd>();
  ASSERT_NE(forward, nullptr);
  EXPECT_EQ(forward->Scroll.Get(), scroll);
  Drag({0, 100}, {0, 250});
  // The finger went from 100 to 250, and the full 150 arrives, counted from the point of the
  // press.
  EXPECT_EQ(content->GetAnchoredPosition().y, 150) << "the view follows the finger";
  // The item is 100 high and has moved up by 150, so this press no longer lands on it but on the
  // view around it. The content goes on from 150 by 60 to 210.
  Drag({0, 100}, {0, 160});
  EXPECT_EQ(content->GetAnchoredPosition().y, 210) << "a second drag goes on from there";
}

}  // namespace
