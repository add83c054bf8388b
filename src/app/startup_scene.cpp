#include "app/startup_scene.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "engine/assets/scene_loader.h"

namespace app {

bool StartFirstScene(const Options& options) {
  if (options.scene.empty()) {
    return engine::SceneManager::LoadScene(0) != nullptr;
  }
  // Scene files are named like "Demo"; accept "demo" on the command line too.
  std::string name = options.scene;
  if (engine::SceneManager::LoadScene(name) != nullptr) {
    return true;
  }
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (engine::SceneManager::LoadScene(name) != nullptr) {
    return true;
  }
  std::fprintf(stderr, "torchfall: no scene named \"%s\" (see assets/Scenes/BuildSettings.json)\n",
               options.scene.c_str());
  return false;
}

}  // namespace app
