/*
 * Builds the board's grid from checked sizes, then answers where a cell lies and what state it
 * has. MapOnStart corrects the settings first, because the BoardState, the cell array and the
 * positions are all derived from them. Each cell's stored position and floor tile are set there,
 * while its blocked state is read from Board at every GetNode call. MapOnStart has to run before
 * GetNode, which indexes the array it fills.
 */
#include "game/battle/map_manager.h"

#include <fmt/format.h>

#include <cmath>
#include <cstddef>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "game/core/res_mgr.h"

namespace torchfall {

namespace {
constexpr std::int32_t kMinRows = 10;
// Far past any screen: a larger cell is a typo, and it keeps the board's coordinates finite.
constexpr float kLargestNodeSize = 1000.0f;
}  // namespace

void MapManager::MapOnStart() {
  if (MapSizeX < 1 || MapSizeX > BoardState::kMaxMapSize) {
    engine::Log::Error(
        fmt::format("MapMgr: MapSizeX {} is outside 1 to {}; 7 is used", MapSizeX, BoardState::kMaxMapSize));
    MapSizeX = 7;
  }
  if (MapSizeY < kMinRows || MapSizeY > BoardState::kMaxMapSize) {
    engine::Log::Error(fmt::format("MapMgr: MapSizeY {} is outside {} to {}; {} is used", MapSizeY, kMinRows,
                                   BoardState::kMaxMapSize, kMinRows));
    MapSizeY = kMinRows;
  }
  // The finite test is needed for NaN, which compares false with everything and would pass both
  // range tests.
  if (!std::isfinite(NodeSize) || NodeSize <= 0 || NodeSize > kLargestNodeSize) {
    engine::Log::Error(
        fmt::format("MapMgr: NodeSize {} is not a cell size above 0 and at most {}; {} is used", NodeSize,
                    kLargestNodeSize, kTemplateCellSize));
    NodeSize = kTemplateCellSize;
  }
  ResMgr* res = ResMgr::GetInstance();
  l_Sprite = res->LoadAll<engine::Sprite>("Sprite/Floor");
  NodeTemplate = res->Load<engine::GameObject>("Enemy/Floor");
  Board = BoardState(MapSizeX, MapSizeY);
  NodeMapData.clear();
  NodeMapData.reserve(static_cast<std::size_t>(MapSizeX) * static_cast<std::size_t>(MapSizeY));
  // Columns outside, rows inside: this order of pushes gives the index GetNode computes. With 10
  // rows, cell (2, 3) is element 2 * 10 + 3 = 23.
  for (std::int32_t i = 0; i < MapSizeX; ++i) {
    for (std::int32_t j = 0; j < MapSizeY; ++j) {
      NodeBase cell(i, j, {}, NodeBaseState::Empty);
      engine::GameObject* holder = engine::GameObject::Create(fmt::format("Node_{}_{}", i, j));
      holder->transform()->SetParent(transform(), false);
      const engine::Vector3 at = CellWorldPosition({i, j});
      holder->transform()->SetPosition(at);
      cell.Position = {at.x, at.y};
      if (NodeTemplate) {
        engine::GameObject* tile = engine::Instantiate(*NodeTemplate, holder->transform());
        if (engine::GameObject* floor = tile->FindChild("FloorSprite")) {
          auto* sprite = floor->GetComponent<engine::SpriteRenderer>();
          if (sprite != nullptr && !l_Sprite.empty()) {
            sprite->SetSprite(l_Sprite[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(l_Sprite.size())))]);
          }
        }
        const float scale = TemplateScale();
        tile->transform()->SetLocalScale({scale, scale, scale});
        tile->transform()->SetPosition(at);
        cell.m_NodeFloorObj = tile;
      }
      NodeMapData.push_back(cell);
    }
  }
}

// Works on a copy, so the state filled in here never reaches NodeMapData, whose own m_state stays
// Empty. A y equal to MapSizeY would silently read the next column's first cell.
NodeBase MapManager::GetNode(std::int32_t x, std::int32_t y) const {
  NodeBase cell = NodeMapData[static_cast<std::size_t>(x) * static_cast<std::size_t>(MapSizeY) +
                              static_cast<std::size_t>(y)];
  cell.m_state = Board.IsBlocked(x, y) ? NodeBaseState::Blocked : NodeBaseState::Empty;
  return cell;
}

// Row 0 lies at the map object's own height and rows go upwards. With 7 columns of 1.28, column 0
// is 3 * 1.28 = 3.84 to the left.
engine::Vector3 MapManager::CellWorldPosition(IntTwo cell) const {
  const engine::Vector3 origin = transform()->GetPosition();
  // Centred on the map object for any column count: for 7 columns, column 3 sits on it.
  return {origin.x + NodeSize * (static_cast<float>(cell.X) - static_cast<float>(MapSizeX - 1) * 0.5f),
          origin.y + NodeSize * static_cast<float>(cell.Y), 0.0f};
}

}  // namespace torchfall
