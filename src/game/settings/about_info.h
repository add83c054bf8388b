#pragma once
// What the About page tells a player: which version this is.

#include <string_view>

namespace torchfall {

// The game's version, as `torchfall --version` prints it.
std::string_view GameVersion();

}  // namespace torchfall
