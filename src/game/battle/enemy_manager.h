#pragma once
// The owner of every node on the board: it spawns nodes from table rows, places them, takes
// them off and lets the board fall. The truth is the map's BoardState, changed only through the
// board rules; each node's scene object mirrors its anchor, at once or through a tween (queued
// in the animation queue when an action asks for it).

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/battle/map_manager.h"
#include "game/battle/rules/map_rules.h"
#include "game/tables/containers.h"

namespace torchfall {

class TweenQueueMgr;

// The record of one cell: the cell and the object of the node covering it (null when none).
struct BattleNodeData {
  NodeBase NodeValue;
  engine::GameObject* NodeObject = nullptr;

  BattleNodeData() = default;
  BattleNodeData(NodeBase nodeValue, engine::GameObject* object)
      : NodeValue(std::move(nodeValue)), NodeObject(object) {}
};

class EnemyManager : public engine::Component {
  ENGINE_COMPONENT(EnemyManager)

 public:
  EnemyManager() = default;

  engine::Ref<MapManager> m_MapMgr;
  engine::Ref<TweenQueueMgr> m_TweenMgr;
  const EnemyDataContainer* EnemyDataCons = nullptr;
  const WeaponDataContainer* WeaponDataCons = nullptr;
  const PropDataContainer* PropDataCons = nullptr;
  const NodeDataContainer* NodeDataCons = nullptr;

  // Stores both and takes the four tables from the table manager.
  void OnEnemyMgrStart(MapManager* MapMgr, TweenQueueMgr* TweenMgr);

  // A node of table row ID (enemy, then weapon, then prop table), its resource instantiated
  // under this object; placed when IsAddMap (entering at the top when IsAddMaptype, else on
  // the first free cell). Null, with a log line, for an id in no table, a resource that cannot
  // be made, or no room on the board (the node is then destroyed).
  engine::GameObject* InsEnemyNode(std::int32_t ID, std::int32_t LevelPower, bool IsAddMap, bool IsAddMaptype,
                                   bool IsAddinterface, bool IsAddinterfaceEntry);

  // A saved run's node: made and woken as InsEnemyNode makes it, under its saved key, off the
  // board and with no scripts attached (the run attaches its recorded rows). Null, logged, for
  // a key taken or below 0, or a node that cannot be made.
  engine::GameObject* RestoreNode(std::int32_t Key, std::int32_t ID, std::int32_t LevelPower);
  // Puts a saved board in place over the restored nodes, each object on its anchor; keys are
  // handed out from `nextKey` on. False, logged and nothing changed, when the board names a
  // node that was not restored.
  bool RestoreBoard(const BoardState& board, std::int32_t nextKey);
  // Every node this manager knows, on the board or off it (worn weapons), by key.
  struct KnownNodeView {
    std::int32_t Key = kNoNode;
    std::int32_t TableId = 0;
    engine::GameObject* Object = nullptr;
  };
  [[nodiscard]] std::vector<KnownNodeView> KnownNodes() const;
  [[nodiscard]] std::int32_t NextKey() const { return next_key_; }

  // Whether ID is a row of the enemy, weapon or prop table.
  [[nodiscard]] bool HasRow(std::int32_t ID) const;

  // Makes an object a node of this board, off the board until placed; returns its key.
  std::int32_t AdoptNode(engine::GameObject* node, std::int32_t TableId, std::vector<IntTwo> nodepos);
  // Forgets a node (it is destroyed or leaves the battle); takes it off the board first.
  void ForgetNode(engine::GameObject* node);

  // The record of a cell, or none outside the grid.
  [[nodiscard]] std::optional<BattleNodeData> GetBattleNode(std::int32_t X, std::int32_t Y) const;

  // Placement; see map_rules.h for what each does to the board.
  void AddMap(engine::GameObject* node, std::int32_t X, std::int32_t Y);
  bool AddMapGap(engine::GameObject* node);
  bool AddSoldierinMap(engine::GameObject* soldier);
  void RemoveMap(engine::GameObject* node);
  // Gravity for the whole board; the falls play together, queued when isADDAnimatMgr.
  void MapDown(bool isADDAnimatMgr);

  // Where a dropped weapon lands: one of the cells the source (off the board, its anchor kept)
  // covered, drawn uniformly; none when the weapon fits none of them.
  [[nodiscard]] std::optional<IntTwo> DropLanding(std::int32_t sourceKey, std::int32_t weaponKey) const;

  [[nodiscard]] const BoardState& GetBoard() const;
  // The key of a node this manager knows, or kNoNode.
  [[nodiscard]] std::int32_t KeyOf(const engine::GameObject* node) const;
  [[nodiscard]] engine::GameObject* NodeObject(std::int32_t key) const;
  // Every node on the board, in board order.
  [[nodiscard]] std::vector<engine::GameObject*> m_Nodes() const;

 private:
  struct KnownNode {
    BoardNode Node;  // its shape and table id, and its last anchor when off the board
    engine::Ref<engine::GameObject> Object;
  };
  BoardState& Board();
  // The node object of table row ID, woken from its row copy; `shape` takes its cells.
  engine::GameObject* MakeNode(std::int32_t ID, std::int32_t LevelPower, std::vector<IntTwo>& shape);
  void SnapTo(std::int32_t key, IntTwo cell);
  // The node class's own copy of its anchor and centre follows the board.
  void MirrorAnchor(engine::GameObject& object, IntTwo cell) const;
  // The falls as one sequence: played at once (landed at once at the instant speed), or handed
  // to the animation queue.
  void PlayFalls(const std::vector<NodeFall>& falls, bool queued);
  bool Finish(std::int32_t key, const Placement& placement);

  std::map<std::int32_t, KnownNode> known_;
  std::int32_t next_key_ = 0;
};

}  // namespace torchfall
