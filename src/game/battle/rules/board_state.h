#pragma once
// The board as plain values: the cells and the nodes that cover them, with no scene behind
// them. The map and enemy managers keep one of these as the truth about the grid and mirror it
// on screen; the rules in map_rules.h change it, and a saved run writes it out as it stands.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/tables/int_two.h"
#include "game/tables/visit_fields.h"

namespace torchfall {

enum class NodeBaseState : std::int32_t { Empty = 0, Blocked = 1 };

// Names no node: the record of a cell that nothing covers.
inline constexpr std::int32_t kNoNode = -1;

// One cell's state and the node that covers it.
struct BoardCell {
  NodeBaseState m_state = NodeBaseState::Empty;
  std::int32_t NodeKey = kNoNode;

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("m_state", s.m_state);
    v("NodeKey", s.NodeKey);
  }

  friend bool operator==(const BoardCell&, const BoardCell&) = default;
};

// One node as the board sees it: who it is, its shape and where its anchor stands.
struct BoardNode {
  // Unique among the nodes on one board; the owner of the nodes hands keys out.
  std::int32_t Key = kNoNode;
  // The table row the node was spawned from; what a drawn board shows.
  std::int32_t TableId = 0;
  // Offsets (X columns, Y rows) from the anchor; never empty on the board.
  std::vector<IntTwo> nodepos;
  // The anchor cell; a node taken off the board keeps its last one.
  IntTwo CurrentNodePos{};

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("Key", s.Key);
    v("TableId", s.TableId);
    v("nodepos", s.nodepos);
    v("CurrentNodePos", s.CurrentNodePos);
  }

  friend bool operator==(const BoardNode&, const BoardNode&) = default;
};

// The grid and every node on it. The fields are public so a saved board reads straight back
// and a test can build a broken one; CheckBoardInvariant says whether a board is sound.
struct BoardState {
  // Bigger than any phone board; keeps a bad size in a resource from asking for gigabytes.
  static constexpr std::int32_t kMaxMapSize = 1024;

  std::int32_t MapSizeX = 0;
  std::int32_t MapSizeY = 0;
  // Indexed [column, row]: cell (x, y) is element x * MapSizeY + y.
  std::vector<BoardCell> NodeMapData;
  // Every node on the board, in the order the last MapDown sorted them (new ones at the end).
  std::vector<BoardNode> m_Nodes;

  BoardState() = default;
  // An empty grid; sizes below 0 count as 0 and sizes above kMaxMapSize as kMaxMapSize.
  BoardState(std::int32_t mapSizeX, std::int32_t mapSizeY);

  [[nodiscard]] bool InGrid(std::int32_t x, std::int32_t y) const;
  // The cell's record, or null outside the grid (the one range-tested lookup).
  [[nodiscard]] const BoardCell* GetBattleNode(std::int32_t x, std::int32_t y) const;
  [[nodiscard]] BoardCell* GetBattleNode(std::int32_t x, std::int32_t y);
  // True only for a cell inside the grid that is Blocked.
  [[nodiscard]] bool IsBlocked(std::int32_t x, std::int32_t y) const;

  // The node with this key on the board, or null.
  [[nodiscard]] const BoardNode* FindNode(std::int32_t key) const;
  [[nodiscard]] BoardNode* FindNode(std::int32_t key);
  // The node covering the cell, or null (empty cell or outside the grid).
  [[nodiscard]] const BoardNode* NodeAt(std::int32_t x, std::int32_t y) const;

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("MapSizeX", s.MapSizeX);
    v("MapSizeY", s.MapSizeY);
    v("NodeMapData", s.NodeMapData);
    v("m_Nodes", s.m_Nodes);
  }

  friend bool operator==(const BoardState&, const BoardState&) = default;
};

// Every way the board breaks the grid's rule (a cell is Blocked exactly when a node on the
// board covers it, and its record names that node; a free cell names none), one readable line
// each with the cell and the keys; empty when the board is sound.
[[nodiscard]] std::vector<std::string> CheckBoardInvariant(const BoardState& board);

}  // namespace torchfall
