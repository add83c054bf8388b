/*
 * Narrows the input service's finger list to those a gesture follows, then reduces the result to
 * one movement or position. UpdateAndGetFingers tests every finger against the filter's settings
 * and checks the count last; the Gesture functions average whatever list they are given.
 */
#include "engine/input/finger_filter.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/input/touch_selectable.h"

namespace engine {

void FingerFilter::AddFinger(const Finger& finger) {
  // Keeps the press number, not the index, so a later press that reuses the same index is not
  // followed by mistake.
  if (std::find(manual_.begin(), manual_.end(), finger.press) == manual_.end()) {
    manual_.push_back(finger.press);
  }
}

void FingerFilter::RemoveFinger(const Finger& finger) { std::erase(manual_, finger.press); }

namespace {

bool SelectedUnder(const Finger& finger, const GameObject& owner) {
  for (const Ref<Component>& ref : finger.selected) {
    const Component* selectable = ref.Get();
    if (selectable == nullptr || selectable->gameObject() == nullptr) {
      continue;
    }
    // Climbs from the selected area towards the root, so an area on a child of the owner counts as
    // well.
    for (const GameObject* at = selectable->gameObject(); at != nullptr; at = at->GetParent()) {
      if (at == &owner) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

std::vector<const Finger*> FingerFilter::UpdateAndGetFingers(bool ignore_up_fingers) {
  std::vector<const Finger*> fingers;
  const InputService& input = Input::Service();
  // Presses that ended before this frame are gone for good.
  std::erase_if(manual_, [&input](long press) {
    return std::none_of(input.Fingers().begin(), input.Fingers().end(),
                        [press](const auto& finger) { return finger->press == press; });
  });
  const GameObject* required = RequiredSelectable.Get();
  for (const auto& finger : input.Fingers()) {
    if (ignore_up_fingers && finger->up) {
      continue;
    }
    if (IgnoreStartedOverGui && finger->started_over_gui) {
      continue;
    }
    if (Filter == FilterType::ManuallyAddedFingers &&
        std::find(manual_.begin(), manual_.end(), finger->press) == manual_.end()) {
      continue;
    }
    if (required != nullptr && !SelectedUnder(*finger, *required)) {
      continue;
    }
    fingers.push_back(finger.get());
  }
  // Counts only fingers that passed every test above. With 2 required, 3 passing fingers give an
  // empty list, and a finger lifted this frame still counts unless ignore_up_fingers is set.
  if (RequiredFingerCount > 0 && static_cast<int>(fingers.size()) != RequiredFingerCount) {
    fingers.clear();
  }
  return fingers;
}

namespace Gesture {

Vector2 GetScreenDelta(const std::vector<const Finger*>& fingers) {
  if (fingers.empty()) {
    return {};
  }
  Vector2 sum{};
  for (const Finger* finger : fingers) {
    sum += finger->ScreenDelta();
  }
  // Opposite movements cancel: (4, 0) and (-4, 0) average to zero, so a symmetric pinch does not
  // drag.
  return sum / static_cast<float>(fingers.size());
}

Vector2 GetScreenCenter(const std::vector<const Finger*>& fingers) {
  if (fingers.empty()) {
    return {};
  }
  Vector2 sum{};
  for (const Finger* finger : fingers) {
    sum += finger->screen;
  }
  return sum / static_cast<float>(fingers.size());
}

// Over the same fingers, GetScreenCenter minus this equals GetScreenDelta, apart from rounding.
Vector2 GetLastScreenCenter(const std::vector<const Finger*>& fingers) {
  if (fingers.empty()) {
    return {};
  }
  Vector2 sum{};
  for (const Finger* finger : fingers) {
    sum += finger->last_screen;
  }
  return sum / static_cast<float>(fingers.size());
}

}  // namespace Gesture

}  // namespace engine
