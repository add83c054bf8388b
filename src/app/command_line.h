#pragma once
// The program's command line: parsed once into options, with a clear message for a bad flag.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool show_help = false;
  bool show_version = false;
  bool headless = false;
  std::optional<long> frames;             // stop after this many frames
  std::optional<std::string> screenshot;  // PNG written after the last frame
  std::optional<std::uint64_t> seed;
  std::string scene;  // a scene to start in instead of the boot scene
  std::optional<std::string> assets_dir;
  std::optional<std::string> data_dir;
};

// Parses argv; on a bad flag returns nothing and sets `error` to a one-line message.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

std::string HelpText();

}  // namespace app
