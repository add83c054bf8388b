#pragma once
// Boards for the rule tests, written as drawings: one token per cell, top row first, "." for a
// free cell, every distinct token one node (see BoardFromText).

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/random.h"
#include "game/battle/rules/board_state.h"
#include "game/battle/rules/board_text.h"
#include "game/battle/rules/map_rules.h"
#include "game/tables/int_two.h"

using namespace torchfall;

// Cells and falls read as such in a failure message.
inline void PrintTo(const IntTwo& cell, std::ostream* out) { *out << "(" << cell.X << "," << cell.Y << ")"; }
inline void PrintTo(const NodeFall& fall, std::ostream* out) {
  *out << "node " << fall.NodeKey << " from (" << fall.From.X << "," << fall.From.Y << ") to (" << fall.To.X
       << "," << fall.To.Y << "), " << fall.Depth << " rows";
}

// A drawing read into a board; a bad drawing fails the test that wrote it.
inline BoardText Fixture(std::string_view drawing) {
  BoardText board = BoardFromText(drawing);
  EXPECT_EQ(board.Error, "") << drawing;
  return board;
}

// The board drawn with the fixture's own tokens, to compare with another drawing.
inline std::string Draw(const BoardText& board) { return torchfall::DrawBoard(board.Board, board.Tokens); }
inline std::string Draw(std::string_view drawing) { return Draw(Fixture(drawing)); }

inline std::int32_t KeyOf(const BoardText& board, std::string_view token) {
  for (const auto& [key, name] : board.Tokens) {
    if (name == token) {
      return key;
    }
  }
  ADD_FAILURE() << "no node drawn as " << token;
  return torchfall::kNoNode;
}

// The grid's rule holds; `context` names the case in the failure.
inline void ExpectSound(const BoardState& board, std::string_view context) {
  for (const std::string& problem : torchfall::CheckBoardInvariant(board)) {
    ADD_FAILURE() << context << ": " << problem;
  }
}

// The one place the rule tests choose the draws of the global generator.
inline void SeedDraws(std::uint64_t seed) { engine::Random::SetSeed(seed); }
