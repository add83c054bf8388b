#include "app/session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/game_setup.h"
#include "app/startup_scene.h"
#include "engine/assets/paths.h"
#include "engine/core/installation.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_font.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl/sdl_render_backend.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/builtin_bytes.h"

namespace app {
namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

bool HasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && *driver != '\0') {
    return true;  // the user chose a driver; let SDL say whether it works
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

int ReportNoDisplay() {
  std::fprintf(stderr,
               "torchfall: no display found; to run without a window use: torchfall --headless "
               "[--frames N] [--screenshot out.png]\n");
  return 2;
}

// Holds the frame rate at the game's target when it sets one; vsync paces the rest.
void PaceFrame(const engine::Platform& platform, double frame_start) {
  const int target = engine::Application::GetTargetFrameRate();
  if (target <= 0 || target == engine::Application::kNoFrameRateCap) {
    return;
  }
  const double remaining = frame_start + 1.0 / target - platform.NowSeconds();
  if (remaining > 0.0005) {
    std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
  }
}

}  // namespace

int RunSession(const Options& options) {
  // What the process shares, held for the whole run and let go in reverse order at its end.
  const engine::Installation<engine::Paths::PrefFolder> pref_folder(engine::sdl::MakePrefFolder());
  const engine::Installation<engine::ImageDecoder> image_decoder(engine::sdl::MakeImageDecoder());
  // Text is measured the same with or without a window, so the font is needed in every mode.
  std::string font_error;
  std::shared_ptr<engine::FontProvider> font = engine::OpenChineseFont(font_error);
  if (!font) {
    std::fprintf(stderr, "torchfall: %s\n", font_error.c_str());
    return 1;
  }
  const engine::Installation<engine::FontProvider> font_installed(std::move(font));
  const GameInstallation game;

  std::unique_ptr<engine::HeadlessPlatform> headless;
  std::unique_ptr<engine::SdlPlatform> sdl;
  if (options.headless && !options.screenshot) {
    headless = std::make_unique<engine::HeadlessPlatform>();
  } else {
    if (!options.headless && !HasDisplay()) {
      return ReportNoDisplay();
    }
    engine::SdlPlatformOptions sdl_options;
    sdl_options.offscreen = options.headless;
    std::string error;
    sdl = engine::SdlPlatform::Create(sdl_options, error);
    if (!sdl) {
      if (options.headless) {
        std::fprintf(stderr, "torchfall: cannot render offscreen: %s\n", error.c_str());
        return 1;
      }
      return ReportNoDisplay();
    }
  }
  engine::Platform& platform = headless ? static_cast<engine::Platform&>(*headless) : *sdl;

  const engine::Installation<engine::AudioDevice> sound(options.headless ? nullptr
                                                                         : engine::sdl::OpenAudioDevice());

  // The run itself: its seed, its folders and its tables' paths belong to its world.
  engine::World world;
  if (options.seed) {
    engine::Random::SetSeed(*options.seed);
  }
  engine::Paths::Configure(options.assets_dir, options.data_dir);
  // Tables: built-in copies from the asset root, the player's copies in the persistent folder.
  SetBuiltinAssetRoot(engine::Paths::AssetRoot());
  BinaryDataMgr::SetPersistentDataPath(engine::Paths::PersistentDataPath());
  engine::FrameLoop loop(world);
  auto& platform_service = world.Service<engine::PlatformService>();
  platform_service.Attach(&platform);
  engine::Input::Service();  // fingers from the very first frame
  if (sdl) {
    engine::InstallSdlRenderer(world, *sdl);
  }
  if (!StartFirstScene(options)) {
    return 1;
  }

  long frame = 0;
  double last = platform.NowSeconds();
  while (!engine::Application::IsQuitRequested() && !platform_service.QuitRequested()) {
    if (options.frames && frame >= *options.frames) {
      break;
    }
    float elapsed = kHeadlessFrameSeconds;
    if (headless) {
      headless->AdvanceClock(kHeadlessFrameSeconds);
    } else if (!options.headless) {
      const double now = platform.NowSeconds();
      elapsed = static_cast<float>(now - last);
      last = now;
    }
    loop.RunFrame(elapsed);
    ++frame;
    const bool last_frame = options.frames && frame >= *options.frames;
    if (last_frame && options.screenshot && sdl && !sdl->SaveScreenshot(*options.screenshot)) {
      return 1;
    }
    platform.Present();
    if (!options.headless) {
      PaceFrame(platform, last);
    }
  }
  loop.Quit();
  return 0;
}

}  // namespace app
