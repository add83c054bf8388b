#pragma once
// The pointer events of the UI: their kinds (numbered as authored event-trigger entries number
// them), the data each handler gets, and the interface of components that take them.

#include "engine/core/delegate.h"
#include "engine/core/math.h"
#include "engine/scene/object.h"

namespace engine {

class GameObject;

enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  BeginDrag = 13,
  EndDrag = 14,
};

struct PointerEventData {
  int pointerId = 0;        // the finger: 0 the mouse, touches from 1
  Vector2 position{};       // screen pixels now
  Vector2 delta{};          // movement since the previous event of this pointer
  Vector2 pressPosition{};  // where it went down
  bool dragging = false;
  bool eligibleForClick = false;
  Ref<GameObject> pointerEnter;     // the object under it (the one hit, not its handler)
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> pointerDrag;      // the object that takes the drag
  Ref<GameObject> rawPointerPress;  // the object hit when it went down
};

// A component that takes UI pointer events.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  [[nodiscard]] virtual bool HandlesPointer(EventTriggerType kind) const = 0;
  virtual void OnPointerEvent(EventTriggerType kind, const PointerEventData& data) = 0;
};

// A listener list in the manner of UI events: AddListener, RemoveListener (by identity),
// RemoveAllListeners, Invoke.
template <class... Args>
class UiEvent : public Delegate<Args...> {
 public:
  void AddListener(typename Delegate<Args...>::HandlerType handler) { this->Add(std::move(handler)); }
  void RemoveListener(const typename Delegate<Args...>::HandlerType& handler) { this->Remove(handler); }
  void RemoveAllListeners() { this->Clear(); }
};

}  // namespace engine
