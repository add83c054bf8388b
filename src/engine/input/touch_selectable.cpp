/*
 * Keeps the selection state of a touch area and answers hit tests for it. Enabling adds the area
 * to the input service and disabling removes it. Select ties it to one finger press; Deselect cuts
 * that tie.
 */
#include "engine/input/touch_selectable.h"

#include <algorithm>

#include "engine/input/collider2d.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"

namespace engine {

void TouchSelectable::OnEnable() { Input::Service().AddSelectable(this); }

void TouchSelectable::OnDisable() {
  if (selected_) {
    Deselect();
  }
  if (auto* service = World::Get().FindService<InputService>()) {
    service->RemoveSelectable(this);
  }
}

void TouchSelectable::Select(Finger& finger) {
  selected_ = true;
  finger_ = finger.index;
  press_ = finger.press;
  finger.selected.emplace_back(this);
  const Ref<TouchSelectable> self(this);
  OnSelected.Invoke();
  // An OnSelected listener may destroy this area, so the reference is tested before another member
  // is touched.
  if (self) {
    OnSelectedFinger.Invoke(finger);
  }
}

void TouchSelectable::Deselect() {
  if (!selected_) {
    return;
  }
  // Cleared before listeners run, so a listener that calls Deselect again returns at once.
  selected_ = false;
  finger_ = -1;
  press_ = 0;
  OnDeselected.Invoke();
}

bool TouchSelectable::Reaches(const Finger& finger, Vector2 screen, Vector2 world) const {
  GameObject* object = gameObject();
  if (object == nullptr) {
    return false;
  }
  if (UiPointerBridge* ui = Input::Service().GetUiBridge()) {
    // A UI verdict is final; only NotUi goes on to the colliders.
    switch (ui->HitUiObject(*object, screen)) {
      case UiPointerBridge::Hit::Hit:
        return true;
      case UiPointerBridge::Hit::Miss:
        return false;
      case UiPointerBridge::Hit::NotUi:
        break;
    }
  }
  if (ignoreStartedOverGui && finger.started_over_gui) {
    return false;
  }
  return std::ranges::any_of(object->GetComponents<Collider2D>(), [&world](const Collider2D* collider) {
    return collider->IsActiveAndEnabled() && collider->OverlapPoint(world);
  });
}

}  // namespace engine
