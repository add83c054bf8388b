#pragma once
// The board's grid: the cells, their floor tiles and their world positions. The grid's truth is
// a BoardState (cells and the nodes on them) that the enemy manager changes through the board
// rules; the map turns a cell into a world position and shows the floor.

#include <cstdint>
#include <vector>

#include "engine/assets/asset_types.h"
#include "engine/core/math.h"
#include "engine/picture/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/battle/rules/board_state.h"

namespace torchfall {

// One cell as the map shows it.
struct NodeBase {
  std::int32_t XPos = 0;
  std::int32_t YPos = 0;
  // World position of the cell's centre.
  engine::Vector2 Position{};
  NodeBaseState m_state = NodeBaseState::Empty;
  engine::Ref<engine::GameObject> m_NodeFloorObj;

  NodeBase() = default;
  NodeBase(std::int32_t x, std::int32_t y, engine::Vector2 position, NodeBaseState state)
      : XPos(x), YPos(y), Position(position), m_state(state) {}
};

class MapManager : public engine::Component {
  ENGINE_COMPONENT(MapManager)

 public:
  MapManager() = default;

  std::int32_t MapSizeX = 7;
  std::int32_t MapSizeY = 10;
  // The edge of a cell the node and floor templates are drawn for: 128 px of art, 1.28 units.
  static constexpr float kTemplateCellSize = 1.28f;
  // Edge of a cell in world units.
  float NodeSize = kTemplateCellSize;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("MapSizeX", &MapManager::MapSizeX));
    v(engine::Field("MapSizeY", &MapManager::MapSizeY));
    v(engine::Field("NodeSize", &MapManager::NodeSize));
  }

  engine::TemplatePtr NodeTemplate;
  std::vector<engine::SpritePtr> l_Sprite;
  // Indexed [column, row]: cell (x, y) is element x * MapSizeY + y.
  std::vector<NodeBase> NodeMapData;
  // The grid and every node on it: what the game is, whatever the screen shows.
  BoardState Board;

  // Builds the grid and its floor; the board starts empty. The grid needs 10 rows at least
  // (the first-free-cell scan reads ten); fewer are raised to 10 with an error line, and a
  // NodeSize that is not a positive size gives way to 1.28 the same way.
  void MapOnStart();
  // The cell (its state read from the board). No range check: callers stay inside the grid.
  [[nodiscard]] NodeBase GetNode(std::int32_t x, std::int32_t y) const;
  [[nodiscard]] engine::Vector3 CellWorldPosition(IntTwo cell) const;
  // The local scale that fits a template drawn for a kTemplateCellSize cell to this grid's
  // cells: 1 on the battle's own 1.28-unit board.
  [[nodiscard]] float TemplateScale() const { return NodeSize / kTemplateCellSize; }
};

}  // namespace torchfall
