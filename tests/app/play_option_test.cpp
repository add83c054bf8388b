// --play on the command line: it ends a headless run by itself, and it refuses what would
// fight with the script over when the run ends.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace app
