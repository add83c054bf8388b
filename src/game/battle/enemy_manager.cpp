/*
 * Spawns the battle's nodes and keeps their objects in step with the board. Each node has an
 * integer key; known_ maps it to the node's record and its object, while the cells themselves live
 * in the map manager's Board. The rule functions change that board first and return placements and
 * falls, which are then copied into the records, the NodeAi anchors and the transforms.
 * OnEnemyMgrStart must come before a spawn or a board call, since it supplies the map and the
 * tables. A node can be off the board and still known, which is what a drop's landing relies on.
 */
#include "game/battle/enemy_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/battle/rules/drop_rules.h"
#include "game/battle/rules/level_rules.h"
#include "game/battle/rules/weapon_rules.h"
#include "game/battle/tween_queue_mgr.h"
#include "game/core/res_mgr.h"
#include "game/nodes/node_ai.h"
#include "game/tables/binary_data_mgr.h"
#include "game/triggers/m_interface_add_ex.h"

namespace torchfall {

namespace {

// What a spawn reads of its row, whichever table it came from.
struct SpawnRow {
  // Load path and name are joined with no separator, so the path column has to end with its own.
  std::string Resource;
  std::int32_t NodeID = 0;
};

template <class Row>
SpawnRow SpawnRowOf(const Row& row) {
  return {row.NodeLoadPath + row.NodeName, row.NodeID};
}

}  // namespace

void EnemyManager::OnEnemyMgrStart(MapManager* MapMgr, TweenQueueMgr* TweenMgr) {
  m_MapMgr = MapMgr;
  m_TweenMgr = TweenMgr;
  BinaryDataMgr* tables = BinaryDataMgr::GetInstance();
  EnemyDataCons = tables->GetTable<EnemyDataContainer>();
  WeaponDataCons = tables->GetTable<WeaponDataContainer>();
  PropDataCons = tables->GetTable<PropDataContainer>();
  NodeDataCons = tables->GetTable<NodeDataContainer>();
}

// Makes a node, registers it, optionally places it, then attaches its scripts. IsAddMaptype
// matters only with IsAddMap: true places through AddSoldierinMap, false through AddMapGap. Null
// means that the row or resource is missing or that no place was found.
engine::GameObject* EnemyManager::InsEnemyNode(std::int32_t ID, std::int32_t LevelPower, bool IsAddMap,
                                               bool IsAddMaptype, bool IsAddinterface,
                                               bool IsAddinterfaceEntry) {
  std::vector<IntTwo> shape;
  engine::GameObject* node = MakeNode(ID, LevelPower, shape);
  if (node == nullptr) {
    return nullptr;
  }
  NodeAi* ai = node->GetComponent<NodeAi>();
  // Registered before the placement, because both placement calls look the node up by its key.
  AdoptNode(node, ID, std::move(shape));
  if (IsAddMap) {
    const bool placed = IsAddMaptype ? AddSoldierinMap(node) : AddMapGap(node);
    if (!placed) {
      engine::Log::Info("位置已满，无法生成");
      ForgetNode(node);
      engine::Destroy(node);
      return nullptr;
    }
  }
  // Scripts come last, so a node refused by a full board is destroyed without having had any
  // attached here.
  if (ai != nullptr) {
    m_InterfaceAddEx::Addinterface(ai, ai->InterfaceType, ai->InterfaceAction, ai->InterfaceValue,
                                   IsAddinterface, IsAddinterfaceEntry);
  }
  return node;
}

// Brings back a node under its saved key instead of a new one. It is neither placed nor given
// scripts here; RestoreBoard sets its cells once the nodes exist.
engine::GameObject* EnemyManager::RestoreNode(std::int32_t Key, std::int32_t ID, std::int32_t LevelPower) {
  if (Key < 0 || known_.contains(Key)) {
    engine::Log::Error(fmt::format("节点键无效或重复，无法恢复：{}（ID {}）", Key, ID));
    return nullptr;
  }
  std::vector<IntTwo> shape;
  engine::GameObject* node = MakeNode(ID, LevelPower, shape);
  if (node == nullptr) {
    return nullptr;
  }
  KnownNode known;
  known.Node.Key = Key;
  known.Node.TableId = ID;
  known.Node.nodepos = std::move(shape);
  known.Object = node;
  known_.emplace(Key, std::move(known));
  // New keys must stay above restored ones: with next_key_ at 5, restoring key 9 moves it to 10,
  // and restoring key 3 afterwards leaves it at 10.
  next_key_ = std::max(next_key_, Key + 1);
  return node;
}

bool EnemyManager::RestoreBoard(const BoardState& board, std::int32_t nextKey) {
  // All keys are checked before anything is written, so a refused restore leaves the current board
  // as it was.
  for (const BoardNode& node : board.m_Nodes) {
    if (!known_.contains(node.Key)) {
      engine::Log::Error(fmt::format("棋盘上的节点 {} 不存在，无法恢复", node.Key));
      return false;
    }
  }
  Board() = board;
  next_key_ = std::max(next_key_, nextKey);
  for (const BoardNode& node : board.m_Nodes) {
    // The saved record replaces the one RestoreNode made, and the object jumps to its cell without
    // a fall.
    known_[node.Key].Node = node;
    SnapTo(node.Key, node.CurrentNodePos);
  }
  return true;
}

// Includes nodes that are off the board, and leaves out records whose object is gone.
std::vector<EnemyManager::KnownNodeView> EnemyManager::KnownNodes() const {
  std::vector<KnownNodeView> nodes;
  for (const auto& [key, known] : known_) {
    if (known.Object) {
      nodes.push_back({key, known.Node.TableId, known.Object.Get()});
    }
  }
  return nodes;
}

// Looks the ID up among enemies, then weapons, then props, so an ID present in two tables yields
// the earlier kind. LevelPower goes into enemy and weapon rows only. The caller receives the shape
// and must register the node.
engine::GameObject* EnemyManager::MakeNode(std::int32_t ID, std::int32_t LevelPower,
                                           std::vector<IntTwo>& shape) {
  // The node's own copy of its row; the node class scales it by LevelLv as it wakes.
  SpawnRow spawn;
  NodeRowData copy;
  if (const EnemyData* enemy = EnemyDataCons ? EnemyDataCons->dataDic.Find(ID) : nullptr) {
    EnemyData row = *enemy;
    row.LevelLv = LevelPower;
    // The resource and NodeID are read before the row is moved into the copy, which may leave its
    // strings empty.
    spawn = SpawnRowOf(row);
    copy = std::move(row);
  } else if (const WeaponData* weapon = WeaponDataCons ? WeaponDataCons->dataDic.Find(ID) : nullptr) {
    WeaponData row = *weapon;
    row.LevelLv = LevelPower;
    spawn = SpawnRowOf(row);
    copy = std::move(row);
  } else if (const PropData* prop = PropDataCons ? PropDataCons->dataDic.Find(ID) : nullptr) {
    spawn = SpawnRowOf(*prop);
    copy = *prop;
  } else {
    engine::Log::Error(fmt::format("节点ID不存在，无法生成：{}", ID));
    return nullptr;
  }
  engine::GameObject* node = ResMgr::GetInstance()->LoadIns<engine::GameObject>(spawn.Resource);
  if (node == nullptr) {
    engine::Log::Error(fmt::format("节点资源不存在，无法生成：{}（ID {}）", spawn.Resource, ID));
    return nullptr;
  }
  node->transform()->SetParent(transform(), false);
  // The templates are drawn for the battle's own cell; a board of other cells scales them.
  const float scale = m_MapMgr ? m_MapMgr->TemplateScale() : 1.0f;
  node->transform()->SetLocalScale({scale, scale, scale});
  // The shape is settled in three steps, the later winning: a single cell, the shape table's
  // cells, then the cells the node's own script holds after OnAwake. An empty list never replaces
  // an earlier one.
  shape = {IntTwo{0, 0}};
  if (const NodeData* row = NodeDataCons ? NodeDataCons->dataDic.Find(spawn.NodeID) : nullptr) {
    if (!row->NodePos.empty()) {
      shape = row->NodePos;
    }
  } else {
    engine::Log::Error(fmt::format("节点形状不存在：NodeID {}（ID {}），按单格生成", spawn.NodeID, ID));
  }
  NodeAi* ai = node->GetComponent<NodeAi>();
  if (ai != nullptr) {
    ai->OnAwake(NodeDataCons, copy);
    if (!ai->nodepos.empty()) {
      shape = ai->nodepos;
    }
  }
  return node;
}

bool EnemyManager::HasRow(std::int32_t ID) const {
  return (EnemyDataCons != nullptr && EnemyDataCons->dataDic.ContainsKey(ID)) ||
         (WeaponDataCons != nullptr && WeaponDataCons->dataDic.ContainsKey(ID)) ||
         (PropDataCons != nullptr && PropDataCons->dataDic.ContainsKey(ID));
}

// Keys only count up and are not reused after ForgetNode, so an old key cannot come to mean a
// newer node.
std::int32_t EnemyManager::AdoptNode(engine::GameObject* node, std::int32_t TableId,
                                     std::vector<IntTwo> nodepos) {
  const std::int32_t key = next_key_++;
  KnownNode known;
  known.Node.Key = key;
  known.Node.TableId = TableId;
  known.Node.nodepos = std::move(nodepos);
  known.Object = node;
  known_.emplace(key, std::move(known));
  return key;
}

// Drops the node from the board and from known_. The object itself is left alone, so a caller that
// wants it gone must destroy it too.
void EnemyManager::ForgetNode(engine::GameObject* node) {
  const std::int32_t key = KeyOf(node);
  if (key == kNoNode) {
    return;
  }
  torchfall::RemoveMap(Board(), key);
  known_.erase(key);
}

// Empty when the board has no such cell. A cell whose key belongs to no known node gives data with
// a null object.
std::optional<BattleNodeData> EnemyManager::GetBattleNode(std::int32_t X, std::int32_t Y) const {
  const BoardCell* cell = GetBoard().GetBattleNode(X, Y);
  if (cell == nullptr) {
    return std::nullopt;
  }
  return BattleNodeData(m_MapMgr->GetNode(X, Y), NodeObject(cell->NodeKey));
}

void EnemyManager::AddMap(engine::GameObject* node, std::int32_t X, std::int32_t Y) {
  const std::int32_t key = KeyOf(node);
  if (key == kNoNode) {
    engine::Log::Error("AddMap: the node is not one of this board's");
    return;
  }
  SnapTo(key, {X, Y});
  const Placement placement = torchfall::AddMap(Board(), known_.at(key).Node, {X, Y});
  if (!placement.Placed) {
    engine::Log::Error(
        fmt::format("AddMap: node {} does not fit at ({}, {})", known_.at(key).Node.TableId, X, Y));
    return;
  }
  Finish(key, placement);
}

bool EnemyManager::AddMapGap(engine::GameObject* node) {
  const std::int32_t key = KeyOf(node);
  if (key == kNoNode) {
    return false;
  }
  return Finish(key, torchfall::AddMapGap(Board(), known_.at(key).Node));
}

bool EnemyManager::AddSoldierinMap(engine::GameObject* soldier) {
  const std::int32_t key = KeyOf(soldier);
  if (key == kNoNode) {
    return false;
  }
  return Finish(key, torchfall::AddSoldierinMap(Board(), known_.at(key).Node));
}

// Common end of the placements. The node snaps to its anchor only if it was placed, but the falls
// are played either way, since the board has already applied them.
bool EnemyManager::Finish(std::int32_t key, const Placement& placement) {
  if (placement.Placed) {
    SnapTo(key, placement.Anchor);
  }
  PlayFalls(placement.Falls, false);
  return placement.Placed;
}

// Takes the node off the board but keeps it in known_, unlike ForgetNode, so its shape and last
// anchor can still be used for a drop.
void EnemyManager::RemoveMap(engine::GameObject* node) {
  const std::int32_t key = KeyOf(node);
  if (key == kNoNode) {
    return;
  }
  if (std::optional<BoardNode> removed = torchfall::RemoveMap(Board(), key)) {
    known_.at(key).Node = *removed;  // the last anchor stays with the node
    SnapTo(key, removed->CurrentNodePos);
  }
}

void EnemyManager::MapDown(bool isADDAnimatMgr) { PlayFalls(torchfall::MapDown(Board()), isADDAnimatMgr); }

// Animates falls the board has already made. Moves are joined, so they run together and take the
// same time whether a node drops one cell or three.
void EnemyManager::PlayFalls(const std::vector<NodeFall>& falls, bool queued) {
  engine::SequencePtr sequence = engine::tween::NewSequence();
  // A queued sequence waits for its turn, so it must neither start by itself nor be discarded
  // before the queue is done with it.
  if (queued) {
    sequence->SetAutoKill(false);
    sequence->Pause();
  }
  const float seconds = NodeMoveSeconds(TweenQueueMgr::GetQueueData());
  for (const NodeFall& fall : falls) {
    auto found = known_.find(fall.NodeKey);
    if (found == known_.end()) {
      continue;
    }
    // The record and the NodeAi take the landing cell at once; only the picture lags behind.
    found->second.Node.CurrentNodePos = fall.To;
    if (engine::GameObject* object = found->second.Object.Get()) {
      MirrorAnchor(*object, fall.To);
      auto move = engine::tween::Move(object->transform(), m_MapMgr->CellWorldPosition(fall.To), seconds);
      move->Pause();
      move->SetAutoKill(false);
      sequence->Join(move);
    }
  }
  // With no queue to hand it to, a queued fall is played right away like the others.
  if (queued && m_TweenMgr) {
    m_TweenMgr->AddAnimation(sequence, 1);
    return;
  }
  sequence->Play();
  if (seconds <= 0) {
    // At the instant speed the queue's falls land as they are queued; a fall outside the queue
    // (a placement's) lands now too, or its stale end, played a frame later, would lift a node
    // that a queued fall has since moved on.
    sequence->Complete();
  }
}

void EnemyManager::MirrorAnchor(engine::GameObject& object, IntTwo cell) const {
  if (auto* ai = object.GetComponent<NodeAi>()) {
    ai->CurrentNodePos = cell;
    // This is the centre of the anchor's destination, so during a fall it is ahead of the object's
    // visible position.
    ai->CenterPosition = m_MapMgr->CellWorldPosition(cell);
  }
}

// Moves a node with no animation. The key must be known, as at() throws otherwise; the record is
// updated even if the object is gone.
void EnemyManager::SnapTo(std::int32_t key, IntTwo cell) {
  KnownNode& known = known_.at(key);
  known.Node.CurrentNodePos = cell;
  if (engine::GameObject* object = known.Object.Get()) {
    object->transform()->SetPosition(m_MapMgr->CellWorldPosition(cell));
    MirrorAnchor(*object, cell);
  }
}

// Uses the source's record rather than its cells, so it works after the source has left the board.
// Empty if either key is unknown or the rules find no landing.
std::optional<IntTwo> EnemyManager::DropLanding(std::int32_t sourceKey, std::int32_t weaponKey) const {
  auto source = known_.find(sourceKey);
  auto weapon = known_.find(weaponKey);
  if (source == known_.end() || weapon == known_.end()) {
    return std::nullopt;
  }
  return PickDropLanding(GetBoard(), source->second.Node.nodepos, source->second.Node.CurrentNodePos,
                         weapon->second.Node.nodepos);
}

// Hands out the board for writing; GetBoard is the const view
// NOLINTNEXTLINE(readability-make-member-function-const): see above
BoardState& EnemyManager::Board() { return m_MapMgr->Board; }

const BoardState& EnemyManager::GetBoard() const { return m_MapMgr->Board; }

std::int32_t EnemyManager::KeyOf(const engine::GameObject* node) const {
  // Needed before the scan: a record whose object is gone also yields null, and a null node would
  // match it.
  if (node == nullptr) {
    return kNoNode;
  }
  for (const auto& [key, known] : known_) {
    if (known.Object.Get() == node) {
      return key;
    }
  }
  return kNoNode;
}

engine::GameObject* EnemyManager::NodeObject(std::int32_t key) const {
  auto found = known_.find(key);
  return found == known_.end() ? nullptr : found->second.Object.Get();
}

// Follows the board's own order and holds one entry per board node, so an entry is null where the
// object is gone; callers must check.
std::vector<engine::GameObject*> EnemyManager::m_Nodes() const {
  std::vector<engine::GameObject*> nodes;
  for (const BoardNode& node : GetBoard().m_Nodes) {
    nodes.push_back(NodeObject(node.Key));
  }
  return nodes;
}

}  // namespace torchfall
