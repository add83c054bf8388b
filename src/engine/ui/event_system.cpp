/*
 * Turns each pointer event from the input layer into calls on UI handlers. ProcessPointer casts
 * the point into the canvases, takes the topmost hit and drives hover, press, drag and release
 * from it. What a press finds is kept per finger in pointers_, and later moves and the release act
 * on that record rather than on whatever lies under the finger by then. Lookups climb from the hit
 * object to the first ancestor with an enabled handler, so a label inside a button needs none of
 * its own.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"

namespace engine {

namespace {

// An inactive object or a disabled component counts as having no handler, so an upward search
// passes on to the parent. The pointers are raw and hold only until a handler runs.
std::vector<IPointerHandler*> HandlersOn(GameObject& object, EventTriggerType kind) {
  std::vector<IPointerHandler*> handlers;
  if (!object.activeInHierarchy()) {
    return handlers;
  }
  for (const auto& component : object.Components()) {
    if (!component->IsAlive() || !component->GetEnabled()) {
      continue;
    }
    // The interface is not a Component, so this casts sideways to find it. HandlesPointer then
    // lets one component take some kinds and leave the others to its ancestors.
    if (auto* handler = dynamic_cast<IPointerHandler*>(component.get());
        handler && handler->HandlesPointer(kind)) {
      handlers.push_back(handler);
    }
  }
  return handlers;
}

}  // namespace

// The result says whether there were handlers at the start, even if the first one destroys the
// rest before their turn.
bool ExecutePointerEvent(GameObject* object, EventTriggerType kind, const PointerEventData& data) {
  if (object == nullptr || !object->IsAlive()) {
    return false;
  }
  const std::vector<IPointerHandler*> handlers = HandlersOn(*object, kind);
  // A handler may destroy its neighbours; ask each again through a weak reference.
  std::vector<Ref<Component>> alive;
  alive.reserve(handlers.size());
  for (IPointerHandler* handler : handlers) {
    alive.emplace_back(dynamic_cast<Component*>(handler));
  }
  for (std::size_t i = 0; i < handlers.size(); ++i) {
    if (alive[i]) {
      handlers[i]->OnPointerEvent(kind, data);
    }
  }
  return !handlers.empty();
}

GameObject* GetEventHandler(GameObject* object, EventTriggerType kind) {
  for (GameObject* at = object; at != nullptr; at = at->GetParent()) {
    if (!HandlersOn(*at, kind).empty()) {
      return at;
    }
  }
  return nullptr;
}

// The target is held weakly because its handler may destroy it during the send.
GameObject* ExecuteHierarchy(GameObject* object, EventTriggerType kind, const PointerEventData& data) {
  const Ref<GameObject> target = GetEventHandler(object, kind);
  if (target) {
    ExecutePointerEvent(target.Get(), kind, data);
  }
  return target.Get();  // null when the handler destroyed its own object
}

EventSystem* EventSystem::current() {
  World* world = World::Current();
  if (world == nullptr) {
    return nullptr;
  }
  auto* ui = world->FindService<UiService>();
  return ui ? ui->GetEventSystem() : nullptr;
}

// The first system enabled keeps the place; one enabled later does not push it out.
void EventSystem::OnEnable() {
  UiService& ui = Ui::Service();
  if (ui.GetEventSystem() == nullptr) {
    ui.SetEventSystem(this);
  }
}

// Only the registered system clears the place, so disabling a spare one leaves UI events working.
void EventSystem::OnDisable() {
  if (World* world = World::Current()) {
    if (auto* ui = world->FindService<UiService>(); ui != nullptr && ui->GetEventSystem() == this) {
      ui->SetEventSystem(nullptr);
    }
  }
}

// Graphics are gathered in paint order and the list is turned round at the end. The test here
// ignores alpha, so transparency by itself does not exempt a graphic.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
  std::vector<RaycastResult> hits;
  auto* ui = World::Get().FindService<UiService>();
  if (ui == nullptr) {
    return hits;
  }
  for (Canvas* canvas : ui->CanvasesInPaintOrder()) {
    ui->VisitGraphics(*canvas, [&](Graphic& graphic, const RectF* clip, float alpha, bool blocks) {
      (void)alpha;
      if (!blocks || !graphic.raycastTarget || (clip != nullptr && !clip->Contains(screen))) {
        return;
      }
      if (graphic.HitsScreenPoint(screen)) {
        hits.push_back({graphic.gameObject(), &graphic, canvas});
      }
    });
  }
  std::reverse(hits.begin(), hits.end());  // painted last is on top
  return hits;
}

// A finger id with no entry gives false, which is also the answer once a touch has lifted and its
// entry is erased.
bool EventSystem::IsPointerOverGameObject(int pointer_id) const {
  return std::ranges::any_of(pointers_, [pointer_id](const auto& entry) {
    const auto& [id, state] = entry;
    return (pointer_id < 0 || id == pointer_id) && state.over_ui;
  });
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* previous = selected_.Get();
  // The new selection is stored before the old field is deactivated, so code run by that already
  // sees it. Selecting the same object again leaves its edit running.
  selected_ = object;
  if (previous != nullptr && previous != object) {
    if (auto* field = previous->GetComponent<InputField>()) {
      field->DeactivateInputField();  // focus moved on: the edit is over
    }
  }
}

// Every step below may run handlers that destroy what we hold, this event system included,
// so objects are kept by weak reference and `alive` is checked after each send.

bool EventSystem::UpdateHover(PointerState& state, const Ref<GameObject>& target,
                              const Ref<EventSystem>& alive) {
  // The chain runs from the target up to its root. Moving from button A to button B in panel P
  // turns {A, P} into {B, P}: A gets an exit, B an enter and P nothing. An empty target gives an
  // empty chain, so everything hovered is left.
  std::vector<Ref<GameObject>> next;
  for (GameObject* at = target.Get(); at != nullptr; at = at->GetParent()) {
    next.emplace_back(at);
  }
  // The old chain and the event data are local copies and the new state is stored before the first
  // send, so the loops do not depend on `state`, which goes when a handler destroys this system.
  const std::vector<Ref<GameObject>> previous = state.hovered;
  state.data.pointerEnter = target;
  state.hovered = next;
  const PointerEventData data = state.data;
  auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& object) {
    return std::find(list.begin(), list.end(), object) != list.end();
  };
  // Leave what is no longer under the pointer (innermost first), then enter the new ones
  // (outermost first): a parent keeps its hover while the pointer moves among its children.
  for (const Ref<GameObject>& object : previous) {
    if (object && !contains(next, object)) {
      ExecutePointerEvent(object.Get(), EventTriggerType::PointerExit, data);
      if (!alive) {
        return false;
      }
    }
  }
  for (std::size_t i = next.size(); i-- > 0;) {
    const Ref<GameObject>& object = next[i];
    if (object && !contains(previous, object)) {
      ExecutePointerEvent(object.Get(), EventTriggerType::PointerEnter, data);
      if (!alive) {
        return false;
      }
    }
  }
  return true;
}

// The selection is settled before PointerDown is sent, so a handler that selects its own object on
// the press is not undone. A press on nothing also clears the selection.
bool EventSystem::Press(PointerState& state, const Ref<GameObject>& hit, const Ref<EventSystem>& alive) {
  PointerEventData& data = state.data;
  data.pressPosition = data.position;
  data.delta = {};
  data.eligibleForClick = true;
  data.dragging = false;
  data.rawPointerPress = hit;
  // A press away from the selected control takes the selection (and a text box's focus) away.
  if (GameObject* selected = selected_.Get()) {
    bool inside = false;
    for (GameObject* at = hit.Get(); at != nullptr; at = at->GetParent()) {
      inside = inside || at == selected;
    }
    if (!inside) {
      SetSelectedGameObject(nullptr);
      if (!alive) {
        return false;
      }
    }
  }
  Ref<GameObject> pressed = ExecuteHierarchy(hit.Get(), EventTriggerType::PointerDown, data);
  if (!alive) {
    return false;
  }
  // With no PointerDown handler, the object that would take the click becomes the pressed one, so
  // the release still has something to compare with.
  if (!pressed) {
    pressed = GetEventHandler(hit.Get(), EventTriggerType::PointerClick);
  }
  data.pointerPress = pressed;
  // The drag target is fixed here for the whole press, so a drag goes on when the finger slides
  // off it. An object that handles only BeginDrag is the second choice.
  data.pointerDrag = GetEventHandler(hit.Get(), EventTriggerType::Drag);
  if (!data.pointerDrag) {
    data.pointerDrag = GetEventHandler(hit.Get(), EventTriggerType::BeginDrag);
  }
  return true;
}

// NOLINTNEXTLINE(readability-make-member-function-const): it sends drag events on this system's behalf
bool EventSystem::Move(PointerState& state, const Ref<EventSystem>& alive) {
  PointerEventData& data = state.data;
  if (!data.pointerDrag) {
    return true;
  }
  if (!data.dragging) {
    // The distance is taken from the press point, not from the last event, so slow movement adds
    // up. With the threshold at 10, a move of (6, 8) reference pixels has length 10, which is not
    // below it, and the drag begins.
    const float moved = Input::Service().ToReferencePixels((data.position - data.pressPosition).Length());
    if (moved < pixelDragThreshold) {
      return true;
    }
    data.dragging = true;
    ExecutePointerEvent(data.pointerDrag.Get(), EventTriggerType::BeginDrag, data);
    if (!alive) {
      return false;
    }
    // A drag that something else takes over ends the press without a click.
    if (data.pointerPress && data.pointerPress != data.pointerDrag) {
      const Ref<GameObject> press = data.pointerPress;
      data.eligibleForClick = false;
      data.pointerPress = nullptr;
      data.rawPointerPress = nullptr;
      ExecutePointerEvent(press.Get(), EventTriggerType::PointerUp, data);
      if (!alive) {
        return false;
      }
    }
  }
  // The first Drag follows BeginDrag within the same event. The target is tested again because its
  // BeginDrag handler may have destroyed it.
  if (data.dragging && data.pointerDrag) {
    ExecutePointerEvent(data.pointerDrag.Get(), EventTriggerType::Drag, data);
    if (!alive) {
      return false;
    }
  }
  return true;
}

// The order is PointerUp, then PointerClick, then EndDrag.
bool EventSystem::Release(PointerState& state, const Ref<GameObject>& hit, const Ref<EventSystem>& alive) {
  PointerEventData& data = state.data;
  // The press ends here whatever the handlers do; they see it as it was.
  const PointerEventData pressed = data;
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
  data.dragging = false;

  if (pressed.pointerPress) {
    ExecutePointerEvent(pressed.pointerPress.Get(), EventTriggerType::PointerUp, pressed);
    if (!alive) {
      return false;
    }
  }
  // A click needs the release to lead up to the same handler as the press. Pressing a button's
  // label and releasing on its icon still clicks, since both climb to the button; sliding off it
  // does not.
  GameObject* click_handler = GetEventHandler(hit.Get(), EventTriggerType::PointerClick);
  if (pressed.pointerPress && pressed.pointerPress == click_handler && pressed.eligibleForClick) {
    ExecutePointerEvent(pressed.pointerPress.Get(), EventTriggerType::PointerClick, pressed);
    if (!alive) {
      return false;
    }
  }
  if (pressed.pointerDrag && pressed.dragging) {
    ExecutePointerEvent(pressed.pointerDrag.Get(), EventTriggerType::EndDrag, pressed);
    if (!alive) {
      return false;
    }
  }
  return true;
}

void EventSystem::ProcessPointer(const PointerEvent& event, const Finger* finger) {
  const Ref<EventSystem> alive(this);
  // The first event of a pointer creates its entry. Map references stay valid when other entries
  // are added, so `state` survives a new finger's entry.
  PointerState& state = pointers_[event.finger_id];
  PointerEventData& data = state.data;
  data.pointerId = event.finger_id;
  // The delta must be taken before the position is overwritten.
  data.delta = event.screen - data.position;
  data.position = event.screen;
  const std::vector<RaycastResult> hits = RaycastAll(event.screen);
  const Ref<GameObject> hit = hits.empty() ? nullptr : hits.front().gameObject;
  state.over_ui = static_cast<bool>(hit);

  switch (event.kind) {
    case PointerEvent::Kind::Down:
      // Hover is updated first, so an object is entered before it is pressed.
      if (UpdateHover(state, hit, alive)) {
        Press(state, hit, alive);
      }
      break;
    case PointerEvent::Kind::Move:
      // Without a finger the pointer only hovers, and no drag is considered.
      if (UpdateHover(state, hit, alive) && finger != nullptr) {
        Move(state, alive);
      }
      break;
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel: {
      // A cancelled press can no longer click, but Release still sends PointerUp and EndDrag so
      // handlers can finish what they began.
      if (event.kind == PointerEvent::Kind::Cancel) {
        data.eligibleForClick = false;
      }
      if (finger != nullptr && !Release(state, hit, alive)) {
        return;
      }
      // A touch leaves the UI when lifted; the mouse still hovers where it is.
      const bool leaves = event.from_touch || event.kind == PointerEvent::Kind::Cancel;
      // The empty target sends the remaining exits, and only then is the entry erased. If a
      // handler destroyed this system, UpdateHover returns false and pointers_ is not touched.
      if (UpdateHover(state, leaves ? Ref<GameObject>() : hit, alive) && leaves) {
        pointers_.erase(event.finger_id);
      }
      break;
    }
  }
}

}  // namespace engine
