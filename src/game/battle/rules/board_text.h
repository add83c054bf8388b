#pragma once
// A board drawn as text, one token per cell, for fixtures a person can read and for the battle
// runner's `board` answer: MapSizeY lines, the top row first, tokens separated by one space,
// "." for an empty cell.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/battle/rules/board_state.h"

namespace torchfall {

// Each covered cell shows its node's TableId.
[[nodiscard]] std::string DrawBoard(const BoardState& board);
// Each covered cell shows the token given for its node's key, or its TableId when none is.
[[nodiscard]] std::string DrawBoard(const BoardState& board,
                                    const std::map<std::int32_t, std::string>& tokens);

// A board read from a drawing. Every distinct token other than "." is one node, covering every
// cell that shows it; nodes get keys 0, 1, ... in the order they first appear reading from the
// bottom row up, left to right, and that cell is their anchor. A token that is a number is also
// the node's TableId (otherwise 0). Blank lines are skipped and tokens may be separated by any
// run of spaces. On bad text Board is empty and Error names the line.
struct BoardText {
  BoardState Board;
  std::map<std::int32_t, std::string> Tokens;
  std::string Error;
};
[[nodiscard]] BoardText BoardFromText(std::string_view text);

}  // namespace torchfall
