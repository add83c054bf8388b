/*
 * Checks which object gets a pointer event and in what order, and how fingers are shared between
 * UI and world objects. Injected input is handled when a frame runs: EventSystem finds what lies
 * under the pointer, and an EventTrigger or TouchSelectable there answers. Recorder turns trigger
 * calls into lines of text, so that whole sequences can be compared. The last two tests take the
 * event system away, one in the middle of a frame and one before the tap, and expect no further
 * events.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/input/collider2d.h"
#include "engine/input/finger_filter.h"
#include "engine/input/touch_selectable.h"
#include "engine/ui/event_trigger.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

class EventSystemTest : public UiFixture {};

// Keeps the order of the hits, since the tests compare which one is on top.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
  std::vector<std::string> names;
  names.reserve(hits.size());
  for (const RaycastResult& hit : hits) {
    names.push_back(hit.gameObject->GetName());
  }
  return names;
}

TEST_F(EventSystemTest, RaycastFindsTargetsTopmostFirst) {
  UiImage* back = MakeImage("back", {0, 0}, {400, 400});
  MakeImage("front", {50, 0}, {100, 100}, back->gameObject());
  UiImage* quiet = MakeImage("quiet", {0, 0}, {100, 100});
  quiet->raycastTarget = false;
  UiImage* off = MakeImage("off", {0, 0}, {100, 100});
  off->SetEnabled(false);
  MakeImage("later sibling", {-150, 0}, {50, 50});

  EventSystem* system = EventSystem::current();
  ASSERT_NE(system, nullptr);
  // The front image covers x 0 to 100 and the back one -200 to 200, so both are hit at 60. A child
  // is above its parent, and a later sibling is above an earlier one and that one's children.
  EXPECT_EQ(Names(system->RaycastAll(Screen({60, 0}))), (std::vector<std::string>{"front", "back"}));
  EXPECT_EQ(Names(system->RaycastAll(Screen({-150, 0}))),
            (std::vector<std::string>{"later sibling", "back"}));
  EXPECT_EQ(Names(system->RaycastAll(Screen({-190, 190}))), (std::vector<std::string>{"back"}));
  EXPECT_TRUE(system->RaycastAll(Screen({300, 300})).empty());
}

TEST_F(EventSystemTest, CanvasGroupsAndMasksLimitHits) {
  UiImage* panel = MakeImage("panel", {0, 0}, {200, 200});
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  RectTransform* window = MakeRect("window", {0, 0}, {100, 100});
  window->gameObject()->AddComponent<RectMask2D>();
  MakeImage("wide", {0, 0}, {300, 50}, window->gameObject());

  EventSystem* system = EventSystem::current();
  // The wide image reaches x 150, but its mask ends at 50, so at 90 the hit goes to the panel,
  // which ends at 100. Turning off blocksRaycasts takes the group's own object out of the hits.
  EXPECT_EQ(Names(system->RaycastAll(Screen({0, 0}))), (std::vector<std::string>{"wide", "panel"}));
  EXPECT_EQ(Names(system->RaycastAll(Screen({90, 0}))), (std::vector<std::string>{"panel"}))
      << "the part outside the mask is not hit";
  group->blocksRaycasts = false;
  EXPECT_EQ(Names(system->RaycastAll(Screen({0, 0}))), (std::vector<std::string>{"wide"}));
}

TEST_F(EventSystemTest, ScreenCanvasIsAboveWorldCanvas) {
  GameObject* world_canvas = GameObject::Create("WorldCanvas");
  auto* canvas = world_canvas->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  auto* rect = dynamic_cast<RectTransform*>(world_canvas->transform());
  rect->SetSizeDelta({4, 4});  // world units, around the origin
  GameObject* label = GameObject::Create("world label", world_canvas);
  label->ReplaceTransform<RectTransform>()->SetSizeDelta({2, 2});
  label->AddComponent<UiImage>();
  MakeImage("screen", {0, 0}, {50, 50});

  EventSystem* system = EventSystem::current();
  EXPECT_EQ(Names(system->RaycastAll(Screen({0, 0}))), (std::vector<std::string>{"screen", "world label"}));
  // 0.9 world units right of the centre: the stand-in camera shows 192 pixels per unit.
  EXPECT_EQ(Names(system->RaycastAll({540 + 0.9f * 192, 960})), (std::vector<std::string>{"world label"}));
}

struct Recorder {
  std::vector<std::string> events;
  // Each listener owns its line of text but holds a pointer to this Recorder, so the recorder has
  // to stay where it is for as long as the trigger can fire.
  void Watch(EventTrigger* trigger, const std::string& name) {
    const std::vector<std::pair<EventTriggerType, std::string>> kinds = {
        {EventTriggerType::PointerEnter, "enter"}, {EventTriggerType::PointerExit, "exit"},
        {EventTriggerType::PointerDown, "down"},   {EventTriggerType::PointerUp, "up"},
        {EventTriggerType::PointerClick, "click"}, {EventTriggerType::BeginDrag, "begin drag"},
        {EventTriggerType::Drag, "drag"},          {EventTriggerType::EndDrag, "end drag"},
    };
    for (const auto& [kind, label] : kinds) {
      std::string line = name;
      line += ' ';
      line += label;
      trigger->AddListener(
          kind, [this, line = std::move(line)](const PointerEventData&) { events.push_back(line); });
    }
  }
};

TEST_F(EventSystemTest, TriggerSeesPointerEventsInOrder) {
  struct Case {
    std::string name;
    int finger;
    std::vector<Vector2> path;  // down at the first point, moves, up at the last
    std::vector<std::string> expected;
  };
  // A lifted touch is over nothing, so it ends with an exit, while a mouse goes on hovering. A
  // drag released on the box still clicks, because the trigger takes both press and drag, and the
  // end of the drag follows the click. Released outside there is no click, but up and end drag
  // still go to the box. Two moves give one begin and two drags.
  const std::vector<Case> cases = {
      {"touch tap", 1, {{0, 0}, {0, 0}}, {"box enter", "box down", "box up", "box click", "box exit"}},
      {"touch drag",
       1,
       {{0, 0}, {30, 0}, {60, 0}},
       {"box enter", "box down", "box begin drag", "box drag", "box drag", "box up", "box click",
        "box end drag", "box exit"}},
      {"touch leaves and is lifted outside",
       1,
       {{0, 0}, {300, 0}},
       {"box enter", "box down", "box exit", "box begin drag", "box drag", "box up", "box end drag"}},
      {"mouse click stays hovering", 0, {{0, 0}, {0, 0}}, {"box enter", "box down", "box up", "box click"}},
  };
  for (const Case& c : cases) {
    UiImage* box = MakeImage("box", {0, 0}, {200, 200});
    Recorder recorder;
    recorder.Watch(box->gameObject()->AddComponent<EventTrigger>(), "box");
    platform_.InjectDown(Screen(c.path.front()), c.finger);
    Frame();
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
      platform_.InjectMove(Screen(c.path[i]), c.finger);
      Frame();
    }
    // A tap has two equal points and is sent without a move. Otherwise the last move shares a
    // frame with the release.
    if (c.path.size() > 2 || c.path.back() != c.path.front()) {
      platform_.InjectMove(Screen(c.path.back()), c.finger);
    }
    platform_.InjectUp(Screen(c.path.back()), c.finger);
    Frame();
    EXPECT_EQ(recorder.events, c.expected) << c.name;
    // Unlike a touch, the mouse stays where it is after the release, so it is moved off the box
    // before the box goes.
    if (c.finger == 0) {
      platform_.InjectMove(Screen({400, 400}), 0);  // the mouse moves off
      Frame();
    }
    DestroyImmediate(box->gameObject());
  }
}

TEST_F(EventSystemTest, FingerOverUiIsMarkedAndSkippedByWorldGestures) {
  MakeImage("hud", {0, -800}, {1080, 320});
  GameObject* node = GameObject::Create("node");
  // At 192 pixels a unit, 20 units are 3840 pixels, more than the whole screen. Both fingers are
  // therefore over the node, and the HUD, y -960 to -640, is what tells them apart.
  node->AddComponent<BoxCollider2D>()->size = {20, 20};
  auto* area = node->AddComponent<TouchSelectable>();
  area->selectOn = SelectType::FingerDown;

  platform_.InjectDown(Screen({0, -800}), 1);  // on the HUD, over the node's collider too
  platform_.InjectDown(Screen({0, 300}), 2);   // on the board only
  Frame();
  const auto& fingers = Input::Service().Fingers();
  ASSERT_EQ(fingers.size(), 2u);
  EXPECT_TRUE(EventSystem::StartedOverUi(*fingers[0]));
  EXPECT_FALSE(EventSystem::StartedOverUi(*fingers[1]));
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(1));
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(2));
  EXPECT_EQ(area->SelectingFinger(), 2) << "the HUD finger passes the node by";

  FingerFilter filter;
  auto passed = filter.UpdateAndGetFingers();
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_EQ(passed[0]->index, 2);
}

TEST_F(EventSystemTest, TouchSelectableOnUiTakesUiFingers) {
  UiImage* exit = MakeImage("ExitButton", {400, -850}, {120, 120});
  MakeImage("icon", {0, 0}, {60, 60}, exit->gameObject());
  auto* selectable = exit->gameObject()->AddComponent<TouchSelectable>();
  selectable->selectOn = SelectType::FingerDown;
  MakeImage("cover", {0, 0}, {200, 200});
  auto* covered = MakeImage("under cover", {0, 0}, {50, 50})->gameObject();
  // Created after the cover, it would lie on top; as first sibling it lies below, and the tap at
  // the centre stops at the cover.
  covered->transform()->SetAsFirstSibling();
  auto* hidden = covered->AddComponent<TouchSelectable>();
  hidden->selectOn = SelectType::FingerDown;

  int selected = 0;
  selectable->OnSelected += [&selected] { ++selected; };
  Tap({400, -850});  // on the icon, a child of the button
  EXPECT_EQ(selected, 1);
  Tap({0, 0});
  EXPECT_FALSE(hidden->IsSelected());
  EXPECT_EQ(selected, 1);
}

TEST_F(EventSystemTest, HandlersMayDestroyWhatThePointersHold) {
  // Finger 1 rests on a card; finger 2's click removes the card and then the event system.
  UiImage* card = MakeImage("card", {-300, 0}, {200, 200});
  int card_exits = 0;
  card->gameObject()->AddComponent<EventTrigger>()->AddListener(
      EventTriggerType::PointerExit, [&card_exits](const PointerEventData&) { ++card_exits; });
  UiImage* close = MakeImage("close", {300, 0}, {200, 200});
  auto* trigger = close->gameObject()->AddComponent<EventTrigger>();
  int ends = 0;
  // Finger 2's drag and release are handled in one frame, with the click sent before the end of
  // the drag. So the event system goes while that end is still due, and while finger 1 still rests
  // on the deleted card. Neither listener may be called after that.
  trigger->AddListener(EventTriggerType::PointerClick, [card](const PointerEventData&) {
    DestroyImmediate(card->gameObject());
    DestroyImmediate(GameObject::Find("EventSystem"));
  });
  trigger->AddListener(EventTriggerType::EndDrag, [&ends](const PointerEventData&) { ++ends; });

  platform_.InjectDown(Screen({-300, 0}), 1);
  Frame();
  platform_.InjectDown(Screen({300, 0}), 2);
  platform_.InjectMove(Screen({340, 0}), 2);  // far enough to be a drag, still on the button
  platform_.InjectUp(Screen({340, 0}), 2);
  platform_.InjectMove(Screen({-310, 0}), 1);
  Frame();
  EXPECT_EQ(EventSystem::current(), nullptr);
  EXPECT_EQ(card_exits, 0);
  EXPECT_EQ(ends, 0) << "nothing more is sent once the event system is gone";
  // Finger 1 was still down when the event system went, so its release is run through one more
  // frame.
  platform_.InjectUp(Screen({-310, 0}), 1);
  Frame();
}

TEST_F(EventSystemTest, WithoutEventSystemTheUiIsDeaf) {
  UiImage* box = MakeImage("box", {0, 0}, {200, 200});
  int clicks = 0;
  box->gameObject()->AddComponent<EventTrigger>()->AddListener(
      EventTriggerType::PointerClick, [&clicks](const PointerEventData&) { ++clicks; });
  DestroyImmediate(GameObject::Find("EventSystem"));
  EXPECT_EQ(EventSystem::current(), nullptr);
  Tap({0, 0});
  EXPECT_EQ(clicks, 0);
  // The bridge is still there without an event system, and reports no UI even at a point on the
  // box.
  EXPECT_FALSE(Input::Service().GetUiBridge()->IsOverUi(Screen({0, 0})));
}

}  // namespace
}  // namespace engine
