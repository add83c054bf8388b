/*
 * Sizes the cell grid, looks up cells and nodes in it, and checks that the two records of who
 * stands where agree. Cell lookups go through GetBattleNode, which asks InGrid first, so a bad
 * coordinate yields null rather than an index past the vector. A cell stores only a key, so
 * getting from a cell to its node takes a second search through m_Nodes. CheckBoardInvariant
 * rebuilds the coverage from the nodes' shapes, compares it with the cells and reports differences
 * without changing the board.
 */
#include "game/battle/rules/board_state.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace torchfall {

namespace {

// Bounds the allocation: -5 becomes 0, 5000 becomes 1024, so a constructed grid has at most 1024 *
// 1024 cells.
std::int32_t ClampSize(std::int32_t size) { return std::clamp(size, 0, BoardState::kMaxMapSize); }

// Takes 64-bit coordinates so that a sum too big for a cell index is still printed as it is.
std::string CellName(std::int64_t x, std::int64_t y) { return fmt::format("({},{})", x, y); }

}  // namespace

BoardState::BoardState(std::int32_t mapSizeX, std::int32_t mapSizeY)
    : MapSizeX(ClampSize(mapSizeX)), MapSizeY(ClampSize(mapSizeY)) {
  // Uses the clamped members, not the parameters: a negative size cast to size_t would ask for an
  // enormous vector.
  NodeMapData.resize(static_cast<std::size_t>(MapSizeX) * static_cast<std::size_t>(MapSizeY));
}

bool BoardState::InGrid(std::int32_t x, std::int32_t y) const {
  // The sign tests must precede the casts below, which would turn a negative coordinate into a
  // huge index.
  if (x < 0 || y < 0 || x >= MapSizeX || y >= MapSizeY) {
    return false;
  }
  // A board read back from a file may carry fewer cells than its sizes promise.
  return static_cast<std::size_t>(x) * static_cast<std::size_t>(MapSizeY) + static_cast<std::size_t>(y) <
         NodeMapData.size();
}

const BoardCell* BoardState::GetBattleNode(std::int32_t x, std::int32_t y) const {
  if (!InGrid(x, y)) {
    return nullptr;
  }
  // Columns lie one after another: with MapSizeY 4, cell (2,1) is element 2 * 4 + 1 = 9. The
  // pointer goes stale if NodeMapData is resized.
  return &NodeMapData[static_cast<std::size_t>(x) * static_cast<std::size_t>(MapSizeY) +
                      static_cast<std::size_t>(y)];
}

BoardCell* BoardState::GetBattleNode(std::int32_t x, std::int32_t y) {
  // This object is not const here; one lookup serves both overloads
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): see above
  return const_cast<BoardCell*>(std::as_const(*this).GetBattleNode(x, y));
}

// False also covers cells outside the grid, so it does not prove that a node may stand there.
bool BoardState::IsBlocked(std::int32_t x, std::int32_t y) const {
  const BoardCell* cell = GetBattleNode(x, y);
  return cell != nullptr && cell->m_state == NodeBaseState::Blocked;
}

const BoardNode* BoardState::FindNode(std::int32_t key) const {
  // Linear search, first match wins. The result points into m_Nodes, so adding, erasing or sorting
  // nodes can leave it dangling or on another node.
  const auto it =
      std::find_if(m_Nodes.begin(), m_Nodes.end(), [key](const BoardNode& n) { return n.Key == key; });
  return it == m_Nodes.end() ? nullptr : &*it;
}

BoardNode* BoardState::FindNode(std::int32_t key) {
  // This object is not const here; one lookup serves both overloads
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): see above
  return const_cast<BoardNode*>(std::as_const(*this).FindNode(key));
}

const BoardNode* BoardState::NodeAt(std::int32_t x, std::int32_t y) const {
  const BoardCell* cell = GetBattleNode(x, y);
  // The state decides before the key is read, so a leftover key in an Empty cell is ignored. A
  // Blocked cell whose key matches no node still gives null, from FindNode.
  if (cell == nullptr || cell->m_state != NodeBaseState::Blocked) {
    return nullptr;
  }
  return FindNode(cell->NodeKey);
}

std::vector<std::string> CheckBoardInvariant(const BoardState& board) {
  std::vector<std::string> problems;
  // The sizes are public and may be negative, hence the floor at 0 before the cast.
  const std::size_t expected = static_cast<std::size_t>(std::max(board.MapSizeX, 0)) *
                               static_cast<std::size_t>(std::max(board.MapSizeY, 0));
  if (board.NodeMapData.size() != expected) {
    problems.push_back(fmt::format("the grid holds {} cells, a {} x {} board has {}",
                                   board.NodeMapData.size(), board.MapSizeX, board.MapSizeY, expected));
  }

  // Who covers each cell, from the nodes' side.
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> coveredBy;
  std::set<std::int32_t> keys;
  for (const BoardNode& node : board.m_Nodes) {
    if (node.Key == kNoNode) {
      problems.push_back(fmt::format("a node on the board has the key {}, which names no node", kNoNode));
    } else if (!keys.insert(node.Key).second) {
      problems.push_back(fmt::format("node {} is on the board twice", node.Key));
      // The repeated node's cells stay out of coveredBy, whereas a node keyed kNoNode is reported
      // and still has its cells checked.
      continue;
    }
    if (node.nodepos.empty()) {
      problems.push_back(fmt::format("node {} has no cells", node.Key));
    }
    for (const IntTwo offset : node.nodepos) {
      // In 64 bits: a damaged board (a saved run's) may hold any anchor and offsets.
      const std::int64_t x = std::int64_t{node.CurrentNodePos.X} + offset.X;
      const std::int64_t y = std::int64_t{node.CurrentNodePos.Y} + offset.Y;
      const bool fits = x >= 0 && y >= 0 && x < board.MapSizeX && y < board.MapSizeY;
      const IntTwo cell =
          fits ? IntTwo{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)} : IntTwo{};
      // When fits is false the placeholder cell is never tested. InGrid then catches a cell within
      // the sizes but past the end of a short NodeMapData.
      if (!fits || !board.InGrid(cell.X, cell.Y)) {
        problems.push_back(fmt::format("node {} covers {}, outside the {} x {} grid", node.Key,
                                       CellName(x, y), board.MapSizeX, board.MapSizeY));
        continue;
      }
      // emplace keeps the first node to claim a cell, so later claimants are each reported against
      // that one. A shape listing the same offset twice meets its own key and passes.
      const auto [it, inserted] = coveredBy.emplace(std::pair{cell.X, cell.Y}, node.Key);
      if (!inserted && it->second != node.Key) {
        problems.push_back(fmt::format("cell {} is covered by nodes {} and {}", CellName(cell.X, cell.Y),
                                       it->second, node.Key));
      }
    }
  }

  // And from the cells' side.
  for (std::int32_t x = 0; x < board.MapSizeX; ++x) {
    for (std::int32_t y = 0; y < board.MapSizeY; ++y) {
      const BoardCell* cell = board.GetBattleNode(x, y);
      // Happens only when NodeMapData is too short, which the size check has already reported.
      if (cell == nullptr) {
        continue;
      }
      const auto it = coveredBy.find({x, y});
      if (it == coveredBy.end()) {
        if (cell->m_state == NodeBaseState::Blocked) {
          problems.push_back(fmt::format("cell {} is Blocked but no node covers it", CellName(x, y)));
        } else if (cell->m_state != NodeBaseState::Empty) {
          problems.push_back(fmt::format("cell {} has the unknown state {}", CellName(x, y),
                                         static_cast<std::int32_t>(cell->m_state)));
        }
        // Tested apart from the state, so one uncovered cell can produce two lines.
        if (cell->NodeKey != kNoNode) {
          problems.push_back(fmt::format("cell {} is free but names node {}", CellName(x, y), cell->NodeKey));
        }
        continue;
      }
      if (cell->m_state != NodeBaseState::Blocked) {
        problems.push_back(
            fmt::format("cell {} is covered by node {} but not Blocked", CellName(x, y), it->second));
      }
      // With overlapping nodes, it->second is the first claimant, so a cell naming the second is
      // reported here as well.
      if (cell->NodeKey != it->second) {
        problems.push_back(fmt::format("cell {} names node {} but node {} covers it", CellName(x, y),
                                       cell->NodeKey, it->second));
      }
    }
  }
  return problems;
}

}  // namespace torchfall
