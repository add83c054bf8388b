// Torchfall: reads the command line, then runs one session with the backend it asks for.

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"

namespace {
constexpr const char* kVersion = "0.1.0";
}

int main(int argc, char** argv) {
  const std::string program = app::InvokedAs(argc > 0 ? argv[0] : nullptr);
  // With an argc of 0 there is no program name to skip, and the range is empty instead of starting
  // past its end.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  const std::optional<app::Options> options = app::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "torchfall: %s (see %s --help)\n", error.c_str(), program.c_str());
    return app::kUsageError;
  }
  // Help wins when --version is given too. Both return before RunSession, so no log or window is
  // opened.
  if (options->show_help) {
    std::fputs(app::HelpText(program).c_str(), stdout);
    return 0;
  }
  if (options->show_version) {
    std::printf("torchfall %s\n", kVersion);
    return 0;
  }
  return app::RunSession(*options, program);
}
