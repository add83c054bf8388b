#pragma once
// What the program shows first. Until the title screen exists this is a small moving scene
// that proves the loop, the tweens and the window work.

#include "app/command_line.h"

namespace engine {
class SdlPlatform;
}

namespace app {

void BuildStartupScene(const Options& options, engine::SdlPlatform* window);

}  // namespace app
