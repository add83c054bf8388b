#pragma once
// One run of the program: chooses the backend, builds the world and runs frames until the
// player quits, the window closes, or the requested number of frames has passed.

#include <string>

#include "app/command_line.h"

namespace app {

// Exit statuses of the program.
inline constexpr int kRunFailed = 1;
// A usage error: a bad option or value, a scene or resource folder that does not exist, or a
// window asked for where there is no display.
inline constexpr int kUsageError = 2;

// The process exit status: 0 after a normal end, else kRunFailed or kUsageError. `program` is
// how the user started the game, for messages that suggest another command.
int RunSession(const Options& options, const std::string& program);

}  // namespace app
