#pragma once
// Who calls the frame: on a desktop a plain loop; in a browser page the page's own animation
// frames, since a page must hand control back to the browser between frames. The only place
// that knows the difference.

#include <functional>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace engine {

// Calls `frame` once per shown frame until it answers false. On a desktop that happens before
// DriveFrames returns, and it returns true. In a browser it returns false at once and the
// calls come later, from the browser: `frame` and everything it reaches must then live on the
// heap (a stack frame the caller leaves is reused), and it is kept for the life of the page.
inline bool DriveFrames(const std::function<bool()>& frame) {
#if defined(__EMSCRIPTEN__)
  auto* kept = new std::function<bool()>(frame);  // NOLINT(cppcoreguidelines-owning-memory)
  emscripten_set_main_loop_arg(
      [](void* data) {
        auto& next = *static_cast<std::function<bool()>*>(data);
        // The page counts frames and learns of the end (web/index.html).
        if (next()) {
          EM_ASM({
            if (Module.onFrameShown)
              Module.onFrameShown();
          });
        } else {
          emscripten_cancel_main_loop();
          EM_ASM({
            if (Module.onSessionEnded)
              Module.onSessionEnded();
          });
        }
      },
      kept, 0, 0);
  return false;
#else
  while (frame()) {
  }
  return true;
#endif
}

}  // namespace engine
