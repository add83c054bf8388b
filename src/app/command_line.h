#pragma once
// The program's command line: parsed once into options; a bad flag, a bad value or a
// combination that cannot run gets one line that says what was wrong.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct WindowSize {
  int width = 0;
  int height = 0;
};

struct Options {
  bool show_help = false;
  bool show_version = false;
  bool headless = false;
  bool verbose = false;                   // info lines on standard error too
  std::optional<long> frames;             // stop after this many frames
  std::optional<std::string> screenshot;  // PNG written after the last frame
  std::optional<std::string> play;        // a battle script to run, "-" for standard input
  std::optional<std::uint64_t> seed;
  bool autoplay = false;                // the autoplayer plays from the title
  std::optional<std::int32_t> actions;  // --autoplay: how many actions (else one run)
  std::optional<std::string> report;    // --autoplay: the JSON report's path
  bool check_every_action = false;      // --autoplay: check the game's state after each action
  std::optional<std::string> trace;     // --autoplay: the runner's answers after each action
  std::string scene;                    // a scene name or build index to start in instead of the boot scene
  std::optional<std::string> assets_dir;
  std::optional<std::string> data_dir;
  std::optional<WindowSize> window;  // else the largest portrait window the display holds
  // Every argument as given, so a message can repeat the user's command.
  std::vector<std::string> args;
};

// The smallest and largest window --window accepts, in screen points.
inline constexpr WindowSize kSmallestWindow{90, 160};
inline constexpr int kLargestWindowSide = 16384;
// The most actions --actions accepts: weeks of play, and far below what an int holds.
inline constexpr std::int32_t kMostAutoplayActions = 100'000'000;

// Parses argv (without the program name); on a usage error returns nothing and sets `error`
// to a one-line message.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

// The seed the run plays with: --seed when given; else, for a player's run (a window, no
// script, no autoplayer), a fresh one from `entropy`, so no two runs deal the same board (the
// pause view shows it and --seed plays it again); else nothing, and headless runs, scripts and
// bots keep the generator's fixed default so they stay reproducible.
std::optional<std::uint64_t> RunSeed(const Options& options, const std::function<std::uint64_t()>& entropy);

// `program` is how the user started the game ("scripts/play", "build/release/bin/torchfall").
std::string HelpText(const std::string& program);

// How the user started the game: TORCHFALL_INVOKED_AS (scripts/play sets it) or argv[0].
std::string InvokedAs(const char* argv0);

// The user's command again, with `extra` arguments appended, quoted for a POSIX shell.
std::string CommandLineFor(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& extra);

}  // namespace app
