#pragma once
// A game world on the headless platform with the game's UI resources, the prompt manager's
// resource and its prompt templates, plus templates a test writes for itself.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_setup.h"
#include "engine/assets/paths.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/rect_transform.h"

namespace prompt_test {

namespace fs = std::filesystem;

inline fs::path MakeAssetRoot(const std::string& tag) {
  const fs::path source = fs::path(TORCHFALL_SOURCE_DIR) / "assets";
  fs::path root = fs::temp_directory_path() / ("torchfall-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  for (const char* part : {"UI", "Sprite"}) {
    fs::copy(source / part, root / part, fs::copy_options::recursive);
  }
  fs::copy(source / "UIPrompt.json", root / "UIPrompt.json");
  return root;
}

class PromptWorld : public ::testing::Test {
 public:
  PromptWorld(const PromptWorld&) = delete;
  PromptWorld& operator=(const PromptWorld&) = delete;
  PromptWorld(PromptWorld&&) = delete;
  PromptWorld& operator=(PromptWorld&&) = delete;

 protected:
  explicit PromptWorld(const std::string& tag = "prompts") : asset_root(MakeAssetRoot(tag)) {
    world.Service<engine::PlatformService>().Attach(&platform);
    engine::Paths::SetAssetRoot(asset_root);
    // One physics step per frame, so a frame's time is its step's time.
    world.GetClock().fixed_delta_time = kStep;
  }
  ~PromptWorld() override { fs::remove_all(asset_root); }

  // A template at `name` (a path without extension under the asset root).
  void Write(const std::string& name, const std::string& json) const {
    const fs::path file = asset_root / (name + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }

  void Frame() { loop.RunFrame(kStep); }
  [[nodiscard]] double Now() const { return world.GetClock().time; }

  static engine::RectTransform* Rect(const engine::Component* component) {
    return component == nullptr ? nullptr : dynamic_cast<engine::RectTransform*>(component->transform());
  }

  static constexpr float kStep = 0.02f;
  fs::path asset_root;
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game;
  engine::World world;
  engine::FrameLoop loop{world};
  engine::HeadlessPlatform platform;
};

}  // namespace prompt_test
