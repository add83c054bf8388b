// --play on the command line: it ends a headless run by itself, and it refuses what would
// fight with the script over when the run ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace app {
namespace {

struct PlayOptionCase {
  const char* name;
  std::vector<std::string> args;
  std::string error;  // empty: the command line is accepted
};

TEST(PlayOption, EndsAHeadlessRunAndRefusesWhatFightsTheScript) {
  const std::vector<PlayOptionCase> cases = {
      {"headless with a script", {"--headless", "--seed", "1", "--play", "a.play"}, ""},
      {"standard input", {"--headless", "--play", "-"}, ""},
      {"the = form", {"--headless", "--play=a.play"}, ""},
      {"a script drives a window too", {"--play", "a.play"}, ""},
      {"frames as well",
       {"--headless", "--play", "a.play", "--frames", "3"},
       "--play cannot be used with --frames (the script ends the run; its screenshot command takes "
       "pictures)"},
      {"a screenshot as well",
       {"--headless", "--play", "a.play", "--screenshot", "a.png"},
       "--play cannot be used with --screenshot (the script ends the run; its screenshot command takes "
       "pictures)"},
      {"headless with neither",
       {"--headless"},
       "--headless needs --frames N, --play FILE or --autoplay to know when to stop (there is no window to "
       "close)"},
      {"a script without a file", {"--headless", "--play"}, "--play needs a value: --play FILE"},
  };
  for (const PlayOptionCase& c : cases) {
    std::string error;
    const std::optional<Options> options = ParseCommandLine(c.args, error);
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(options.has_value(), c.error.empty()) << c.name;
  }
}

// A player's run deals a board of its own; everything that must replay keeps the fixed default.
TEST(RunSeed, APlayersRunDrawsItsOwnSeedAndEverythingReproducibleKeepsTheDefault) {
  struct SeedCase {
    const char* name;
    std::vector<std::string> args;
    std::optional<std::uint64_t> seed;
  };
  constexpr std::uint64_t kDrawn = 0x1234'5678'9abc'def0;
  const std::vector<SeedCase> cases = {
      {"a player's window", {}, kDrawn},
      {"a window for some frames", {"--frames", "10"}, kDrawn},
      {"a given seed", {"--seed", "42"}, 42},
      {"a given seed of 0", {"--seed", "0"}, 0},
      {"headless", {"--headless", "--frames", "3"}, std::nullopt},
      {"a script in a window", {"--play", "a.play"}, std::nullopt},
      {"the autoplayer", {"--autoplay", "--seed", "7"}, 7},
  };
  for (const SeedCase& c : cases) {
    std::string error;
    const std::optional<Options> options = ParseCommandLine(c.args, error);
    ASSERT_TRUE(options.has_value()) << c.name << ": " << error;
    EXPECT_EQ(RunSeed(*options, [] { return kDrawn; }), c.seed) << c.name;
  }
}

}  // namespace
}  // namespace app
