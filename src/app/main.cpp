// Torchfall: picks a platform backend from the command line and runs the frame loop.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"

namespace {
constexpr const char* kVersion = "0.1.0";
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<app::Options> options = app::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "torchfall: %s\n", error.c_str());
    return 64;
  }
  if (options->show_help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  if (options->show_version) {
    std::printf("torchfall %s\n", kVersion);
    return 0;
  }
  return app::RunSession(*options);
}
