/*
 * Stores callbacks by event kind and runs the matching ones, in the order they were added, when
 * the event system sends an event.
 */
#include "engine/ui/event_trigger.h"

namespace engine {

void EventTrigger::AddListener(EventTriggerType kind, TriggerEvent::HandlerType callback) {
  Entry entry;
  entry.eventID = kind;
  entry.callback.AddListener(std::move(callback));
  triggers.push_back(std::move(entry));
}

// The answer does not depend on the entries: a trigger without a callback for a kind still takes
// it, and the upward search stops here.
bool EventTrigger::HandlesPointer(EventTriggerType kind) const {
  switch (kind) {
    case EventTriggerType::PointerEnter:
    case EventTriggerType::PointerExit:
    case EventTriggerType::PointerDown:
    case EventTriggerType::PointerUp:
    case EventTriggerType::PointerClick:
    case EventTriggerType::Drag:
    case EventTriggerType::BeginDrag:
    case EventTriggerType::EndDrag:
      return true;
  }
  return false;
}

void EventTrigger::OnPointerEvent(EventTriggerType kind, const PointerEventData& data) {
  // Snapshot the matching entries: a callback may add entries (and so move the vector).
  std::vector<TriggerEvent> matching;
  for (const Entry& entry : triggers) {
    if (entry.eventID == kind) {
      matching.push_back(entry.callback);
    }
  }
  // This loop reads only the local copies, so changes to `triggers` take effect from the next
  // event.
  for (const TriggerEvent& event : matching) {
    event.Invoke(data);
  }
}

}  // namespace engine
