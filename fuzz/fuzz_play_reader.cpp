// Feeds arbitrary bytes to the battle runner's reader as a whole .play file: lines read as the
// runner reads them, each parsed into a command, nothing, or one "line N: ..." error that ends
// the script, all before any game state is touched.
//
// The reader must never crash, hang or read a line past the longest a script may hold; every
// command it gives is in the ranges the runner relies on, and its text, written again, parses
// to the same command.

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "app/battle_runner.h"

using namespace app;

namespace {

[[noreturn]] void Fail(const std::string& what, std::int64_t line_number) {
  std::fprintf(stderr, "line %lld: %s\n", static_cast<long long>(line_number), what.c_str());
  std::abort();
}

// The argument kinds each verb takes, as the script writes them.
struct Shape {
  std::size_t numbers;
  bool seconds;
  bool path;
  bool value;
};

Shape ShapeOf(PlayVerb verb) {
  switch (verb) {
    case PlayVerb::Place:
      return {3, false, false, false};
    case PlayVerb::Tap:
    case PlayVerb::Node:
      return {2, false, false, false};
    case PlayVerb::Hold:
      return {2, true, false, false};
    case PlayVerb::Drag:
      return {4, false, false, false};
    case PlayVerb::Advance:
      return {0, true, false, false};
    case PlayVerb::Screenshot:
    case PlayVerb::Press:
    case PlayVerb::Focus:
    case PlayVerb::Texts:
    case PlayVerb::Backdrop:
      return {0, false, true, false};
    case PlayVerb::Slider:
      return {0, false, true, true};
    default:
      return {0, false, false, false};
  }
}

void CheckCommand(const PlayCommand& command, std::string_view text, std::int64_t line_number) {
  const Shape shape = ShapeOf(command.verb);
  if (command.numbers.size() != shape.numbers) {
    Fail("the command has " + std::to_string(command.numbers.size()) + " numbers", line_number);
  }
  for (const std::int32_t n : command.numbers) {
    if (n < 0 || n > kLargestPlayNumber) {
      Fail("a number out of range: " + std::to_string(n), line_number);
    }
  }
  if (!(command.seconds >= 0 && command.seconds <= kLongestPlaySeconds) ||
      (!shape.seconds && command.seconds != 0)) {
    Fail(fmt::format("seconds out of range: {}", command.seconds), line_number);
  }
  if (!(command.value >= 0 && command.value <= kLargestPlayNumber) || (!shape.value && command.value != 0)) {
    Fail(fmt::format("a value out of range: {}", command.value), line_number);
  }
  if (shape.path == command.path.empty()) {
    Fail("a path where none belongs, or none where one does", line_number);
  }
  if (command.path.find_first_of(" \t\r\n#") != std::string::npos) {
    Fail("a path holds a separator: \"" + command.path + "\"", line_number);
  }
  if (command.verb == PlayVerb::Focus && command.path != "lost" && command.path != "gained") {
    Fail("focus is neither lost nor gained", line_number);
  }
  // The same command, written in the tokens it was read from with the spacing and comment
  // dropped, reads back as itself.
  std::string again;
  std::size_t at = 0;
  const std::string_view code = text.substr(0, text.find('#'));
  while (at < code.size()) {
    const auto begin = code.find_first_not_of(" \t\r", at);
    if (begin == std::string_view::npos) {
      break;
    }
    const auto end = std::min(code.find_first_of(" \t\r", begin), code.size());
    again += (again.empty() ? "" : " ") + std::string(code.substr(begin, end - begin));
    at = end;
  }
  const PlayLine reread = ParsePlayLine(again, line_number);
  if (!reread.command || *reread.command != command) {
    Fail("\"" + again + "\" reads as another command than the line it came from", line_number);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  std::string text;
  std::int64_t line_number = 0;
  while (ReadPlayLine(script, text)) {
    ++line_number;
    if (text.size() > kLongestPlayLine + 1) {
      Fail("a line read past the longest a script holds", line_number);
    }
    const PlayLine line = ParsePlayLine(text, line_number);
    if (!line.error.empty()) {
      const std::string place = "line " + std::to_string(line_number) + ": ";
      if (line.command || !line.error.starts_with(place) || line.error.size() == place.size()) {
        Fail("a bad line's error does not say where and why: " + line.error, line_number);
      }
      break;  // the runner stops at the first bad line
    }
    if (line.command) {
      CheckCommand(*line.command, text, line_number);
    }
  }
  return 0;
}
