/*
 * Adds and removes callbacks on event triggers, forwards drags to a scroll view and climbs
 * transform parents. Removal by kind goes through FirstEntryOf, which takes the earliest match in
 * the trigger's list, so later entries of the same kind keep their callbacks.
 * TransformEx::AddEvent finds or creates the trigger, remembers it in the world's service and then
 * adds through EventTriggerEx.
 */
#include "game/ui/event_trigger_ex.h"

#include <algorithm>
#include <utility>

#include "engine/assets/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace torchfall {
namespace {

// The result points into `trigger->triggers`, so it must not be kept across a change to that list.
engine::EventTrigger::Entry* FirstEntryOf(engine::EventTrigger* trigger, engine::EventTriggerType kind) {
  if (trigger == nullptr) {
    return nullptr;
  }
  const auto found = std::ranges::find(trigger->triggers, kind, &engine::EventTrigger::Entry::eventID);
  return found == trigger->triggers.end() ? nullptr : &*found;
}

// The trigger TransformEx last used belongs to one game, so it lives in that game's world.
struct LastEventTrigger final : engine::WorldService {
  engine::Ref<engine::EventTrigger> trigger;
};

}  // namespace

void EventTriggerEx::OnAddEvent(engine::EventTrigger* L_EventTrigger, engine::EventTriggerType AddType,
                                Callback AddEventTrigger) {
  if (L_EventTrigger != nullptr) {
    L_EventTrigger->AddListener(AddType, std::move(AddEventTrigger));
  }
}

bool EventTriggerEx::OnRemoveEvent(engine::EventTrigger* L_EventTrigger, engine::EventTriggerType RemoveType,
                                   const Callback& RemoveEventTrigger) {
  engine::EventTrigger::Entry* entry = FirstEntryOf(L_EventTrigger, RemoveType);
  if (entry == nullptr) {
    return false;
  }
  entry->callback.RemoveListener(RemoveEventTrigger);
  return true;
}

bool EventTriggerEx::OnRemoveEventTypeAll(engine::EventTrigger* L_EventTrigger,
                                          engine::EventTriggerType RemoveType) {
  engine::EventTrigger::Entry* entry = FirstEntryOf(L_EventTrigger, RemoveType);
  if (entry == nullptr) {
    return false;
  }
  // The entry stays in the list with no listeners, so a second call still finds it and returns
  // true again.
  entry->callback.RemoveAllListeners();
  return true;
}

void EventTriggerEx::OnRemoveEventAll(engine::EventTrigger* L_EventTrigger) {
  if (L_EventTrigger == nullptr) {
    return;
  }
  // Taken by reference, so the listeners leave the trigger's own entries and not copies of them.
  for (engine::EventTrigger::Entry& entry : L_EventTrigger->triggers) {
    entry.callback.RemoveAllListeners();
  }
}

void EventTriggerEx::Scr_EventAwake(engine::ScrollRect* L_ScrRect, engine::EventTrigger* L_EventTrigger) {
  if (L_EventTrigger == nullptr) {
    return;
  }
  // No existing forwarder is looked for, so call this once for each trigger object. A null scroll
  // view is accepted here, and OnPointerEvent then drops the drags.
  auto* forward = L_EventTrigger->gameObject()->AddComponent<ScrollRectEventAdd>();
  forward->Scroll = L_ScrRect;
}

// Keep these kinds in step with the switch in OnPointerEvent, which ignores whatever it has no
// case for.
bool ScrollRectEventAdd::HandlesPointer(engine::EventTriggerType kind) const {
  return kind == engine::EventTriggerType::BeginDrag || kind == engine::EventTriggerType::Drag ||
         kind == engine::EventTriggerType::EndDrag;
}

void ScrollRectEventAdd::OnPointerEvent(engine::EventTriggerType kind, const engine::PointerEventData& data) {
  // Read again for each event, because the scroll view can be destroyed while this component lives
  // on.
  engine::ScrollRect* scroll = Scroll.Get();
  if (scroll == nullptr) {
    return;
  }
  switch (kind) {
    case engine::EventTriggerType::BeginDrag:
      scroll->OnBeginDrag(data);
      break;
    case engine::EventTriggerType::Drag:
      scroll->OnDrag(data);
      break;
    case engine::EventTriggerType::EndDrag:
      scroll->OnEndDrag(data);
      break;
    default:
      break;
  }
}

engine::Transform* TransformEx::FindTopParent(engine::Transform* child) {
  if (child == nullptr) {
    return nullptr;
  }
  engine::Transform* top = child;
  // Climbs until a parent is null: with A under B under C, starting from A gives C.
  while (engine::Transform* parent = top->GetParent()) {
    top = parent;
  }
  return top;
}

void TransformEx::AddEvent(engine::Transform* transform, engine::EventTriggerType type,
                           EventTriggerEx::Callback action) {
  if (transform == nullptr) {
    return;
  }
  auto* trigger = transform->GetComponent<engine::EventTrigger>();
  if (trigger == nullptr) {
    trigger = transform->gameObject()->AddComponent<engine::EventTrigger>();
  }
  // Set for a found trigger as well as a new one. A null transform has returned by now, leaving
  // the former trigger remembered.
  l_Event() = trigger;
  EventTriggerEx::OnAddEvent(trigger, type, std::move(action));
}

// Returned by reference so that AddEvent can assign to it; the storage belongs to the current
// world's service.
engine::Ref<engine::EventTrigger>& TransformEx::l_Event() {
  return engine::World::Get().Service<LastEventTrigger>().trigger;
}

void RegisterEventTriggerExComponents(engine::ComponentRegistry& registry) {
  registry.Add<ScrollRectEventAdd>();
}

}  // namespace torchfall
