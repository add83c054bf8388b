#pragma once
// Placement and gravity on a BoardState: putting a node on a cell, the column search of a node
// entering at the top, the scan for the first free cell, taking a node off and letting every
// node fall. The data changes at once; what the player sees move is the list of falls, which
// the enemy manager turns into tweens (queued or not).

#include <cstdint>
#include <optional>
#include <vector>

#include "game/battle/rules/board_state.h"
#include "game/tables/int_two.h"

namespace torchfall {

// One node's fall in a MapDown: its anchor moved from From to To, Depth rows down.
struct NodeFall {
  std::int32_t NodeKey = kNoNode;
  IntTwo From{};
  IntTwo To{};
  std::int32_t Depth = 0;

  friend bool operator==(const NodeFall&, const NodeFall&) = default;
};

// What a placement did: whether the node is on the board, the anchor it was put on before the
// board fell, and the falls that followed (all of one MapDown, to play together).
struct Placement {
  bool Placed = false;
  IntTwo Anchor{};
  std::vector<NodeFall> Falls;
  // Entering at the top only: the columns the search tried, in the order it drew them.
  std::vector<std::int32_t> TriedColumns;
};

// The result of LoopSoldier: the first column that fits, and every column tried in draw order.
struct ColumnSearch {
  std::optional<std::int32_t> Column;
  std::vector<std::int32_t> Tried;
};

// Whether the shape at this anchor covers only cells inside the grid that are Empty, or that
// belong to the node `ownKey` itself (a node moving within its own cells).
[[nodiscard]] bool ShapeFits(const BoardState& board, const std::vector<IntTwo>& shape, IntTwo anchor,
                             std::int32_t ownKey = kNoNode);

// The nodes ordered by anchor row, then column, both ascending; equal anchors keep their order.
[[nodiscard]] std::vector<BoardNode> NodeSort(const std::vector<BoardNode>& m_Nodes);

// How many rows the node can fall: the count of free depths below it, 0 when the first is not.
[[nodiscard]] std::int32_t FallDepth(const BoardState& board, const BoardNode& node);

// Moves a node's anchor to targetPos: its old cells are freed, its new ones Blocked in its name.
// Refuses (false, board unchanged) an unknown key or a target where the shape does not fit.
bool NodeMove(BoardState& board, std::int32_t key, IntTwo targetPos);

// Gravity for the whole board: sorts m_Nodes (NodeSort), then lets each node in that order fall
// as far as the cells below allow, so lower nodes land first and upper ones land on them.
// Returns the falls of depth 1 or more in that order.
std::vector<NodeFall> MapDown(BoardState& board);

// Covers the node's cells at `anchor`, sets its CurrentNodePos and appends it to m_Nodes (no
// fall). Refuses (false, board unchanged) a key that names no node or is already on the board,
// an empty shape, and a shape that would leave the grid or cover a taken cell.
bool PlaceNode(BoardState& board, BoardNode node, IntTwo anchor);

// PlaceNode, then MapDown: a node put over a gap falls into it at once.
Placement AddMap(BoardState& board, BoardNode node, IntTwo anchor);

// Takes the node off the board: its cells become Empty and name no node, and it leaves m_Nodes.
// Returns it with its last anchor kept (drops, swaps and merges put something there), or none
// when the key is not on the board.
std::optional<BoardNode> RemoveMap(BoardState& board, std::int32_t key);

// The column search of a node entering at the top: columns are drawn one by one, uniformly
// among those not yet tried (engine::Random::Range); a column c fits when every cell
// (c + dx, MapSizeY + l_RefJ + dy - 1) of the shape is inside the grid and Empty.
[[nodiscard]] ColumnSearch LoopSoldier(const BoardState& board, std::int32_t l_RefJ,
                                       const std::vector<IntTwo>& shape);

// A node enters at the top: LoopSoldier with l_RefJ -1, then AddMap at (column, MapSizeY - 2),
// so it stands in the second row from the top and falls at once. Not placed when no column fits.
Placement AddSoldierinMap(BoardState& board, BoardNode soldier);

// The scan of AddMapGap: columns from 0, and in each the rows 0 to 9 (a fixed ten, fewer only on a
// smaller grid); the first anchor where the whole shape fits.
[[nodiscard]] std::optional<IntTwo> AddMapGapScan(const BoardState& board, const std::vector<IntTwo>& shape);

// The node goes on the first free cell of the scan, without a fall; when there is none the board
// falls instead (those are the Falls) and the node is not placed.
Placement AddMapGap(BoardState& board, BoardNode nodeAi);

}  // namespace torchfall
