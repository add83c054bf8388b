#pragma once
// Reads the running game into the autoplayer's plain view, and the figures its report and the
// soak checks follow. Nothing here changes the game.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_policy.h"

namespace app::autoplay {

// What the report and the checks follow between actions.
struct RunFigures {
  bool in_battle = false;  // a battle lives and has not ended
  std::int32_t round = 0;
  std::int32_t level = 0;       // the level row's key
  std::int32_t level_pass = 0;  // how many times the level table was run through
  std::int32_t level_rows = 0;  // the rows of the level table
  std::int32_t score = 0;
  std::int32_t kills = 0;
  std::int32_t chests = 0;
  std::int32_t smelted = 0;
  std::int32_t merges = 0;
  std::int32_t props_used = 0;
  std::int32_t hp = 0;
  std::int32_t hp_max = 0;
  std::int32_t fire_power = 0;
  std::int32_t fire_level = 0;
};

// The view of the screen as it stands. `last_tap` is the node the autoplayer tapped last: with
// the weapon panel open, the weapon it compares.
[[nodiscard]] AutoplayView ReadView(const std::optional<NodeView>& last_tap);

[[nodiscard]] RunFigures ReadFigures();

// The name of the enemy or boss covering `cell`, empty when there is none.
[[nodiscard]] std::string FoeNameAt(Cell cell);

// A key for each node on the board (to tell a node that just came from one that stood there),
// with its table id and, for a weapon, its quality (else -1).
struct BoardEntry {
  std::int32_t key = 0;
  std::int32_t table_id = 0;
  std::int32_t quality = -1;
};
[[nodiscard]] std::vector<BoardEntry> ReadBoardEntries();

// The faults of the state after an action (empty when sound): the board's rule and its gravity,
// health and fire within their ranges, every node in one place only, and no trigger handler
// or scheduled timed callback left behind by a node that is gone.
[[nodiscard]] std::vector<std::string> CheckRunState();

}  // namespace app::autoplay
