#pragma once
// One run of the program: chooses the backend, builds the world and runs frames until the
// player quits, the window closes, or the requested number of frames has passed.

#include "app/command_line.h"

namespace app {

// The process exit status: 0 after a normal end, 2 when no display could be opened.
int RunSession(const Options& options);

}  // namespace app
