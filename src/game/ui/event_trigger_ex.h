#pragma once
// Attaching and detaching pointer-event callbacks on an event trigger, and passing the drags
// a control with its own trigger takes on to the scroll view around it.

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/scroll_rect.h"

namespace engine {
class ComponentRegistry;
class Transform;
}  // namespace engine

namespace torchfall {

class EventTriggerEx {
 public:
  using Callback = engine::EventTrigger::TriggerEvent::HandlerType;

  // Appends a new entry of kind `AddType` whose only callback is `AddEventTrigger`.
  static void OnAddEvent(engine::EventTrigger* L_EventTrigger, engine::EventTriggerType AddType,
                         Callback AddEventTrigger);
  // Takes `RemoveEventTrigger` out of the first entry of kind `RemoveType` only; true when
  // there is such an entry, also when the callback was not in it.
  static bool OnRemoveEvent(engine::EventTrigger* L_EventTrigger, engine::EventTriggerType RemoveType,
                            const Callback& RemoveEventTrigger);
  // Empties the first entry of kind `RemoveType`; true when there is one.
  static bool OnRemoveEventTypeAll(engine::EventTrigger* L_EventTrigger, engine::EventTriggerType RemoveType);
  // Empties every entry; the entries themselves stay.
  static void OnRemoveEventAll(engine::EventTrigger* L_EventTrigger);
  // Gives the trigger's object a ScrollRectEventAdd that passes its drags to `L_ScrRect`.
  static void Scr_EventAwake(engine::ScrollRect* L_ScrRect, engine::EventTrigger* L_EventTrigger);
};

// Passes the begin-drag, drag and end-drag events of its object, unchanged, to Scroll, so that
// dragging a control that takes its own pointer events still scrolls the view.
class ScrollRectEventAdd final : public engine::Component, public engine::IPointerHandler {
  ENGINE_COMPONENT(ScrollRectEventAdd)

 public:
  ScrollRectEventAdd() = default;

  engine::Ref<engine::ScrollRect> Scroll;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("Scroll", &ScrollRectEventAdd::Scroll));
  }

  [[nodiscard]] bool HandlesPointer(engine::EventTriggerType kind) const override;
  void OnPointerEvent(engine::EventTriggerType kind, const engine::PointerEventData& data) override;
};

class TransformEx {
 public:
  // The transform above `child` that has no parent; `child` itself when it has none.
  static engine::Transform* FindTopParent(engine::Transform* child);
  // Adds a trigger entry of `type` holding `action` to the transform's object, giving it an
  // event trigger first if it has none.
  static void AddEvent(engine::Transform* transform, engine::EventTriggerType type,
                       EventTriggerEx::Callback action);
  // The event trigger AddEvent last used in the current world.
  static engine::Ref<engine::EventTrigger>& l_Event();
};

void RegisterEventTriggerExComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
