/*
 * Converts between a board and its drawing, flipping rows because y = 0 is the bottom line of the
 * text. DrawBoard walks the cells and picks a token for each; BoardFromText first collects and
 * checks all rows, then builds the board, since the sizes must be known before a cell can be
 * placed. Nodes sharing a TableId look alike in the plain drawing and read back as one node, so a
 * caller who needs them apart must pass distinct tokens.
 */
#include "game/battle/rules/board_text.h"

#include <fmt/format.h>

#include <charconv>
#include <cstddef>
#include <utility>
#include <vector>

namespace torchfall {

namespace {

// The tokens are views into the caller's text, not copies, so that text must outlive them.
// Treating '\r' as a blank lets lines with Windows endings read the same.
std::vector<std::string_view> SplitTokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
      ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      ++i;
    }
    if (i > start) {
      tokens.push_back(line.substr(start, i - start));
    }
  }
  return tokens;
}

std::int32_t TableIdOf(std::string_view token) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  // The whole token must be a number that fits: "12" gives 12, while "12a" or an overflowing
  // number gives 0.
  return error == std::errc() && end == token.data() + token.size() ? value : 0;
}

BoardText Failure(std::string message) {
  BoardText result;
  result.Error = std::move(message);
  return result;
}

}  // namespace

std::string DrawBoard(const BoardState& board) { return DrawBoard(board, {}); }

std::string DrawBoard(const BoardState& board, const std::map<std::int32_t, std::string>& tokens) {
  std::string text;
  for (std::int32_t y = board.MapSizeY - 1; y >= 0; --y) {
    for (std::int32_t x = 0; x < board.MapSizeX; ++x) {
      if (x > 0) {
        text += ' ';
      }
      const BoardCell* cell = board.GetBattleNode(x, y);
      if (cell == nullptr || cell->m_state != NodeBaseState::Blocked) {
        text += '.';
        continue;
      }
      // A token given for the key wins even when no node on the board has that key; the node list
      // is searched only without one.
      const auto named = tokens.find(cell->NodeKey);
      if (named != tokens.end()) {
        text += named->second;
      } else if (const BoardNode* node = board.FindNode(cell->NodeKey)) {
        text += std::to_string(node->TableId);
      } else {
        // A Blocked cell whose node is gone; CheckBoardInvariant reports it, the drawing shows it.
        text += '?';
      }
    }
    text += '\n';
  }
  return text;
}

BoardText BoardFromText(std::string_view text) {
  // Rows as written, top first, with their line numbers for the error messages.
  std::vector<std::pair<std::size_t, std::vector<std::string_view>>> rows;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Emptying the view after a last line without '\n' is what ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    std::vector<std::string_view> tokens = SplitTokens(line);
    if (tokens.empty()) {
      continue;
    }
    // The first non-blank row sets the width that the later ones must match.
    if (!rows.empty() && tokens.size() != rows.front().second.size()) {
      return Failure(fmt::format("board text line {}: {} cells, but line {} has {}", lineNumber,
                                 tokens.size(), rows.front().first, rows.front().second.size()));
    }
    if (tokens.size() > static_cast<std::size_t>(BoardState::kMaxMapSize)) {
      return Failure(fmt::format("board text line {}: {} cells, more than the {} a board may have",
                                 lineNumber, tokens.size(), BoardState::kMaxMapSize));
    }
    rows.emplace_back(lineNumber, std::move(tokens));
    // Tested after adding, so row 1025 is the one that fails and reading stops there.
    if (rows.size() > static_cast<std::size_t>(BoardState::kMaxMapSize)) {
      return Failure(fmt::format("board text line {}: more than the {} rows a board may have", lineNumber,
                                 BoardState::kMaxMapSize));
    }
  }
  if (rows.empty()) {
    return Failure("board text: no rows");
  }

  // Both sizes are now between 1 and 1024, so the constructor's clamp leaves them alone and the
  // cell lookup below can't return null.
  const auto sizeX = static_cast<std::int32_t>(rows.front().second.size());
  const auto sizeY = static_cast<std::int32_t>(rows.size());
  BoardText result;
  result.Board = BoardState(sizeX, sizeY);
  std::map<std::string_view, std::size_t> nodeOfToken;
  for (std::int32_t y = 0; y < sizeY; ++y) {
    // With three rows, y = 0 reads rows[2], the last one written.
    const auto& tokens = rows[static_cast<std::size_t>(sizeY - 1 - y)].second;
    for (std::int32_t x = 0; x < sizeX; ++x) {
      const std::string_view token = tokens[static_cast<std::size_t>(x)];
      if (token == ".") {
        continue;
      }
      // The size is taken before the node is pushed, so it is the index the new node will get, and
      // also its key.
      auto [it, added] = nodeOfToken.emplace(token, result.Board.m_Nodes.size());
      if (added) {
        BoardNode node;
        node.Key = static_cast<std::int32_t>(result.Board.m_Nodes.size());
        node.TableId = TableIdOf(token);
        node.CurrentNodePos = IntTwo{x, y};
        result.Board.m_Nodes.push_back(std::move(node));
        result.Tokens.emplace(result.Board.m_Nodes.back().Key, std::string(token));
      }
      // Bound only after the push above, which may move the vector's elements.
      BoardNode& node = result.Board.m_Nodes[it->second];
      // A node's first cell gets offset (0,0). If its token shows at (1,0) and then (0,1), the
      // second offset is (-1,1).
      node.nodepos.push_back(IntTwo{x, y} - node.CurrentNodePos);
      BoardCell* cell = result.Board.GetBattleNode(x, y);
      cell->m_state = NodeBaseState::Blocked;
      cell->NodeKey = node.Key;
    }
  }
  return result;
}

}  // namespace torchfall
