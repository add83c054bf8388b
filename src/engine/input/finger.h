#pragma once
// One finger on the screen: the mouse (index 0, only while its button is down) or a touch
// (index 1 and up). A lifted finger stays in the list for the frame it was lifted in, so
// gestures can read its last movement.

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {

struct Finger {
  int index = 0;
  long press = 0;     // unique per press, so a gesture fires once per press
  bool set = true;    // still down
  bool down = false;  // went down this frame
  bool up = false;    // lifted this frame: its last frame in the list
  bool started_over_gui = false;
  double start_time = 0;   // engine time of the press
  Vector2 start_screen{};  // pixels, origin bottom left
  Vector2 screen{};        // where it is now
  Vector2 last_screen{};   // where it was at the end of the previous frame
  float max_travel = 0;    // the farthest it has been from start_screen, in reference pixels
  // Touch-selectable areas this press selected; the finger filter binds to them.
  std::vector<Ref<Component>> selected;

  [[nodiscard]] Vector2 ScreenDelta() const { return screen - last_screen; }
  [[nodiscard]] double Age(double now) const { return now - start_time; }
};

}  // namespace engine
