#pragma once
// A touch-selectable area: a component on an object with a 2D collider (or on a UI element).
// It is selected by a finger that goes down on it, taps it, or holds still on it for
// `holdTime` seconds, as `selectOn` says; it reports selected, selected by finger, finger up
// (the selecting finger lifted) and deselected (by default when that finger lifts).

#include "engine/core/delegate.h"
#include "engine/core/enum_range.h"
#include "engine/input/finger.h"
#include "engine/scene/component.h"

namespace engine {

enum class SelectType { FingerDown = 0, FingerTap = 1, FingerHold = 2 };
ENGINE_ENUM_RANGE(SelectType, FingerDown, FingerHold)

class TouchSelectable : public Component {
  ENGINE_COMPONENT(TouchSelectable)

 public:
  TouchSelectable() = default;
  ~TouchSelectable() override = default;

  SelectType selectOn = SelectType::FingerTap;
  float holdTime = 0.5f;
  bool deselectOnUp = true;
  // Fingers that began over the UI pass by areas in the world (UI areas still take them).
  bool ignoreStartedOverGui = true;

  Delegate<> OnSelected;
  Delegate<const Finger&> OnSelectedFinger;
  Delegate<const Finger&> OnFingerUp;
  Delegate<> OnDeselected;

  // Listeners belong to whoever added them at run time, so a copy starts with none.
  template <class V>
  static void VisitFields(V& v) {
    v(Field("selectOn", &TouchSelectable::selectOn));
    v(Field("holdTime", &TouchSelectable::holdTime));
    v(Field("deselectOnUp", &TouchSelectable::deselectOnUp));
    v(Field("ignoreStartedOverGui", &TouchSelectable::ignoreStartedOverGui));
  }

  [[nodiscard]] bool IsSelected() const { return selected_; }
  // Index of the finger that selected it, -1 when none.
  [[nodiscard]] int SelectingFinger() const { return selected_ ? finger_ : -1; }

  void Select(Finger& finger);
  void Deselect();

  // Whether `finger` at `screen` (world point `world`) reaches this area.
  [[nodiscard]] bool Reaches(const Finger& finger, Vector2 screen, Vector2 world) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class InputService;
  bool selected_ = false;
  int finger_ = -1;
  long press_ = 0;
  long held_press_ = 0;  // the last press whose hold selected us
};

}  // namespace engine
