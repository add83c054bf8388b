#include "engine/input/input.h"

#include <algorithm>

#include "engine/input/collider2d.h"
#include "engine/input/touch_selectable.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace engine {

namespace {

// Ten world units from the bottom to the top of the screen, the origin in the middle: the
// stand-in until the renderer's camera plugs itself in.
constexpr float kDefaultViewHeight = 10.0f;

Vector2 ScreenSize() { return World::Get().Service<PlatformService>().GetScreenSize(); }

}  // namespace

InputService::InputService() {
  // The platform's events must be gathered before we read them in the same phase, so its
  // service has to come first in the world's list.
  World::Get().Service<PlatformService>();
}

InputService::~InputService() = default;

void InputService::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Events) {
    return;
  }
  // Runs even when there are no events, so the down flags clear and a resting finger's movement
  // returns to zero.
  BeginFrame();
  // Copy: a handler may make the platform service gather again (it never does today), and
  // the list must not change under us.
  const std::vector<PointerEvent> events = World::Get().Service<PlatformService>().FrameEvents();
  for (const PointerEvent& event : events) {
    HandleEvent(event);
  }
  CheckHolds();
}

void InputService::BeginFrame() {
  // Must come before this frame's events, which set the flag anew. Erasing frees the Finger, so
  // pointers to it from the last frame end here.
  std::erase_if(fingers_, [](const std::unique_ptr<Finger>& finger) { return finger->up; });
  for (auto& finger : fingers_) {
    // Taken once per frame, so ScreenDelta covers all the moves of the frame together.
    finger->last_screen = finger->screen;
    finger->down = false;
  }
}

Finger* InputService::FindDown(int index) {
  for (auto& finger : fingers_) {
    // A lifted finger stays listed with its index until the next frame, so the set test keeps a
    // quick second press from matching it.
    if (finger->set && finger->index == index) {
      return finger.get();
    }
  }
  return nullptr;
}

float InputService::ToReferencePixels(float screen_pixels) const {
  const float width = ScreenSize().x;
  // On a screen 540 wide with the default reference of 1080, 10 pixels count as 20. With no known
  // width the distance passes through unchanged.
  return width > 0 ? screen_pixels * settings_.reference_width / width : screen_pixels;
}

void InputService::HandleEvent(const PointerEvent& event) {
  pointer_position_ = event.screen;
  switch (event.kind) {
    case PointerEvent::Kind::Down: {
      if (Finger* stale = FindDown(event.finger_id)) {
        // A press we never saw end (a lost window focus): end it first.
        stale->set = false;
        stale->up = true;
        // Ends the selections only; no tap is offered, however short the press was.
        ReleaseSelections(*stale);
      }
      auto finger = std::make_unique<Finger>();
      finger->index = event.finger_id;
      // Numbers are not reused when an index is, which lets selections and filters tell one press
      // from the next.
      finger->press = next_press_++;
      finger->down = true;
      finger->start_time = Time::time();
      finger->start_screen = event.screen;
      finger->screen = event.screen;
      finger->last_screen = event.screen;
      // Decided once at the press; sliding on or off the UI later does not change it.
      finger->started_over_gui = ui_bridge_ != nullptr && ui_bridge_->IsOverUi(event.screen);
      // The Finger lives on the heap, so this reference stays good after the pointer moves into
      // the list and when the list grows.
      Finger& ref = *finger;
      fingers_.push_back(std::move(finger));
      if (ui_bridge_ != nullptr) {
        ui_bridge_->OnPointer(event, &ref);
      }
      OfferSelection(static_cast<int>(SelectType::FingerDown), ref);
      break;
    }
    case PointerEvent::Kind::Move: {
      Finger* finger = FindDown(event.finger_id);
      if (finger != nullptr) {
        finger->screen = event.screen;
        // Keeps the maximum, so a finger that wanders off and comes back to its start is still no
        // tap or hold.
        finger->max_travel =
            std::max(finger->max_travel, ToReferencePixels((event.screen - finger->start_screen).Length()));
      }
      if (ui_bridge_ != nullptr) {
        ui_bridge_->OnPointer(event, finger);
      }
      break;
    }
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel: {
      // Looked up before set is cleared below, since FindDown sees only fingers still down.
      Finger* finger = FindDown(event.finger_id);
      if (finger == nullptr) {
        if (ui_bridge_ != nullptr) {
          ui_bridge_->OnPointer(event, nullptr);
        }
        break;  // an up without its down (the press began outside the window)
      }
      finger->screen = event.screen;
      finger->max_travel =
          std::max(finger->max_travel, ToReferencePixels((event.screen - finger->start_screen).Length()));
      finger->set = false;
      finger->up = true;
      if (ui_bridge_ != nullptr) {
        ui_bridge_->OnPointer(event, finger);
      }
      // A Cancel is never a tap. With the default settings on a screen 540 wide, 15 pixels of
      // travel are exactly the 30 allowed.
      const bool tap = event.kind == PointerEvent::Kind::Up &&
                       finger->Age(Time::time()) <= settings_.tap_seconds &&
                       finger->max_travel <= settings_.still_distance;
      if (tap) {
        // Offered before the release below, so an area this tap selects can be released with the
        // same press.
        OfferSelection(static_cast<int>(SelectType::FingerTap), *finger);
      }
      ReleaseSelections(*finger);
      break;
    }
  }
}

void InputService::CheckHolds() {
  const double now = Time::time();
  // NOLINTNEXTLINE(modernize-loop-convert): Select runs game handlers; an index survives fingers_ growing
  for (std::size_t i = 0; i < fingers_.size(); ++i) {
    Finger& finger = *fingers_[i];
    if (!finger.set || finger.max_travel > settings_.still_distance) {
      continue;
    }
    // As for a tap: the areas held are those under the finger before any handler runs.
    const Vector2 world = ScreenToWorld(finger.screen).xy();
    std::vector<Ref<TouchSelectable>> reached;
    for (TouchSelectable* selectable : selectables_) {
      if (selectable == nullptr || !selectable->IsActiveAndEnabled() ||
          selectable->selectOn != SelectType::FingerHold || selectable->held_press_ == finger.press ||
          finger.Age(now) + 1e-6 < selectable->holdTime) {
        continue;
      }
      if (selectable->Reaches(finger, finger.screen, world)) {
        reached.emplace_back(selectable);
      }
    }
    for (const Ref<TouchSelectable>& ref : reached) {
      TouchSelectable* selectable = ref.Get();
      if (selectable != nullptr && selectable->IsActiveAndEnabled() &&
          selectable->held_press_ != finger.press) {
        selectable->held_press_ = finger.press;
        selectable->Select(finger);
      }
    }
  }
}

void InputService::OfferSelection(int select_on, Finger& finger) {
  // The finger acts on what stood under it when it came: every area it reaches is found before
  // any of them runs a handler, so a handler that moves a node onto the point at once (a fall at
  // the instant animation speed) does not hand it the same tap, as a slower fall never would.
  const Vector2 world = ScreenToWorld(finger.screen).xy();
  std::vector<Ref<TouchSelectable>> reached;
  for (TouchSelectable* selectable : selectables_) {
    if (selectable != nullptr && selectable->IsActiveAndEnabled() &&
        static_cast<int>(selectable->selectOn) == select_on &&
        selectable->Reaches(finger, finger.screen, world)) {
      reached.emplace_back(selectable);
    }
  }
  for (const Ref<TouchSelectable>& ref : reached) {
    // An earlier handler may have destroyed or disabled it.
    if (TouchSelectable* selectable = ref.Get(); selectable != nullptr && selectable->IsActiveAndEnabled()) {
      selectable->Select(finger);
    }
  }
}

void InputService::ReleaseSelections(Finger& finger) {
  // Copied because listeners may change the finger's own list during the loop.
  const std::vector<Ref<Component>> selected = finger.selected;
  for (const Ref<Component>& ref : selected) {
    auto* selectable = dynamic_cast<TouchSelectable*>(ref.Get());
    // Skips an area that has since been deselected or now belongs to another press.
    if (selectable == nullptr || !selectable->selected_ || selectable->press_ != finger.press) {
      continue;
    }
    selectable->OnFingerUp.Invoke(finger);
    // A listener may have destroyed it: ask the weak reference, not the pointer.
    selectable = dynamic_cast<TouchSelectable*>(ref.Get());
    // The press is compared again because a listener may have bound the area to another finger.
    if (selectable != nullptr && selectable->deselectOnUp && selectable->press_ == finger.press) {
      selectable->Deselect();
    }
  }
}

Vector3 InputService::ScreenToWorld(Vector2 screen, float depth) const {
  // The installed bridge wins, then the main camera, then the fixed view. The camera gives only x
  // and y here; z is the depth asked for.
  if (camera_.screen_to_world) {
    return camera_.screen_to_world(screen, depth);
  }
  if (const Camera* camera = Camera::main()) {
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {world.x, world.y, depth};
  }
  const Vector2 size = ScreenSize();
  // At 1080 by 1920 a unit is 192 pixels, so the top right corner maps to (2.8125, 5). A screen of
  // no height uses 1 to avoid dividing by zero.
  const float per_unit = size.y > 0 ? size.y / kDefaultViewHeight : 1.0f;
  return {(screen.x - size.x * 0.5f) / per_unit, (screen.y - size.y * 0.5f) / per_unit, depth};
}

Vector3 InputService::WorldToScreen(Vector3 world) const {
  if (camera_.world_to_screen) {
    return camera_.world_to_screen(world);
  }
  if (const Camera* camera = Camera::main()) {
    return camera->WorldToScreenPoint(world);
  }
  const Vector2 size = ScreenSize();
  const float per_unit = size.y > 0 ? size.y / kDefaultViewHeight : 1.0f;
  // Reverses the fixed view of ScreenToWorld: at 1080 by 1920, world (0, 5) gives (540, 1920).
  return {world.x * per_unit + size.x * 0.5f, world.y * per_unit + size.y * 0.5f, world.z};
}

void InputService::AddSelectable(TouchSelectable* selectable) {
  // Adding twice has no effect, so one removal is enough. The list holds plain pointers, so an
  // area must be removed before it is destroyed.
  if (std::find(selectables_.begin(), selectables_.end(), selectable) == selectables_.end()) {
    selectables_.push_back(selectable);
  }
}
void InputService::RemoveSelectable(TouchSelectable* selectable) { std::erase(selectables_, selectable); }
void InputService::AddCollider(Collider2D* collider) {
  if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end()) {
    // Appending keeps the order of enabling, which decides the collider Physics2D::OverlapPoint
    // returns.
    colliders_.push_back(collider);
  }
}
void InputService::RemoveCollider(Collider2D* collider) { std::erase(colliders_, collider); }

namespace Input {
InputService& Service() {
  World& world = World::Get();
  if (InputService* existing = world.FindService<InputService>()) {
    return *existing;
  }
  return world.Service<InputService>();
}
Camera* GetCamera(const GameObject* object, Camera* preferred) {
  (void)object;  // one camera shows the whole board; the object is the hook for more
  return preferred != nullptr ? preferred : Camera::main();
}
Vector2 GetPointerPosition() { return Service().GetPointerPosition(); }
Vector3 ScreenToWorld(Vector2 screen, float depth) { return Service().ScreenToWorld(screen, depth); }
Vector3 WorldToScreen(Vector3 world) { return Service().WorldToScreen(world); }

bool GetKeyDown(Key key) {
  // With no platform service the answer is false, and none is created just to ask.
  const auto* platform = World::Get().FindService<PlatformService>();
  return platform != nullptr && platform->WasKeyPressed(key);
}
}  // namespace Input

}  // namespace engine
