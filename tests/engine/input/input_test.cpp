/*
 * Drives the input system from injected pointer events up to fingers, colliders, selectable areas,
 * finger filters and gestures. Events injected into the headless platform are seen by the input
 * service when the frame loop runs a frame, so the tests inject first, run a frame and then look.
 * Fingers last from their down until the frame after their up, and areas and filters work from
 * that list. Positions are given in world units where a collider must be hit, and turned into
 * pixels through the same mapping the input uses.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/collider2d.h"
#include "engine/input/finger_filter.h"
#include "engine/input/touch_selectable.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"

namespace engine {
namespace {

// The loop is bound to the world, so the world must stay declared before it.
class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    // The platform is attached before the input service is first asked for, so that the service is
    // there with its event source before a test injects anything.
    world_.Service<PlatformService>().Attach(&platform_);
    Input::Service();
  }

  // Keeps the tests free of pixel numbers: they name a world point, and the current camera mapping
  // finds the pixel.
  Vector2 ScreenOf(Vector2 world) { return Input::WorldToScreen(Vector3(world)).xy(); }

  World world_;
  HeadlessPlatform platform_{{1080, 1920}};
  FrameLoop loop_{world_};
};

TEST_F(InputTest, MouseAndTouchBecomeSeparateFingers) {
  InputService& input = Input::Service();
  platform_.InjectDown({100, 100}, 0);
  platform_.InjectDown({500, 500}, 1);
  loop_.RunFrame(0.016f);
  ASSERT_EQ(input.Fingers().size(), 2u);
  EXPECT_EQ(input.Fingers()[0]->index, 0);
  EXPECT_EQ(input.Fingers()[1]->index, 1);
  // The down flag belongs to the first frame alone; it is gone after the next one, though the
  // finger is still held.
  EXPECT_TRUE(input.Fingers()[1]->down);

  platform_.InjectMove({520, 490}, 1);
  loop_.RunFrame(0.016f);
  EXPECT_FALSE(input.Fingers()[1]->down);
  EXPECT_EQ(input.Fingers()[1]->ScreenDelta(), (Vector2{20, -10}));

  platform_.InjectUp({530, 490}, 1);
  loop_.RunFrame(0.016f);
  ASSERT_EQ(input.Fingers().size(), 2u) << "a lifted finger stays for its last frame";
  EXPECT_TRUE(input.Fingers()[1]->up);
  // The delta is measured from the frame before, not from the down: 530 - 520 is 10, and y did not
  // change.
  EXPECT_EQ(input.Fingers()[1]->ScreenDelta(), (Vector2{10, 0}));
  loop_.RunFrame(0.016f);
  EXPECT_EQ(input.Fingers().size(), 1u);
  // The pointer keeps the place of the last event even though that finger is gone and finger 0 is
  // still held at 100, 100.
  EXPECT_EQ(Input::GetPointerPosition(), (Vector2{530, 490}));
}

TEST_F(InputTest, HoverWithoutButtonMakesNoFinger) {
  // A move with nothing pressed changes the pointer position and nothing else.
  platform_.InjectMove({10, 20}, 0);
  platform_.InjectUp({10, 20}, 3);  // an up whose down we never saw
  loop_.RunFrame(0.016f);
  EXPECT_TRUE(Input::Service().Fingers().empty());
  EXPECT_EQ(Input::GetPointerPosition(), (Vector2{10, 20}));
}

TEST_F(InputTest, CollidersFollowTheirTransform) {
  struct Case {
    std::string name;
    Vector3 position;
    float rotation;
    Vector3 scale;
    bool box;
    Vector2 point;
    bool inside;
  };
  // The cases rest on the default sizes, a box of side 1 and a circle of radius 0.5. Turned by 45
  // degrees, the point (0.45, 0.45) lies 0.64 along one box axis and is outside, while (0.68, 0)
  // becomes about 0.48 on both axes and is inside. A circle scaled by 1 and 3 gets radius 1.5, so
  // 1.4 is inside.
  const std::vector<Case> cases = {
      {"box centre", {0, 0}, 0, {1, 1, 1}, true, {0, 0}, true},
      {"box edge counts", {0, 0}, 0, {1, 1, 1}, true, {0.5f, 0.5f}, true},
      {"box outside", {0, 0}, 0, {1, 1, 1}, true, {0.6f, 0}, false},
      {"box moved", {3, 2}, 0, {1, 1, 1}, true, {3.4f, 2.4f}, true},
      {"box scaled", {0, 0}, 0, {2, 1, 1}, true, {0.9f, 0}, true},
      {"box rotated 45 misses the corner", {0, 0}, 45, {1, 1, 1}, true, {0.45f, 0.45f}, false},
      {"box rotated 45 reaches along the diagonal", {0, 0}, 45, {1, 1, 1}, true, {0.68f, 0}, true},
      {"circle inside", {1, 1}, 0, {1, 1, 1}, false, {1.3f, 1.3f}, true},
      {"circle outside", {1, 1}, 0, {1, 1, 1}, false, {1.4f, 1.4f}, false},
      {"circle takes the larger scale", {0, 0}, 0, {1, 3, 1}, false, {1.4f, 0}, true},
  };
  for (const Case& c : cases) {
    GameObject* object = GameObject::Create(c.name);
    object->transform()->SetLocalPosition(c.position);
    object->transform()->SetLocalEulerAngles({0, 0, c.rotation});
    object->transform()->SetLocalScale(c.scale);
    Collider2D* collider = c.box ? static_cast<Collider2D*>(object->AddComponent<BoxCollider2D>())
                                 : static_cast<Collider2D*>(object->AddComponent<CircleCollider2D>());
    EXPECT_EQ(collider->OverlapPoint(c.point), c.inside) << c.name;
    // Removed at once, so each case has only its own collider in the world.
    DestroyImmediate(object);
  }
}

TEST_F(InputTest, OverlapPointAllSkipsDisabledAndInactive) {
  GameObject* a = GameObject::Create("a");
  a->AddComponent<BoxCollider2D>()->size = {4, 4};
  GameObject* b = GameObject::Create("b");
  b->AddComponent<CircleCollider2D>()->radius = 1;
  GameObject* off = GameObject::Create("off");
  off->AddComponent<BoxCollider2D>();
  off->SetActive(false);
  GameObject* disabled = GameObject::Create("disabled");
  disabled->AddComponent<BoxCollider2D>()->SetEnabled(false);
  GameObject* far = GameObject::Create("far");
  far->transform()->SetLocalPosition({10, 0, 0});
  far->AddComponent<BoxCollider2D>();

  // The boxes of off and disabled cover this point too, so they are missing from the result
  // because of their state, not their place.
  const std::vector<Collider2D*> hits = Physics2D::OverlapPointAll({0.2f, 0.2f});
  ASSERT_EQ(hits.size(), 2u);
  // Hits come in the order the objects were made here, and the single-hit query agrees with the
  // first of them.
  EXPECT_EQ(hits[0]->gameObject(), a);
  EXPECT_EQ(hits[1]->gameObject(), b);
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f})->gameObject(), a);
  EXPECT_EQ(Physics2D::OverlapPoint({20, 20}), nullptr);

  Destroy(a);
  // The frame lets the destruction take effect before the colliders are counted again; the circle
  // on b is what remains.
  loop_.RunFrame(0.016f);
  ASSERT_EQ(Physics2D::OverlapPointAll({0.2f, 0.2f}).size(), 1u);
}

// Writes the events of several areas into one list, so their order across areas can be checked as
// well. The handlers capture this object, so it must neither move nor die while a watched area can
// still raise events.
struct Log {
  std::vector<std::string> lines;
  void Watch(TouchSelectable* s, const std::string& name) {
    s->OnSelected += [this, name] { lines.push_back(name + " selected"); };
    s->OnSelectedFinger +=
        [this, name](const Finger& f) { lines.push_back(name + " finger " + std::to_string(f.index)); };
    s->OnFingerUp += [this, name](const Finger&) { lines.push_back(name + " up"); };
    s->OnDeselected += [this, name] { lines.push_back(name + " deselected"); };
  }
};

TEST_F(InputTest, SelectableEventsInOrder) {
  GameObject* area = GameObject::Create("area");
  area->AddComponent<BoxCollider2D>();
  auto* selectable = area->AddComponent<TouchSelectable>();
  selectable->selectOn = SelectType::FingerDown;
  Log log;
  log.Watch(selectable, "area");

  // A finger other than 0 shows that the area records which finger selected it and not just that
  // one did.
  platform_.InjectDown(ScreenOf({0, 0}), 2);
  loop_.RunFrame(0.016f);
  EXPECT_TRUE(selectable->IsSelected());
  EXPECT_EQ(selectable->SelectingFinger(), 2);
  platform_.InjectUp(ScreenOf({3, 3}), 2);  // lifted elsewhere: still its finger
  loop_.RunFrame(0.016f);
  EXPECT_FALSE(selectable->IsSelected());
  // The lift is reported before the deselection it causes, so a listener to the lift runs ahead of
  // the deselected event.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"area selected", "area finger 2", "area up", "area deselected"}));
}

TEST_F(InputTest, KeepsSelectionWhenAskedNotToDeselectOnUp) {
  GameObject* area = GameObject::Create("area");
  area->AddComponent<BoxCollider2D>();
  auto* selectable = area->AddComponent<TouchSelectable>();
  selectable->selectOn = SelectType::FingerDown;
  selectable->deselectOnUp = false;
  platform_.InjectDown(ScreenOf({0, 0}));
  // Down and up arrive within one frame, and the area must still take the down. With deselectOnUp
  // off the selection then outlasts the finger, until it is dropped by hand.
  platform_.InjectUp(ScreenOf({0, 0}));
  loop_.RunFrame(0.016f);
  EXPECT_TRUE(selectable->IsSelected());
  selectable->Deselect();
  EXPECT_FALSE(selectable->IsSelected());
}

TEST_F(InputTest, DestroyedSelectableGetsNoMoreEvents) {
  GameObject* area = GameObject::Create("area");
  area->AddComponent<BoxCollider2D>();
  auto* selectable = area->AddComponent<TouchSelectable>();
  selectable->selectOn = SelectType::FingerDown;
  int ups = 0;
  selectable->OnFingerUp += [&ups](const Finger&) { ++ups; };
  platform_.InjectDown(ScreenOf({0, 0}));
  loop_.RunFrame(0.016f);
  // The area goes while its finger is still down, so the later lift has a finger whose area no
  // longer exists. The count must stay at zero.
  Destroy(area);
  loop_.RunFrame(0.016f);
  platform_.InjectUp(ScreenOf({0, 0}));
  loop_.RunFrame(0.016f);
  EXPECT_EQ(ups, 0);
}

TEST_F(InputTest, ListenerMayDestroyTheArea) {
  GameObject* area = GameObject::Create("area");
  area->AddComponent<BoxCollider2D>();
  auto* selectable = area->AddComponent<TouchSelectable>();
  selectable->selectOn = SelectType::FingerDown;
  int deselected = 0;
  // The new name serves as a marker: looking it up at the end shows whether the area is really
  // gone.
  selectable->OnSelected += [area] { area->SetName("selected"); };
  // Destroys the area from inside its own event, so the code that raised it must not touch the
  // area afterwards. Being switched off deselects it once, and the normal deselection after a lift
  // must not follow.
  selectable->OnFingerUp += [area](const Finger&) { DestroyImmediate(area); };
  selectable->OnDeselected += [&deselected] { ++deselected; };
  platform_.InjectDown(ScreenOf({0, 0}));
  loop_.RunFrame(0.016f);
  platform_.InjectUp(ScreenOf({0, 0}));
  loop_.RunFrame(0.016f);
  EXPECT_EQ(deselected, 1) << "once, as it was switched off, and never after it was gone";
  EXPECT_EQ(GameObject::Find("selected"), nullptr);
}

// A finger acts on what stood under it when it came. The node it selects moves another onto
// the point at once, as a node above a slain one falls at the instant animation speed: the one
// that arrives gets nothing of this finger, as it gets nothing when its fall takes a while. And
// an area switched off by an earlier handler is not selected either.
TEST_F(InputTest, AFingerSelectsWhatWasUnderItBeforeAnyHandlerRan) {
  struct Case {
    const char* name;
    SelectType select_on;
  };
  const Case cases[] = {
      {"down", SelectType::FingerDown},
      {"tap", SelectType::FingerTap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A world of its own for each case, hiding the fixture's: the objects made below and the input
    // calls go to this one, and nothing is left over for the next case.
    World world;
    HeadlessPlatform platform{{1080, 1920}};
    world.Service<PlatformService>().Attach(&platform);
    FrameLoop loop{world};
    auto make = [&c](const char* name, Vector3 at) {
      GameObject* object = GameObject::Create(name);
      object->transform()->SetPosition(at);
      object->AddComponent<BoxCollider2D>();
      auto* selectable = object->AddComponent<TouchSelectable>();
      selectable->selectOn = c.select_on;
      return selectable;
    };
    TouchSelectable* slain = make("slain", {0, 0, 0});
    // Two units up, well clear of the finger, until the handler below moves it onto the point.
    TouchSelectable* above = make("above", {0, 2, 0});
    // Shares the spot with slain, so the finger does find it; only being switched off in time
    // keeps it from being selected.
    TouchSelectable* beside = make("beside", {0, 0, 0});
    Log log;
    log.Watch(slain, "slain");
    log.Watch(above, "above");
    log.Watch(beside, "beside");
    // Added after the log's handlers, so the selection is logged before anything moves.
    slain->OnSelected += [slain, above, beside] {
      slain->transform()->SetPosition({10, 10, 0});
      above->transform()->SetPosition({0, 0, 0});
      beside->SetEnabled(false);
    };
    const Vector2 cell = Input::WorldToScreen({0, 0, 0}).xy();
    platform.InjectDown(cell);
    loop.RunFrame(0.016f);
    platform.InjectUp(cell);
    loop.RunFrame(0.016f);
    // Both ways of selecting give the same four lines. The lift still reaches slain at its new
    // place, because the finger belongs to the area it selected and not to the point.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"slain selected", "slain finger 0", "slain up", "slain deselected"}));
    EXPECT_FALSE(above->IsSelected());
  }
}

TEST_F(InputTest, FingerFilterOptions) {
  GameObject* node = GameObject::Create("node");
  GameObject* drag = GameObject::Create("drag", node);
  // The area sits on a child while the filter below is given the parent, so binding has to search
  // the children as well.
  drag->AddComponent<BoxCollider2D>();
  drag->AddComponent<TouchSelectable>()->selectOn = SelectType::FingerDown;
  GameObject* other = GameObject::Create("other");

  platform_.InjectDown(ScreenOf({0, 0}), 1);  // on the node's drag area
  platform_.InjectDown(ScreenOf({3, 3}), 2);  // elsewhere
  loop_.RunFrame(0.016f);

  // With no options set, both fingers pass.
  FingerFilter all;
  EXPECT_EQ(all.UpdateAndGetFingers().size(), 2u);

  FingerFilter bound;
  bound.UpdateRequiredSelectable(node);
  auto fingers = bound.UpdateAndGetFingers();
  ASSERT_EQ(fingers.size(), 1u);
  EXPECT_EQ(fingers[0]->index, 1);

  // A required object without a selectable matches no finger; it does not fall back to letting all
  // of them through.
  FingerFilter elsewhere;
  elsewhere.UpdateRequiredSelectable(other);
  EXPECT_TRUE(elsewhere.UpdateAndGetFingers().empty());

  FingerFilter three;
  // Two fingers are down, and a count that is not met gives an empty list, not the two there are.
  three.RequiredFingerCount = 3;
  EXPECT_TRUE(three.UpdateAndGetFingers().empty());

  FingerFilter manual;
  // In this mode fingers on the screen are ignored until they are added by hand. The one added is
  // second in the list but has index 2.
  manual.Filter = FingerFilter::FilterType::ManuallyAddedFingers;
  EXPECT_TRUE(manual.UpdateAndGetFingers().empty());
  manual.AddFinger(*Input::Service().Fingers()[1]);
  ASSERT_EQ(manual.UpdateAndGetFingers().size(), 1u);
  EXPECT_EQ(manual.UpdateAndGetFingers()[0]->index, 2);

  // A move and a lift in the same frame add up: the delta runs from last frame's position to the
  // lift, giving (40, 10) and not just the last step of (10, 10).
  platform_.InjectMove(ScreenOf({0, 0}) + Vector2{30, 0}, 1);
  platform_.InjectUp(ScreenOf({0, 0}) + Vector2{40, 10}, 1);
  loop_.RunFrame(0.016f);
  fingers = bound.UpdateAndGetFingers();
  ASSERT_EQ(fingers.size(), 1u) << "the lifted finger still counts on its last frame";
  EXPECT_EQ(Gesture::GetScreenDelta(fingers), (Vector2{40, 10}));
  // Passing true leaves out a finger that was lifted in this frame.
  EXPECT_TRUE(bound.UpdateAndGetFingers(true).empty());
  loop_.RunFrame(0.016f);
  // Finger 2 is still held, but it never selected the node's area, so the bound filter has nothing
  // left.
  EXPECT_TRUE(bound.UpdateAndGetFingers().empty());
}

TEST_F(InputTest, GestureAveragesFingers) {
  Finger a;
  a.screen = {10, 10};
  a.last_screen = {0, 0};
  Finger b;
  b.screen = {30, 10};
  b.last_screen = {30, 20};
  // Finger a moved by (10, 10) and b by (0, -10); the mean is (5, 0). The centre is likewise the
  // mean of the two current positions.
  EXPECT_EQ(Gesture::GetScreenDelta({&a, &b}), (Vector2{5, 0}));
  EXPECT_EQ(Gesture::GetScreenCenter({&a, &b}), (Vector2{20, 10}));
  // No fingers must give a zero delta, with no division by the count.
  EXPECT_EQ(Gesture::GetScreenDelta({}), (Vector2{}));
}

TEST_F(InputTest, CameraBridgeReplacesTheStandIn) {
  EXPECT_EQ(Input::ScreenToWorld({540, 960}), (Vector3{0, 0, 0}));
  // Before a bridge is set, the screen's middle is the world origin and its 1920 pixels of height
  // span 10 units. That makes 192 pixels a unit, so 540 pixels to the right are 2.8125 units.
  EXPECT_EQ(Input::ScreenToWorld({1080, 1920}), (Vector3{2.8125f, 5, 0}));
  // The first function turns screen into world and the second the reverse. This one passes its
  // arguments straight through, so the result shows that it was called and that the depth reached
  // it.
  Input::Service().SetCameraBridge({[](Vector2 s, float depth) {
                                      return Vector3{s.x, s.y, depth};
                                    },
                                    [](Vector3 w) { return w; }});
  EXPECT_EQ(Input::ScreenToWorld({7, 8}, 2), (Vector3{7, 8, 2}));
}

}  // namespace
}  // namespace engine
