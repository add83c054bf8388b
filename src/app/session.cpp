#include "app/session.h"

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/autoplay/autoplay_run.h"
#include "app/battle_runner.h"
#include "app/game_setup.h"
#include "app/startup_log.h"
#include "app/startup_scene.h"
#include "engine/assets/paths.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/folder_lock.h"
#include "engine/core/installation.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/platform/frame_driver.h"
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
#include "game/settings/player_settings.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/builtin_bytes.h"
#include "game/ui/ui_manager.h"

using namespace torchfall;

namespace app {
namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
#if defined(__EMSCRIPTEN__)
constexpr bool kInBrowserPage = true;
#else
constexpr bool kInBrowserPage = false;
#endif

// A session run a frame at a time: Resume runs it up to the end of its next shown frame (or
// to its end) and answers whether there is more; Status is its exit status once ended.
class SessionFrames {
 public:
  struct promise_type {
    int status = 0;
    std::exception_ptr failure;
    SessionFrames get_return_object() {
      return SessionFrames(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_value(int value) { status = value; }
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using FrameShown = std::suspend_always;

  explicit SessionFrames(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  SessionFrames(SessionFrames&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  SessionFrames(const SessionFrames&) = delete;
  SessionFrames& operator=(const SessionFrames&) = delete;
  SessionFrames& operator=(SessionFrames&&) = delete;
  ~SessionFrames() {
    if (handle_) {
      handle_.destroy();
    }
  }

  bool Resume() {
    if (handle_.done()) {
      return false;
    }
    handle_.resume();
    if (handle_.promise().failure) {
      std::rethrow_exception(std::exchange(handle_.promise().failure, nullptr));
    }
    return !handle_.done();
  }
  [[nodiscard]] int Status() const { return handle_.promise().status; }

 private:
  std::coroutine_handle<promise_type> handle_;
};

bool HasDisplay() {
  if (kInBrowserPage) {
    return true;  // a browser page: its canvas is the window
  }
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && *driver != '\0') {
    return true;  // the user chose a driver; let SDL say whether it works
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// One line that says why there is no window and gives the user's own command back, made
// headless, to run without one.
int ReportNoDisplay(const Options& options, const std::string& program, const std::string& reason) {
  std::vector<std::string> extra{"--headless"};
  if (!options.frames) {
    extra.insert(extra.end(), {"--frames", "600"});
  }
  std::fprintf(stderr, "torchfall: %s; to run without a window: %s\n", reason.c_str(),
               CommandLineFor(program, options.args, extra).c_str());
  return kUsageError;
}

std::string NoDisplayReason(const std::string& sdl_error) {
  const char* x11 = std::getenv("DISPLAY");
  if (x11 != nullptr && *x11 != '\0') {
    return "cannot open a window on DISPLAY=" + std::string(x11) + " (" + sdl_error + ")";
  }
  return "cannot open a window (" + sdl_error + ")";
}

// Every line of the run goes to torchfall.log in the data folder; the previous run's log is
// kept beside it as torchfall.log.1.
void OpenRunLog() {
  std::string error;
  if (!engine::Log::OpenFile(engine::Paths::PersistentDataPath() / "torchfall.log", error)) {
    engine::Log::Warning(error);
  }
}

void LogRunStart(const Options& options, const std::string& program) {
  engine::Log::Info("run: " + CommandLineFor(program, options.args, {}));
  engine::Log::Info("resources: " + engine::Paths::AssetRoot().string() +
                    "; data: " + engine::Paths::PersistentDataPath().string());
}

StoredWindowSize StoredWindowFor(const engine::WindowPlacement& windowed) {
  return StoredWindowSize{
      std::clamp(windowed.w, kSmallestStoredWindow.width, kLargestStoredWindowSide),
      std::clamp(windowed.h, kSmallestStoredWindow.height, kLargestStoredWindowSide),
      StoredWindowPlace{std::clamp(windowed.x, -kFarthestStoredWindowPlace, kFarthestStoredWindowPlace),
                        std::clamp(windowed.y, -kFarthestStoredWindowPlace, kFarthestStoredWindowPlace)}};
}

// The title takes input once its scene is active and the loading panel has been dismissed.
bool TitleIsInteractive() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene != nullptr && scene->GetBuildIndex() == 1 &&
         UIManager::GetInstance()->GetPanel<BasePanel>("SceneLoadView") == nullptr;
}

// The session as a coroutine: every local it holds lives in its heap frame, so it can be
// suspended after each frame and resumed by whoever drives the frames (frame_driver.h).
SessionFrames RunSessionFrames(Options options, std::string program) {
  const StartupLog startup_log;
  const engine::sdl::AudioShutdownGuard audio_shutdown;  // first made, last gone
  engine::Log::SetStderrLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
  // What the process shares, held for the whole run and let go in reverse order at its end.
  const engine::Installation<engine::Paths::PrefFolder> pref_folder(engine::sdl::MakePrefFolder());
  const engine::Installation<engine::ImageDecoder> image_decoder(engine::sdl::MakeImageDecoder());
  // The command line is checked against the resource folder before anything opens. The world
  // made below configures its own paths the same way; these serve the checks and the log.
  engine::Paths::Configure(options.assets_dir, options.data_dir);
  if (const std::string problem = CheckAssetRoot(engine::Paths::AssetRoot(), options.assets_dir.has_value());
      !problem.empty()) {
    std::fprintf(stderr, "torchfall: %s\n", problem.c_str());
    co_return kUsageError;
  }
  int first_scene = 0;
  if (!options.scene.empty()) {
    std::string error;
    const std::optional<int> index = ResolveSceneChoice(engine::Paths::AssetRoot(), options.scene, error);
    if (!index) {
      std::fprintf(stderr, "torchfall: %s\n", error.c_str());
      co_return kUsageError;
    }
    first_scene = *index;
  }
  // One game per data folder, taken before anything in it is read, written or rotated.
  std::string lock_error;
  const std::optional<engine::FolderLock> folder_lock =
      engine::FolderLock::Take(engine::Paths::PersistentDataPath(), lock_error);
  if (!folder_lock) {
    std::fprintf(stderr, "torchfall: %s\n", lock_error.c_str());
    co_return kRunFailed;
  }
  OpenRunLog();
  LogRunStart(options, program);
  if (!folder_lock->Problem().empty()) {
    engine::Log::Warning(folder_lock->Problem());
  }
  // Text is measured the same with or without a window, so the font is needed in every mode.
  std::string font_error;
  std::shared_ptr<engine::FontProvider> font = engine::OpenChineseFont(font_error);
  if (!font) {
    std::fprintf(stderr, "torchfall: %s\n", font_error.c_str());
    co_return kRunFailed;
  }
  const engine::Installation<engine::FontProvider> font_installed(std::move(font));
  const GameInstallation game;

  // Read before the window opens, which takes its size from them; the run's world gets them.
  const PlayerSettings player_settings = ReadPlayerSettings(PlayerSettingsPath());
  std::unique_ptr<engine::HeadlessPlatform> headless;
  std::unique_ptr<engine::SdlPlatform> sdl;
  // A battle script may ask for a screenshot at any line, so it renders offscreen.
  if (options.headless && !options.screenshot && !options.play) {
    headless = std::make_unique<engine::HeadlessPlatform>();
  } else {
    if (!options.headless && !HasDisplay()) {
      co_return ReportNoDisplay(options, program,
                                "no display found (DISPLAY and WAYLAND_DISPLAY are not set)");
    }
    engine::SdlPlatformOptions sdl_options;
    sdl_options.offscreen = options.headless;
    if (options.window) {
      sdl_options.width = options.window->width;
      sdl_options.height = options.window->height;
    } else if (!options.headless) {
      // A window opens as the player left it, unless the command line says otherwise.
      // It may have been left on a larger screen: the platform fits it to this one.
      if (player_settings.window) {
        sdl_options.width = player_settings.window->width;
        sdl_options.height = player_settings.window->height;
        if (player_settings.window->place) {
          sdl_options.place =
              engine::WindowPoint{player_settings.window->place->x, player_settings.window->place->y};
        }
        sdl_options.remembered = true;
      }
      sdl_options.fullscreen = player_settings.fullscreen;
    }
    std::string error;
    sdl = engine::SdlPlatform::Create(sdl_options, error);
    if (!sdl) {
      if (options.headless) {
        std::fprintf(stderr, "torchfall: cannot render offscreen: %s\n", error.c_str());
        co_return kRunFailed;
      }
      co_return ReportNoDisplay(options, program, NoDisplayReason(error));
    }
  }
  engine::Platform& platform = headless ? static_cast<engine::Platform&>(*headless) : *sdl;

  const engine::Installation<engine::AudioDevice> sound(options.headless ? nullptr
                                                                         : engine::sdl::OpenAudioDevice());

  // The run itself: its seed, its folders and its tables' paths belong to its world.
  engine::World world;
  const std::optional<std::uint64_t> seed = RunSeed(options, [] {
    std::random_device entropy;
    return (std::uint64_t{entropy()} << 32U) | entropy();
  });
  if (seed) {
    engine::Random::SetSeed(*seed);
    engine::Log::Info("seed: " + std::to_string(*seed));
  }
  engine::Paths::Configure(options.assets_dir, options.data_dir);
  // Tables: built-in copies from the asset root, the player's copies in the persistent folder.
  SetBuiltinAssetRoot(engine::Paths::AssetRoot());
  BinaryDataMgr::SetPersistentDataPath(engine::Paths::PersistentDataPath());
  engine::FrameLoop loop(world);
  auto& platform_service = world.Service<engine::PlatformService>();
  platform_service.Attach(&platform);
  engine::Input::Service();  // fingers from the very first frame
  engine::SdlRenderBackend* backend = sdl ? &engine::InstallSdlRenderer(world, *sdl) : nullptr;
  if (backend != nullptr && options.headless) {
    // Nobody sees an offscreen frame: only the ones a screenshot reads are painted. Everything
    // else of every frame still runs. TORCHFALL_PAINT_EVERY_FRAME=on paints them all, for the
    // tests that check the pictures come out the same.
    const char* paint_every = std::getenv("TORCHFALL_PAINT_EVERY_FRAME");
    backend->SetPaintOnlyReadFrames(paint_every == nullptr || std::string_view(paint_every) != "on");
  }
  UsePlayerSettings(player_settings);
  ApplyCurrentPlayerSettings();
  // The window's size, place and fullscreen state are kept for the next run as the game ends.
  // The size is the windowed one even when the game ends fullscreen: a fullscreen size stored
  // as a window's would open a window of the display's shape next time.
  const auto remember_window = [&sdl, &options] {
    if (!sdl || options.headless) {
      return;
    }
    PlayerSettings& settings = CurrentPlayerSettings();
    settings.fullscreen = sdl->IsFullscreen();
    settings.window = StoredWindowFor(sdl->WindowedPlacement());
    SaveCurrentPlayerSettings();
  };
  if (!StartFirstScene(first_scene)) {
    co_return kRunFailed;
  }

  if (options.play) {
    const int status =
        RunPlayFile(*options.play, loop, platform, [&sdl](const std::string& path, std::string& error) {
          error = "cannot write " + path + " (the log says why)";
          return sdl->SaveScreenshot(path);
        });
    remember_window();
    loop.Quit();
    co_return status != 0 ? status : BinaryDataMgr::GetInstance()->QuitSaveFailed() ? kRunFailed : 0;
  }

  if (options.autoplay) {
    autoplay::AutoplaySettings settings;
    settings.seed = options.seed.value_or(0);
    settings.actions = options.actions;
    settings.report = options.report;
    settings.trace = options.trace;
    settings.check_every_action = options.check_every_action;
    settings.paced = !options.headless;
    settings.replay_command = CommandLineFor(program, options.args, {});
    const int status = autoplay::RunAutoplay(settings, loop, platform);
    loop.Quit();
    co_return status != 0 ? status : BinaryDataMgr::GetInstance()->QuitSaveFailed() ? kRunFailed : 0;
  }

  long frame = 0;
  bool title_interactive = false;
  // A window shows at most one frame per refresh; submitting more only queues work for the
  // driver (and memory with it). TORCHFALL_FRAME_PACING=off lifts the cap, for tests that need
  // many windowed frames quickly.
  const char* pacing_setting = std::getenv("TORCHFALL_FRAME_PACING");
  // In a browser the page's animation frames pace it (frame_driver.h).
  const bool paced = !kInBrowserPage && !options.headless && backend != nullptr &&
                     (pacing_setting == nullptr || std::string_view(pacing_setting) != "off");
  engine::FramePacer pacer;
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
      co_return kRunFailed;
    }
    const double present_start = platform.NowSeconds();
    platform.Present();
    if (startup_log.Enabled()) {
      if (frame == 1) {
        startup_log.Note("first-frame-presented", frame);
      }
      if (!title_interactive && TitleIsInteractive()) {
        title_interactive = true;
        startup_log.Note("title-interactive", frame);
      }
    }
    if (paced) {
      const double presented = platform.NowSeconds();
      pacer.SetInterval(
          engine::FrameInterval(backend->DisplayRefreshHz(), engine::Application::GetTargetFrameRate()));
      const double wait = pacer.WaitAfterFrame(presented, presented - present_start);
      if (wait > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
      }
    }
    co_await SessionFrames::FrameShown{};
  }
  startup_log.Note("quit-begin", frame);
  remember_window();
  loop.Quit();
  // The tables are saved as the app quits; a save that failed has said why in the log.
  co_return BinaryDataMgr::GetInstance()->QuitSaveFailed() ? kRunFailed : 0;
}

}  // namespace

int RunSession(const Options& options, const std::string& program) {
  auto session = std::make_shared<SessionFrames>(RunSessionFrames(options, program));
  const bool ended = engine::DriveFrames([session] { return session->Resume(); });
  // In a browser the session goes on after this returns; its status is the page's to show.
  return ended ? session->Status() : 0;
}

}  // namespace app
