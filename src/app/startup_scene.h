#pragma once
// The first scene of a run: the boot scene (tables, then the title), or the one named by
// --scene.

#include "app/command_line.h"

namespace app {

// False (after an error line) when the asked scene does not exist.
bool StartFirstScene(const Options& options);

}  // namespace app
