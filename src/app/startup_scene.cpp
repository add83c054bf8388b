#include "app/startup_scene.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "engine/assets/scene_loader.h"
#include "engine/scene/world.h"

namespace app {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

bool StartFirstScene(const Options& options) {
  if (options.scene.empty()) {
    return engine::SceneManager::LoadScene(0) != nullptr;
  }
  // Scene files are named like "Demo"; "demo" on the command line finds it too.
  auto& loader = engine::World::Get().Service<engine::SceneLoader>();
  for (const std::string& path : loader.BuildScenes()) {
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    if (SameIgnoringCase(name, options.scene)) {
      return loader.LoadScene(name) != nullptr;
    }
  }
  std::fprintf(stderr, "torchfall: no scene named \"%s\" in Scenes/BuildSettings.json\n",
               options.scene.c_str());
  return false;
}

}  // namespace app
