/*
 * Resolves a component's transform and active state through its owning object, and turns changes
 * of the enabled flag into hook calls.
 */
#include "engine/scene/component.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return game_object_ ? game_object_->transform() : nullptr; }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && game_object_ != nullptr && game_object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  enabled_ = enabled;
  if (game_object_ == nullptr || game_object_->IsTemplate() || !game_object_->activeInHierarchy() ||
      !IsAlive()) {
    return;
  }
  // enabled_notified_ keeps the hooks paired: OnDisable runs only after an OnEnable, and a
  // component not yet awake gets neither here.
  if (enabled && awoken_ && !enabled_notified_) {
    enabled_notified_ = true;
    OnEnable();
  } else if (!enabled && enabled_notified_) {
    enabled_notified_ = false;
    OnDisable();
  }
}

}  // namespace engine
