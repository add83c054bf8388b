#include "game/settings/about_info.h"

// The build gives the project's version; a build that does not still says something.
#ifndef TORCHFALL_VERSION
#define TORCHFALL_VERSION "unknown"
#endif

namespace torchfall {

std::string_view GameVersion() { return TORCHFALL_VERSION; }

}  // namespace torchfall
