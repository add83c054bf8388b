#include "game/battle/rules/map_rules.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/core/random.h"

namespace torchfall {

namespace {

// AddMapGap looks at ten rows of every column, however tall the grid.
constexpr std::int32_t kGapScanRows = 10;

std::int32_t IndexOf(const BoardState& board, std::int32_t key) {
  for (std::size_t i = 0; i < board.m_Nodes.size(); ++i) {
    if (board.m_Nodes[i].Key == key) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

void Cover(BoardState& board, const BoardNode& node) {
  for (const IntTwo offset : node.nodepos) {
    const IntTwo at = node.CurrentNodePos + offset;
    if (BoardCell* cell = board.GetBattleNode(at.X, at.Y)) {
      cell->m_state = NodeBaseState::Blocked;
      cell->NodeKey = node.Key;
    }
  }
}

void Uncover(BoardState& board, const BoardNode& node) {
  for (const IntTwo offset : node.nodepos) {
    const IntTwo at = node.CurrentNodePos + offset;
    BoardCell* cell = board.GetBattleNode(at.X, at.Y);
    // Only cells that name this node: freeing someone else's cell would break the grid.
    if (cell != nullptr && cell->NodeKey == node.Key) {
      cell->m_state = NodeBaseState::Empty;
      cell->NodeKey = kNoNode;
    }
  }
}

}  // namespace

bool ShapeFits(const BoardState& board, const std::vector<IntTwo>& shape, IntTwo anchor,
               std::int32_t ownKey) {
  return std::ranges::all_of(shape, [&](const IntTwo offset) {
    const IntTwo at = anchor + offset;
    const BoardCell* cell = board.GetBattleNode(at.X, at.Y);
    return cell != nullptr &&
           (cell->m_state != NodeBaseState::Blocked || (ownKey != kNoNode && cell->NodeKey == ownKey));
  });
}

namespace {

// Row, then column; stable, so equal anchors keep their order.
void SortByAnchor(std::vector<BoardNode>& nodes) {
  std::ranges::stable_sort(nodes, [](const BoardNode& a, const BoardNode& b) {
    if (a.CurrentNodePos.Y != b.CurrentNodePos.Y) {
      return a.CurrentNodePos.Y < b.CurrentNodePos.Y;
    }
    return a.CurrentNodePos.X < b.CurrentNodePos.X;
  });
}

}  // namespace

std::vector<BoardNode> NodeSort(const std::vector<BoardNode>& m_Nodes) {
  std::vector<BoardNode> sorted = m_Nodes;
  SortByAnchor(sorted);
  return sorted;
}

std::int32_t FallDepth(const BoardState& board, const BoardNode& node) {
  // Depth n is free when every cell n rows below one of the node's is on the board and either
  // free or the node's own. For a shape without holes in a column that is exactly "the cell
  // under the lowest cell of each column is not Blocked", depth after depth; a shape with a hole
  // is also stopped by a node standing in the hole, instead of falling over it.
  std::int32_t depth = 0;
  for (;;) {
    const IntTwo below{node.CurrentNodePos.X, node.CurrentNodePos.Y - (depth + 1)};
    if (node.nodepos.empty() || !ShapeFits(board, node.nodepos, below, node.Key)) {
      return depth;
    }
    ++depth;
  }
}

bool NodeMove(BoardState& board, std::int32_t key, IntTwo targetPos) {
  const std::int32_t index = IndexOf(board, key);
  if (index < 0) {
    return false;
  }
  BoardNode& node = board.m_Nodes[static_cast<std::size_t>(index)];
  if (!ShapeFits(board, node.nodepos, targetPos, node.Key)) {
    return false;
  }
  Uncover(board, node);
  node.CurrentNodePos = targetPos;
  Cover(board, node);
  return true;
}

std::vector<NodeFall> MapDown(BoardState& board) {
  // Sorted in place and moved where they stand: a copy of every node (and its shape) and a
  // search for each falling node cost more than the fall itself on a full board.
  SortByAnchor(board.m_Nodes);
  std::vector<NodeFall> falls;
  for (BoardNode& node : board.m_Nodes) {
    const std::int32_t depth = FallDepth(board, node);
    if (depth < 1) {
      continue;
    }
    // FallDepth has found every cell on the way free or the node's own.
    const IntTwo from = node.CurrentNodePos;
    const IntTwo to{from.X, from.Y - depth};
    Uncover(board, node);
    node.CurrentNodePos = to;
    Cover(board, node);
    falls.push_back({node.Key, from, to, depth});
  }
  return falls;
}

bool PlaceNode(BoardState& board, BoardNode node, IntTwo anchor) {
  if (node.Key == kNoNode || node.nodepos.empty() || board.FindNode(node.Key) != nullptr) {
    return false;
  }
  if (!ShapeFits(board, node.nodepos, anchor)) {
    return false;
  }
  node.CurrentNodePos = anchor;
  Cover(board, node);
  board.m_Nodes.push_back(std::move(node));
  return true;
}

Placement AddMap(BoardState& board, BoardNode node, IntTwo anchor) {
  Placement placement;
  placement.Anchor = anchor;
  if (!PlaceNode(board, std::move(node), anchor)) {
    return placement;
  }
  placement.Placed = true;
  placement.Falls = MapDown(board);
  return placement;
}

std::optional<BoardNode> RemoveMap(BoardState& board, std::int32_t key) {
  const std::int32_t index = IndexOf(board, key);
  if (index < 0) {
    return std::nullopt;
  }
  BoardNode node = board.m_Nodes[static_cast<std::size_t>(index)];
  Uncover(board, node);
  board.m_Nodes.erase(board.m_Nodes.begin() + index);
  return node;
}

ColumnSearch LoopSoldier(const BoardState& board, std::int32_t l_RefJ, const std::vector<IntTwo>& shape) {
  ColumnSearch search;
  std::vector<std::int32_t> candidates;
  candidates.reserve(static_cast<std::size_t>(board.MapSizeX));
  for (std::int32_t c = 0; c < board.MapSizeX; ++c) {
    candidates.push_back(c);
  }
  const std::int32_t entryRow = board.MapSizeY + l_RefJ - 1;
  while (!candidates.empty()) {
    const int index = engine::Random::Range(0, static_cast<int>(candidates.size()));
    const std::int32_t column = candidates[static_cast<std::size_t>(index)];
    candidates.erase(candidates.begin() + index);
    search.Tried.push_back(column);
    // A cell above the grid does not fit: an entering shape taller than two rows never enters.
    if (!shape.empty() && ShapeFits(board, shape, IntTwo{column, entryRow})) {
      search.Column = column;
      return search;
    }
  }
  return search;
}

Placement AddSoldierinMap(BoardState& board, BoardNode soldier) {
  const ColumnSearch search = LoopSoldier(board, -1, soldier.nodepos);
  Placement placement;
  if (search.Column) {
    placement = AddMap(board, std::move(soldier), IntTwo{*search.Column, board.MapSizeY - 2});
  }
  placement.TriedColumns = search.Tried;
  return placement;
}

std::optional<IntTwo> AddMapGapScan(const BoardState& board, const std::vector<IntTwo>& shape) {
  if (shape.empty()) {
    return std::nullopt;
  }
  const std::int32_t rows = std::min(kGapScanRows, board.MapSizeY);
  for (std::int32_t i = 0; i < board.MapSizeX; ++i) {
    for (std::int32_t j = 0; j < rows; ++j) {
      if (ShapeFits(board, shape, IntTwo{i, j})) {
        return IntTwo{i, j};
      }
    }
  }
  return std::nullopt;
}

Placement AddMapGap(BoardState& board, BoardNode nodeAi) {
  Placement placement;
  const std::optional<IntTwo> anchor = AddMapGapScan(board, nodeAi.nodepos);
  if (anchor) {
    placement.Anchor = *anchor;
    placement.Placed = PlaceNode(board, std::move(nodeAi), *anchor);
  }
  if (!placement.Placed) {
    placement.Falls = MapDown(board);
  }
  return placement;
}

}  // namespace torchfall
