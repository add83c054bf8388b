#pragma once
// Callbacks by pointer-event kind on one UI object. Entries keep their order and several may
// share a kind; each has its own listener list. Like every pointer handler it takes the
// events it is sent, so a trigger inside a scroll view keeps drags to itself unless they are
// passed on (see ScrollRect's drag handlers).

#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class EventTrigger final : public Component, public IPointerHandler {
  ENGINE_COMPONENT(EventTrigger)

 public:
  using TriggerEvent = UiEvent<const PointerEventData&>;
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    TriggerEvent callback;
  };

  EventTrigger() = default;

  // Entries hold listeners added by code: not a field, so a copy starts with none.
  std::vector<Entry> triggers;

  // Appends a new entry of `kind` holding `callback`.
  void AddListener(EventTriggerType kind, TriggerEvent::HandlerType callback);

  [[nodiscard]] bool HandlesPointer(EventTriggerType kind) const override;
  void OnPointerEvent(EventTriggerType kind, const PointerEventData& data) override;
};

}  // namespace engine
