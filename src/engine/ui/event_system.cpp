#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_service.h"

namespace engine {

namespace {

std::vector<IPointerHandler*> HandlersOn(GameObject& object, EventTriggerType kind) {
  std::vector<IPointerHandler*> handlers;
  if (!object.activeInHierarchy()) {
    return handlers;
  }
  for (const auto& component : object.Components()) {
    if (!component->IsAlive() || !component->GetEnabled()) {
      continue;
    }
    if (auto* handler = dynamic_cast<IPointerHandler*>(component.get());
        handler && handler->HandlesPointer(kind)) {
      handlers.push_back(handler);
    }
  }
  return handlers;
}

std::vector<GameObject*> Chain(GameObject* object) {
  std::vector<GameObject*> chain;
  for (GameObject* at = object; at != nullptr; at = at->GetParent()) {
    chain.push_back(at);
  }
  return chain;
}

}  // namespace

bool ExecutePointerEvent(GameObject* object, EventTriggerType kind, const PointerEventData& data) {
  if (object == nullptr || !object->IsAlive()) {
    return false;
  }
  const std::vector<IPointerHandler*> handlers = HandlersOn(*object, kind);
  // A handler may destroy its neighbours; ask each again through a weak reference.
  std::vector<Ref<Component>> alive;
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

GameObject* ExecuteHierarchy(GameObject* object, EventTriggerType kind, const PointerEventData& data) {
  GameObject* target = GetEventHandler(object, kind);
  if (target != nullptr) {
    ExecutePointerEvent(target, kind, data);
  }
  return target;
}

EventSystem* EventSystem::current() {
  World* world = World::Current();
  if (world == nullptr) {
    return nullptr;
  }
  auto* ui = world->FindService<UiService>();
  return ui ? ui->GetEventSystem() : nullptr;
}

void EventSystem::OnEnable() {
  UiService& ui = Ui::Service();
  if (ui.GetEventSystem() == nullptr) {
    ui.SetEventSystem(this);
  }
}

void EventSystem::OnDisable() {
  if (World* world = World::Current()) {
    if (auto* ui = world->FindService<UiService>(); ui != nullptr && ui->GetEventSystem() == this) {
      ui->SetEventSystem(nullptr);
    }
  }
}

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

bool EventSystem::IsPointerOverGameObject(int pointer_id) const {
  for (const auto& [id, state] : pointers_) {
    if ((pointer_id < 0 || id == pointer_id) && state.over_ui) {
      return true;
    }
  }
  return false;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  GameObject* previous = selected_.Get();
  selected_ = object;
  if (previous != nullptr && previous != object) {
    if (auto* field = previous->GetComponent<InputField>()) {
      field->DeactivateInputField();  // focus moved on: the edit is over
    }
  }
}

void EventSystem::UpdateHover(PointerState& state, GameObject* target) {
  std::vector<GameObject*> next = Chain(target);
  std::vector<GameObject*> previous;
  for (const Ref<GameObject>& ref : state.hovered) {
    if (GameObject* object = ref.Get()) {
      previous.push_back(object);
    }
  }
  state.data.pointerEnter = target;
  // Leave what is no longer under the pointer (innermost first), then enter the new ones
  // (outermost first): a parent keeps its hover while the pointer moves among its children.
  for (GameObject* object : previous) {
    if (std::find(next.begin(), next.end(), object) == next.end()) {
      ExecutePointerEvent(object, EventTriggerType::PointerExit, state.data);
    }
  }
  for (auto it = next.rbegin(); it != next.rend(); ++it) {
    if (std::find(previous.begin(), previous.end(), *it) == previous.end()) {
      ExecutePointerEvent(*it, EventTriggerType::PointerEnter, state.data);
    }
  }
  state.hovered.assign(next.begin(), next.end());
}

void EventSystem::Press(PointerState& state, GameObject* hit) {
  PointerEventData& data = state.data;
  data.pressPosition = data.position;
  data.delta = {};
  data.eligibleForClick = true;
  data.dragging = false;
  data.rawPointerPress = hit;
  // A press away from the selected control takes the selection (and a text box's focus) away.
  if (GameObject* selected = selected_.Get()) {
    const std::vector<GameObject*> chain = Chain(hit);
    if (std::find(chain.begin(), chain.end(), selected) == chain.end()) {
      SetSelectedGameObject(nullptr);
    }
  }
  GameObject* pressed = ExecuteHierarchy(hit, EventTriggerType::PointerDown, data);
  if (pressed == nullptr) {
    pressed = GetEventHandler(hit, EventTriggerType::PointerClick);
  }
  data.pointerPress = pressed;
  data.pointerDrag = GetEventHandler(hit, EventTriggerType::Drag);
  if (data.pointerDrag.Get() == nullptr) {
    data.pointerDrag = GetEventHandler(hit, EventTriggerType::BeginDrag);
  }
}

void EventSystem::Move(PointerState& state, GameObject* hit) {
  (void)hit;
  PointerEventData& data = state.data;
  GameObject* drag = data.pointerDrag.Get();
  if (drag == nullptr) {
    return;
  }
  if (!data.dragging) {
    const float moved = Input::Service().ToReferencePixels((data.position - data.pressPosition).Length());
    if (moved < pixelDragThreshold) {
      return;
    }
    ExecutePointerEvent(drag, EventTriggerType::BeginDrag, data);
    data.dragging = true;
    // A drag that something else takes over ends the press without a click.
    if (GameObject* press = data.pointerPress.Get(); press != nullptr && press != drag) {
      ExecutePointerEvent(press, EventTriggerType::PointerUp, data);
      data.eligibleForClick = false;
      data.pointerPress = nullptr;
      data.rawPointerPress = nullptr;
    }
  }
  if (data.dragging && data.pointerDrag.Get() != nullptr) {
    ExecutePointerEvent(data.pointerDrag.Get(), EventTriggerType::Drag, data);
  }
}

void EventSystem::Release(PointerState& state, GameObject* hit) {
  PointerEventData& data = state.data;
  GameObject* press = data.pointerPress.Get();
  if (press != nullptr) {
    ExecutePointerEvent(press, EventTriggerType::PointerUp, data);
  }
  GameObject* click_handler = GetEventHandler(hit, EventTriggerType::PointerClick);
  if (press != nullptr && press->IsAlive() && press == click_handler && data.eligibleForClick) {
    ExecutePointerEvent(press, EventTriggerType::PointerClick, data);
  }
  if (GameObject* drag = data.pointerDrag.Get(); drag != nullptr && data.dragging) {
    ExecutePointerEvent(drag, EventTriggerType::EndDrag, data);
  }
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
  data.dragging = false;
}

void EventSystem::ProcessPointer(const PointerEvent& event, const Finger* finger) {
  PointerState& state = pointers_[event.finger_id];
  PointerEventData& data = state.data;
  data.pointerId = event.finger_id;
  data.delta = event.screen - data.position;
  data.position = event.screen;
  const std::vector<RaycastResult> hits = RaycastAll(event.screen);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
  state.over_ui = hit != nullptr;
  const Ref<EventSystem> self(this);

  switch (event.kind) {
    case PointerEvent::Kind::Down:
      UpdateHover(state, hit);
      Press(state, hit);
      break;
    case PointerEvent::Kind::Move:
      if (finger == nullptr && event.from_touch) {
        break;
      }
      UpdateHover(state, hit);
      if (finger != nullptr) {
        Move(state, hit);
      }
      break;
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel:
      if (event.kind == PointerEvent::Kind::Cancel) {
        data.eligibleForClick = false;
      }
      if (finger != nullptr) {
        Release(state, hit);
      }
      if (!self) {
        return;
      }
      // A touch leaves the UI when lifted; the mouse still hovers where it is.
      if (event.from_touch || event.kind == PointerEvent::Kind::Cancel) {
        UpdateHover(state, nullptr);
        pointers_.erase(event.finger_id);
        return;
      }
      UpdateHover(state, hit);
      break;
  }
  (void)finger;
}

}  // namespace engine
