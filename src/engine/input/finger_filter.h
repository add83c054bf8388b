#pragma once
// Picks the fingers a gesture should follow: it can skip fingers that began over the UI, keep
// only fingers that selected a touch area of one object (or of its children), keep only
// fingers added by hand, and ask for an exact number of fingers. Lifted fingers count on the
// frame they were lifted in, so their last movement is not lost.

#include <vector>

#include "engine/core/math.h"
#include "engine/input/finger.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace engine {

class FingerFilter {
 public:
  enum class FilterType { AllFingers, ManuallyAddedFingers };

  FilterType Filter = FilterType::AllFingers;
  bool IgnoreStartedOverGui = true;
  // 0: any number; otherwise no fingers at all unless exactly this many pass.
  int RequiredFingerCount = 0;
  // When set, only fingers that selected a touch area on this object or below it.
  Ref<GameObject> RequiredSelectable;

  // Binds the filter to one object.
  void UpdateRequiredSelectable(GameObject* object) { RequiredSelectable = object; }
  void AddFinger(const Finger& finger);
  void RemoveFinger(const Finger& finger);
  void RemoveAllFingers() { manual_.clear(); }

  // This frame's fingers that pass; the pointers last until the next frame's input phase.
  [[nodiscard]] std::vector<const Finger*> UpdateAndGetFingers(bool ignore_up_fingers = false);

 private:
  std::vector<long> manual_;  // presses added by hand
};

namespace Gesture {
// The average screen movement of the fingers this frame, in pixels; zero for no fingers.
[[nodiscard]] Vector2 GetScreenDelta(const std::vector<const Finger*>& fingers);
// The average screen position now, and at the end of the previous frame.
[[nodiscard]] Vector2 GetScreenCenter(const std::vector<const Finger*>& fingers);
[[nodiscard]] Vector2 GetLastScreenCenter(const std::vector<const Finger*>& fingers);
}  // namespace Gesture

}  // namespace engine
