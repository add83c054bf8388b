#include "app/command_line.h"

#include <charconv>

namespace app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](const char* flag) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(flag) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.show_help = true;
    } else if (arg == "--version") {
      options.show_version = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      const std::string* text = value("--frames");
      long frames = 0;
      if (text == nullptr) {
        return std::nullopt;
      }
      if (!ParseNumber(*text, frames) || frames < 0) {
        error = "--frames needs a whole number of frames, not \"" + *text + "\"";
        return std::nullopt;
      }
      options.frames = frames;
    } else if (arg == "--screenshot") {
      const std::string* text = value("--screenshot");
      if (text == nullptr) {
        return std::nullopt;
      }
      options.screenshot = *text;
    } else if (arg == "--seed") {
      const std::string* text = value("--seed");
      std::uint64_t seed = 0;
      if (text == nullptr) {
        return std::nullopt;
      }
      if (!ParseNumber(*text, seed)) {
        error = "--seed needs a whole number, not \"" + *text + "\"";
        return std::nullopt;
      }
      options.seed = seed;
    } else if (arg == "--scene") {
      const std::string* text = value("--scene");
      if (text == nullptr) {
        return std::nullopt;
      }
      options.scene = *text;
    } else if (arg == "--assets") {
      const std::string* text = value("--assets");
      if (text == nullptr) {
        return std::nullopt;
      }
      options.assets_dir = *text;
    } else if (arg == "--data-dir") {
      const std::string* text = value("--data-dir");
      if (text == nullptr) {
        return std::nullopt;
      }
      options.data_dir = *text;
    } else {
      error = "unknown option \"" + arg + "\" (try --help)";
      return std::nullopt;
    }
  }
  if (options.screenshot && !options.frames) {
    options.frames = 1;
  }
  return options;
}

std::string HelpText() {
  return "Usage: torchfall [options]\n"
         "\n"
         "A turn-based roguelike on a seven-column board with gravity.\n"
         "\n"
         "Options:\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "  --headless           run without a window or sound (tests, bots)\n"
         "  --frames N           stop after N frames\n"
         "  --screenshot PATH    with --headless: render offscreen and write a PNG after the last frame\n"
         "  --scene NAME         start in the named scene (for example: demo)\n"
         "  --seed N             seed the random generator (same seed, same game)\n"
         "  --assets DIR         read the built-in resources from DIR\n"
         "  --data-dir DIR       keep settings and saved tables in DIR (also: TORCHFALL_DATA_DIR)\n";
}

}  // namespace app
