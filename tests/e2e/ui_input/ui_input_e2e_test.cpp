// The UI and touch input driven end to end: pointer events injected into the headless
// platform, whole frames run by the frame loop, the results read back as a player would see them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/collider2d.h"
#include "engine/input/finger_filter.h"
#include "engine/input/input.h"
#include "engine/input/touch_selectable.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class UiInputE2E : public ::testing::Test {
 protected:
  UiInputE2E() {
    World::Get().Service<PlatformService>().Attach(&platform_);
    GameObject* camera_object = GameObject::Create("Main Camera");
    camera_object->transform()->SetLocalPosition({3, 4, -10});
    camera_ = camera_object->AddComponent<Camera>();
    camera_->SetOrthographicSize(8);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas_object = GameObject::Create("Canvas");
    canvas_ = canvas_object->AddComponent<Canvas>();
    canvas_->SetWorldCamera(camera_);
  }

  UiImage* MakeImage(const std::string& name, Vector2 position, Vector2 size) {
    GameObject* object = GameObject::Create(name, canvas_->gameObject());
    auto* rect = object->ReplaceTransform<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object->AddComponent<UiImage>();
  }
  Vector2 ScreenOfCanvas(Vector2 p) const { return canvas_->WorldToScreen(Vector3(p)); }
  Vector2 ScreenOfWorld(Vector2 p) const { return camera_->WorldToScreenPoint(Vector3(p)).xy(); }

  World world_;
  HeadlessPlatform platform_{{540, 960}};  // the desktop window's size: UI scaled by a half
  FrameLoop loop_{world_};
  Camera* camera_ = nullptr;
  Canvas* canvas_ = nullptr;
};

TEST_F(UiInputE2E, ATappedTextFieldTakesTheKeyboardUntilSubmitted) {
  UiImage* image = MakeImage("NameField", {0, 200}, {600, 120});
  auto* field = image->gameObject()->AddComponent<InputField>();
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&ended](const std::string& text) { ended.push_back(text); });
  platform_.InjectText("ignored");  // not focused yet
  loop_.RunFrame(kFrame);
  EXPECT_EQ(field->GetText(), "");

  const Vector2 at = ScreenOfCanvas({0, 200});
  platform_.InjectDown(at);
  loop_.RunFrame(kFrame);
  platform_.InjectUp(at);
  loop_.RunFrame(kFrame);
  ASSERT_TRUE(field->IsFocused());

  platform_.InjectText("火炬");
  platform_.InjectText("x");
  platform_.InjectBackspace();
  platform_.InjectText("!");
  loop_.RunFrame(kFrame);
  EXPECT_EQ(field->GetText(), "火炬!");
  platform_.InjectSubmit();
  platform_.InjectText("after");
  loop_.RunFrame(kFrame);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"火炬!"});
  EXPECT_EQ(field->GetText(), "火炬!");
}

TEST_F(UiInputE2E, AKeyPressCountsInTheFrameItArrivesOnly) {
  platform_.InjectKey(Key::Space);
  loop_.RunFrame(kFrame);
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_FALSE(Input::GetKeyDown(Key::Return));
  loop_.RunFrame(kFrame);
  EXPECT_FALSE(Input::GetKeyDown(Key::Space)) << "pressed once, seen once";
}

TEST_F(UiInputE2E, InjectedClickCallsTheButtonOnce) {
  for (int finger : {0, 1}) {
    UiImage* image = MakeImage("StartButton", {0, -300}, {400, 160});
    auto* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    loop_.RunFrame(kFrame);  // laid out and drawn once, as a player would first see it

    const Vector2 at = ScreenOfCanvas({30, -290});
    platform_.InjectDown(at, finger);
    loop_.Advance(0.1f, kFrame);
    EXPECT_EQ(clicks, 0) << "finger " << finger << ": nothing before the release";
    platform_.InjectUp(at, finger);
    loop_.Advance(0.5f, kFrame);
    EXPECT_EQ(clicks, 1) << "finger " << finger;
    Destroy(image->gameObject());
    loop_.RunFrame(kFrame);
  }
}

// A board node's three touch areas, wired as the node classes wire them: a tap area that
// selects on tap, a hold area that selects after 0.5 s, and a drag area that selects on
// finger down and follows the finger through a filter bound to the node.
struct NodeAreas {
  GameObject* node = nullptr;
  TouchSelectable* tap = nullptr;
  TouchSelectable* hold = nullptr;
  TouchSelectable* drag = nullptr;
  FingerFilter filter;
  std::vector<std::string> events;
  Vector2 dragged{};  // screen movement gathered while the drag area is held
  bool dragging = false;

  static TouchSelectable* MakeArea(GameObject* parent, const std::string& name, SelectType select_on) {
    GameObject* area = GameObject::Create(name, parent);
    area->AddComponent<BoxCollider2D>()->size = {1, 1};
    auto* selectable = area->AddComponent<TouchSelectable>();
    selectable->selectOn = select_on;
    return selectable;
  }

  explicit NodeAreas(Vector2 position) {
    node = GameObject::Create("node");
    node->transform()->SetLocalPosition(Vector3(position));
    tap = MakeArea(node, "EnemyTap", SelectType::FingerTap);
    hold = MakeArea(node, "EnemyHoldTap", SelectType::FingerHold);
    hold->holdTime = 0.5f;
    drag = MakeArea(node, "EnemyDragTap", SelectType::FingerDown);
    filter.UpdateRequiredSelectable(node);
    tap->OnSelected += [this] { events.emplace_back("tap"); };
    hold->OnSelected += [this] { events.emplace_back("hold"); };
    hold->OnDeselected += [this] { events.emplace_back("hold up"); };
    drag->OnSelected += [this] {
      events.emplace_back("drag start");
      dragging = true;
    };
    drag->OnFingerUp += [this](const Finger&) {
      events.emplace_back("drag finger up");
      dragging = false;
    };
  }

  // What the node does every frame while dragging (its update runs after the input phase).
  void Update() {
    if (dragging) {
      dragged += Gesture::GetScreenDelta(filter.UpdateAndGetFingers());
    }
  }
};

TEST_F(UiInputE2E, HoldTimeAndMovementDecideTheGesture) {
  struct Case {
    float hold_seconds;
    float movement;  // screen pixels, moved early in the press (540-pixel-wide screen)
    std::vector<std::string> expected;
  };
  const std::vector<std::string> tap = {"drag start", "tap", "drag finger up"};
  const std::vector<std::string> none = {"drag start", "drag finger up"};
  // A lifted finger releases its areas in the order they were selected.
  const std::vector<std::string> hold = {"drag start", "hold", "drag finger up", "hold up"};
  const std::vector<Case> cases = {
      {0.1f, 0, tap},    {0.1f, 5, tap},    {0.1f, 120, none}, {0.3f, 0, none},
      {0.3f, 5, none},   {0.3f, 120, none}, {0.6f, 0, hold},   {0.6f, 5, hold},
      {0.6f, 120, none}, {1.0f, 0, hold},   {1.0f, 120, none},
  };
  for (const Case& c : cases) {
    const std::string name =
        "held " + std::to_string(c.hold_seconds) + " s, moved " + std::to_string(c.movement);
    NodeAreas node({1, 2});
    const Vector2 start = ScreenOfWorld({1, 2});
    const Vector2 end = start + Vector2{c.movement, 0};
    platform_.InjectDown(start, 1);
    float held = 0;
    int frame = 0;
    bool moved = false;
    while (held + 1e-4f < c.hold_seconds) {
      if (frame == 2 && !moved) {
        platform_.InjectMove(end, 1);  // early in the press
        moved = true;
      }
      loop_.RunFrame(kFrame);
      node.Update();
      held += kFrame;
      ++frame;
    }
    if (!moved) {
      platform_.InjectMove(end, 1);
    }
    platform_.InjectUp(end, 1);
    loop_.RunFrame(kFrame);
    node.Update();

    EXPECT_EQ(node.events, c.expected) << name;
    EXPECT_NEAR(node.dragged.x, c.movement, 1e-3f) << name << ": the filter saw the finger's whole movement";
    DestroyImmediate(node.node);
    loop_.RunFrame(kFrame);
  }
}

TEST_F(UiInputE2E, FingerThatStartsOverUiIsIgnoredByTheFilter) {
  MakeImage("BattleDownUI", {0, -800}, {1080, 320});
  NodeAreas node({3, 4});  // the board node under the middle of the screen

  // Pressed on the HUD, then slid over the node.
  platform_.InjectDown(ScreenOfCanvas({0, -800}), 1);
  loop_.RunFrame(kFrame);
  platform_.InjectMove(ScreenOfWorld({3, 4}), 1);
  loop_.RunFrame(kFrame);
  FingerFilter board;
  EXPECT_TRUE(board.UpdateAndGetFingers().empty());
  FingerFilter everything;
  everything.IgnoreStartedOverGui = false;
  EXPECT_EQ(everything.UpdateAndGetFingers().size(), 1u);
  platform_.InjectUp(ScreenOfWorld({3, 4}), 1);
  loop_.RunFrame(kFrame);
  EXPECT_TRUE(node.events.empty()) << "the node saw no gesture at all";

  // The same finger path started on the board is followed.
  platform_.InjectDown(ScreenOfWorld({3, 4}), 2);
  loop_.RunFrame(kFrame);
  platform_.InjectMove(ScreenOfWorld({3.5f, 4}), 2);
  loop_.RunFrame(kFrame);
  const auto fingers = board.UpdateAndGetFingers();
  ASSERT_EQ(fingers.size(), 1u);
  EXPECT_EQ(fingers[0]->index, 2);
  EXPECT_GT(Gesture::GetScreenDelta(fingers).x, 0);
  EXPECT_EQ(node.filter.UpdateAndGetFingers().size(), 1u);
}

TEST_F(UiInputE2E, AllCollidersAtATappedPointAreFound) {
  struct Placement {
    std::string name;
    Vector3 position;
    float rotation;
    float scale;
    bool box;
  };
  const std::vector<Placement> placements = {
      {"floor", {3, 4, 0}, 0, 1, true},         // a cell under the point
      {"enemy", {3.3f, 4.2f, 0}, 0, 1, false},  // a circle reaching it
      {"turned", {4.2f, 4, 0}, 45, 2, true},    // a big box turned towards it
      {"far", {8, 8, 0}, 0, 1, true},           // elsewhere
      {"near miss", {3.8f, 4.8f, 0}, 0, 1, false},
  };
  for (const Placement& p : placements) {
    GameObject* object = GameObject::Create(p.name);
    object->transform()->SetLocalPosition(p.position);
    object->transform()->SetLocalEulerAngles({0, 0, p.rotation});
    object->transform()->SetLocalScale({p.scale, p.scale, 1});
    if (p.box) {
      object->AddComponent<BoxCollider2D>();
    } else {
      object->AddComponent<CircleCollider2D>()->radius = 0.5f;
    }
  }
  // A child collider counts on its own, moved with its parent.
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalPosition({2, 3, 0});
  GameObject* child = GameObject::Create("child area", parent);
  child->transform()->SetLocalPosition({0.9f, 1, 0});
  child->AddComponent<BoxCollider2D>()->size = {0.4f, 0.4f};

  std::vector<std::string> found;
  platform_.InjectDown(ScreenOfWorld({3, 4}), 1);
  loop_.RunFrame(kFrame);
  const Vector2 world = Input::ScreenToWorld(Input::GetPointerPosition()).xy();
  EXPECT_NEAR(world.x, 3, 1e-3f);
  EXPECT_NEAR(world.y, 4, 1e-3f);
  for (Collider2D* collider : Physics2D::OverlapPointAll(world)) {
    found.push_back(collider->gameObject()->GetName());
  }
  EXPECT_EQ(found, (std::vector<std::string>{"floor", "enemy", "turned", "child area"}));
}

}  // namespace
}  // namespace engine
