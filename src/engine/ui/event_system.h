#pragma once
// The event system: casts the pointer into the UI (topmost first), sends pointer events to
// the handlers above what it hits (down, up, click, enter, exit, begin drag, drag, end drag)
// and tells the input layer whether a finger is over the UI. One enabled EventSystem object
// is needed for UI events; without one the UI is deaf and nothing counts as "over UI".

#include <map>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Canvas;
class Graphic;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
};

class EventSystem final : public Component {
  ENGINE_COMPONENT(EventSystem)

 public:
  EventSystem() = default;
  ~EventSystem() override = default;

  // The enabled event system, or null.
  static EventSystem* current();

  // Screen pixels (of the 1080-wide reference) a pressed pointer moves before a drag begins.
  float pixelDragThreshold = 10;

  template <class V>
  static void VisitFields(V& v) {
    v(Field("pixelDragThreshold", &EventSystem::pixelDragThreshold));
  }

  // Every raycast target under the screen point, topmost first.
  [[nodiscard]] std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
  // Whether the pointer (a finger id; -1: any pointer) was over a UI element at its last event.
  [[nodiscard]] bool IsPointerOverGameObject(int pointer_id = -1) const;
  // Whether this finger went down over the UI.
  [[nodiscard]] static bool StartedOverUi(const Finger& finger) { return finger.started_over_gui; }

  [[nodiscard]] GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* object);

  // Handed every pointer event by the input layer.
  void ProcessPointer(const PointerEvent& event, const Finger* finger);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct PointerState {
    PointerEventData data;
    std::vector<Ref<GameObject>> hovered;  // the entered object and its ancestors
    bool over_ui = false;
  };
  // Each returns false when a handler destroyed this event system.
  bool UpdateHover(PointerState& state, const Ref<GameObject>& target, const Ref<EventSystem>& alive);
  bool Press(PointerState& state, const Ref<GameObject>& hit, const Ref<EventSystem>& alive);
  bool Move(PointerState& state, const Ref<EventSystem>& alive);
  bool Release(PointerState& state, const Ref<GameObject>& hit, const Ref<EventSystem>& alive);

  std::map<int, PointerState> pointers_;
  Ref<GameObject> selected_;
};

// Sends one pointer event to the handlers on `object` itself; true if any took it.
bool ExecutePointerEvent(GameObject* object, EventTriggerType kind, const PointerEventData& data);
// Sends it to the first object from `object` upward that handles it; returns that object
// (null when there was none, or when the handler destroyed it).
GameObject* ExecuteHierarchy(GameObject* object, EventTriggerType kind, const PointerEventData& data);
// The first object from `object` upward with a handler for `kind`, or null.
GameObject* GetEventHandler(GameObject* object, EventTriggerType kind);

}  // namespace engine
