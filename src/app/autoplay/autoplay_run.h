#pragma once
// `torchfall --autoplay`: plays from the title with the autoplay policy, every move a gesture
// delivered through the touch path as a battle script's would be, and writes what happened.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/platform.h"
#include "engine/time/frame_loop.h"

namespace app::autoplay {

struct AutoplaySettings {
  std::uint64_t seed = 0;
  // With a count: that many actions, a new run started from the title after each game over.
  // Without: one run, to its game over (or kMostActionsOfOneRun).
  std::optional<std::int32_t> actions;
  std::optional<std::string> report;  // the JSON report's path
  // After every action, "action N", the runner's board, stats, player, powers, fire and random
  // answers and
  // "saved run: yes|no" are appended to this file and flushed, so a process killed at any
  // moment leaves whole actions.
  std::optional<std::string> trace;
  // After every action: the board's rule, health and fire, nodes and handlers (the soak).
  bool check_every_action = false;
  // A window a person watches: frames are paced to real time, so animations play at speed.
  bool paced = false;
  // How the player started the game, for the replay command a failed check prints.
  std::string replay_command;
};

// One run with no action count stops here even if it has not ended.
inline constexpr std::int32_t kMostActionsOfOneRun = 1'000'000;

// Runs the autoplayer on the world's loop and platform. Returns 0, or 1 when the game failed
// (a check after an action, a board that did not come to rest, a report that cannot be written),
// with a line on standard error saying at which action.
int RunAutoplay(const AutoplaySettings& settings, engine::FrameLoop& loop, engine::Platform& platform);

}  // namespace app::autoplay
