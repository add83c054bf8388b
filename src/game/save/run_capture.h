#pragma once
// Between a live battle and a RunSnapshot. Capture reads what the run is: the board and every
// node with its own row copy, the player and its slots, the statistics, the fire, the level,
// each script's listed fields, the order of the battle-wide handlers and the random
// generator. Restore puts a snapshot into a battle that has just been set up (its managers
// wired, the player awake, no level opened): the nodes are made again from their table rows,
// their recorded rows attached through the scripts' own attach path, and the handlers
// registered again in the order they stood.

#include <optional>
#include <string>

#include "game/save/run_format.h"

namespace torchfall {

class BattleMgr;

// The run, or nothing with `error` when the battle holds something a saved run cannot say (a
// handler of no known owner).
[[nodiscard]] std::optional<RunSnapshot> CaptureRun(const BattleMgr& battle, std::string& error);

// False with `error` (naming the node, the row or the handler) when the snapshot does not fit
// the game: a table id in no table, a script that does not come back, a field of another type.
bool RestoreRun(BattleMgr& battle, const RunSnapshot& run, std::string& error);

}  // namespace torchfall
