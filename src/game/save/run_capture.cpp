/*
 * Copies a live battle into a RunSnapshot and builds a battle up again from one. Nothing is saved
 * as a pointer: a node goes by its key, a script by its row and position, a handler by owner,
 * record kind and place in that owner's AddActionDics. Restoring therefore has to remake the nodes
 * and attach their rows in the saved order before any handler can be looked up. Table ids and
 * script classes are checked before the first change, while a failure after that returns false
 * with the battle partly rebuilt.
 */
#include "game/save/run_capture.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/level_mgr.h"
#include "game/nodes/prop_ai.h"
#include "game/nodes/soldier_ai.h"
#include "game/nodes/weapon_ai.h"
#include "game/tables/binary_data_mgr.h"
#include "game/triggers/interface_mgr.h"
#include "game/triggers/m_interface_add_ex.h"
#include "game/triggers/script_registry.h"
#include "game/triggers/trigger_kinds.h"

namespace torchfall {

namespace {

// The record kinds a handler can be found under (every MyInterfaceState).
constexpr std::int32_t kRecordKinds = 11;

// Where a worn weapon waits off the board, as equipping parks it.
constexpr engine::Vector3 kParked{0, -10000, 0};

// Copies each listed field of a script into a SavedField. The visitor interface hands out mutable
// references because FieldReader walks the same listing to write; this one only reads them.
class FieldWriter final : public ScriptFieldVisitor {
 public:
  explicit FieldWriter(std::vector<SavedField>& out) : out_(out) {}
  void Visit(std::string_view key, std::int32_t& value) override { Add(key, value); }
  void Visit(std::string_view key, float& value) override { Add(key, value); }
  void Visit(std::string_view key, bool& value) override { Add(key, value); }
  void Visit(std::string_view key, std::string& value) override { Add(key, value); }
  void Visit(std::string_view key, std::vector<float>& value) override { Add(key, value); }
  void Visit(std::string_view key, std::vector<std::string>& value) override { Add(key, value); }

 private:
  template <class T>
  void Add(std::string_view key, const T& value) {
    // The type of the field picks the alternative of ScriptValue, and FieldReader later asks for
    // exactly that alternative. Changing a script field from int to float thus makes older saves
    // of it an error.
    out_.push_back({std::string(key), ScriptValue(value)});
  }
  std::vector<SavedField>& out_;
};

// Puts saved values back by key; a key the file does not have keeps what the script woke with
// (an older run of a script that has since gained a field), a value of another type is an error.
class FieldReader final : public ScriptFieldVisitor {
 public:
  explicit FieldReader(const std::vector<SavedField>& fields) : fields_(fields) {}
  void Visit(std::string_view key, std::int32_t& value) override { Take(key, value); }
  void Visit(std::string_view key, float& value) override { Take(key, value); }
  void Visit(std::string_view key, bool& value) override { Take(key, value); }
  void Visit(std::string_view key, std::string& value) override { Take(key, value); }
  void Visit(std::string_view key, std::vector<float>& value) override { Take(key, value); }
  void Visit(std::string_view key, std::vector<std::string>& value) override { Take(key, value); }
  std::string error;

 private:
  template <class T>
  void Take(std::string_view key, T& value) {
    // The first saved field with the key decides and ends the search, so a second one of the same
    // key would never be read.
    for (const SavedField& field : fields_) {
      if (field.Key != key) {
        continue;
      }
      // No conversion between types: a saved int32 does not fill a float field. The field then
      // keeps its present value and the fault is reported.
      if (const T* saved = std::get_if<T>(&field.Value)) {
        value = *saved;
      } else if (error.empty()) {
        // Only the first fault is kept. The visit cannot be stopped from here, so later fields are
        // still taken and the caller looks at `error` afterwards.
        error = fmt::format("field {} was saved as another type", key);
      }
      return;
    }
  }
  const std::vector<SavedField>& fields_;
};

// The result runs parallel to node.AttachedRows. Detached rows are kept with their Removed flag,
// because leaving one out would shift every later row and RestoreScripts matches rows by index.
std::vector<SavedRow> CaptureRows(const NodeAi& node) {
  std::vector<SavedRow> rows;
  rows.reserve(node.AttachedRows.size());
  for (const AttachedScriptRow& attached : node.AttachedRows) {
    SavedRow row;
    // The row without its scripts' handles: those are written as the scripts' own state.
    row.Row.InterfaceType = attached.InterfaceType;
    row.Row.InterfaceAction = attached.InterfaceAction;
    row.Row.InterfaceValue = attached.InterfaceValue;
    row.Row.IsBase = attached.IsBase;
    row.Row.IsAddInter = attached.IsAddInter;
    row.Row.Removed = attached.Removed;
    // Sized by the row's positions and not by its live scripts, so position i means the same in
    // both lists. ReadRows refuses a row where the two counts differ.
    row.Scripts.resize(attached.InterfaceType.size());
    for (std::size_t i = 0; i < attached.Scripts.size() && i < row.Scripts.size(); ++i) {
      // The row does not own its scripts through these handles, so a script may have gone already.
      // Its place is then left as it was made, and restoring skips it as not alive.
      const std::shared_ptr<InterScrBase> script = attached.Scripts[i].lock();
      if (!script) {
        continue;
      }
      SavedScript& saved = row.Scripts[i];
      saved.Alive = true;
      saved.Name = std::string(script->ScriptName());
      FieldWriter writer(saved.Fields);
      ScriptRegistry::Current().VisitFields(*script, writer);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// The saved state of each script the node's rows made again, position by position.
bool RestoreScripts(NodeAi& node, const std::vector<SavedRow>& rows, const std::string& who,
                    std::string& error) {
  // Checked before anything is indexed: the loop below uses the saved row number directly on
  // AttachedRows.
  if (node.AttachedRows.size() != rows.size()) {
    error =
        fmt::format("{} has {} script rows, the run saved {}", who, node.AttachedRows.size(), rows.size());
    return false;
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    AttachedScriptRow& attached = node.AttachedRows[r];
    // Set by hand because the rows were attached with the battle-wide side switched off, whatever
    // the saved flag said.
    attached.IsAddInter = rows[r].Row.IsAddInter;
    attached.Removed = rows[r].Row.Removed;
    if (attached.Removed) {
      attached.Kept.clear();  // a detached row keeps nothing alive, as it did before the save
    }
    for (std::size_t i = 0; i < rows[r].Scripts.size(); ++i) {
      const SavedScript& saved = rows[r].Scripts[i];
      if (!saved.Alive) {
        continue;
      }
      // After the clearing of Kept above, a script of a detached row is found only if something
      // else still holds it. One that was saved as alive and cannot be locked here fails the
      // restore.
      const std::shared_ptr<InterScrBase> script =
          i < attached.Scripts.size() ? attached.Scripts[i].lock() : nullptr;
      // The name is compared as well as the place, since fields are matched by key alone and could
      // otherwise land in a different script that happens to use the same keys.
      if (!script || script->ScriptName() != saved.Name) {
        error = fmt::format("{}, row {}, position {}: the script {} did not come back", who, r + 1, i + 1,
                            saved.Name);
        return false;
      }
      FieldReader reader(saved.Fields);
      ScriptRegistry::Current().VisitFields(*script, reader);
      if (!reader.error.empty()) {
        error = fmt::format("{}, row {}, script {}: {}", who, r + 1, saved.Name, reader.error);
        return false;
      }
    }
  }
  return true;
}

// Where `node`'s record of handlers has the handler, as owner `key`; none when it has not.
std::optional<SavedHandler> RecordOf(const InterAction& handler, std::int32_t key, const NodeAi& node) {
  // A handler is found by equality, and the first match gives its place. The second handler under
  // kind 4 of the node with key 7 becomes {7, 4, 1}.
  for (const auto& [kind, recorded] : node.AddActionDics) {
    for (std::size_t i = 0; i < recorded.size(); ++i) {
      if (recorded[i] == handler) {
        return SavedHandler{key, static_cast<std::int32_t>(kind), static_cast<std::int32_t>(i)};
      }
    }
  }
  return std::nullopt;
}

// The owner and record place of a live handler; none when no owner records it. The node it was
// registered for is asked first (a script's handlers are recorded by its own node), every
// owner in turn after that.
std::optional<SavedHandler> FindHandler(
    const InterfaceList::LiveHandler& live, const BattleMgr& battle,
    const std::vector<std::pair<std::int32_t, const NodeAi*>>& owners,
    const std::unordered_map<const engine::Component*, std::size_t>& by_owner) {
  const InterAction& handler = live.handler;
  // The index finds the likely owner without walking all nodes. A miss is no error yet, as the
  // component a handler was registered for need not be the one that recorded it.
  if (const auto it = by_owner.find(live.owner); it != by_owner.end()) {
    const auto& [key, node] = owners[it->second];
    if (std::optional<SavedHandler> found = RecordOf(handler, key, *node)) {
      return found;
    }
  }
  // The fire's own handler is built here for comparison and needs no node's record. The two zeros
  // are fillers: restoring looks at the owner alone for this one.
  if (battle.FireMgr && handler == InterAction(battle.FireMgr.Get(), &FireManager::FireRound)) {
    return SavedHandler{kHandlerOfFire, 0, 0};
  }
  for (const auto& [key, node] : owners) {
    if (std::optional<SavedHandler> found = RecordOf(handler, key, *node)) {
      return found;
    }
  }
  return std::nullopt;
}

// A null object counts as gone, as does one whose destruction has been asked for but not yet
// carried out.
bool Gone(const engine::GameObject* object) { return object == nullptr || object->IsDestroyRequested(); }

}  // namespace

// Nodes come before slots and handlers because both refer to saved nodes by key. The owners list
// grows only with nodes that really went into the snapshot, so no handler can name one that was
// left out.
std::optional<RunSnapshot> CaptureRun(const BattleMgr& battle, std::string& error) {
  if (!battle.EnemyMgr || !battle.MapMgr || !battle.FireMgr || !battle.levelMgr || !battle.m_Player ||
      !battle.m_InterfaceMgr) {
    error = "the battle is not set up";
    return std::nullopt;
  }
  RunSnapshot run;
  run.TablesDigest = BinaryDataMgr::GetInstance()->BuiltinTablesDigest();
  run.Random = engine::Random::GetState();
  run.Stats = battle.m_BattleData;
  run.Fire = battle.FireMgr->l_Firedata;
  run.Spawns = battle.levelMgr->m_LevelInsDatas;
  run.RandomID = battle.levelMgr->m_RandomID;
  run.PendingBossID = battle.levelMgr->m_PendingBossID;
  const Player& player = *battle.m_Player;
  run.PlayerData = player.l_Soldierbase->m_Data;
  run.PlayerRows = CaptureRows(player);

  // Owners pair a saved key with its node. The player stands first under a key of its own, since
  // it is not among the known nodes.
  std::vector<std::pair<std::int32_t, const NodeAi*>> owners{{kHandlerOfPlayer, &player}};
  const EnemyManager& enemies = *battle.EnemyMgr;
  const std::vector<EnemyManager::KnownNodeView> known_nodes = enemies.KnownNodes();
  run.Nodes.reserve(known_nodes.size());
  owners.reserve(known_nodes.size() + 1);
  for (const EnemyManager::KnownNodeView& known : known_nodes) {
    const NodeAi* ai = known.Object->GetComponent<NodeAi>();
    if (Gone(known.Object) || ai == nullptr) {
      continue;  // dying: it leaves the run at the end of its death animation
    }
    SavedNode node;
    node.Key = known.Key;
    node.TableId = known.TableId;
    // The class of the component decides the kind, and with it which record is filled. The
    // matching Kind is what later tells the reader which record to expect.
    if (const auto* soldier = dynamic_cast<const SoldierAi*>(ai)) {
      node.Kind = SavedNodeKind::Enemy;
      node.Enemy = soldier->l_Soldierbase->m_Data;
    } else if (const auto* weapon = dynamic_cast<const WeaponAi*>(ai)) {
      node.Kind = SavedNodeKind::Weapon;
      node.Weapon = weapon->Data();
      node.Entries = weapon->l_EntryDatas;
    } else if (const auto* prop = dynamic_cast<const PropAi*>(ai)) {
      node.Kind = SavedNodeKind::Prop;
      node.Prop = prop->Data();
    } else {
      // A node of none of the three classes is not saved and does not become an owner. If a live
      // handler is recorded only by such a node, the capture fails further down.
      continue;
    }
    node.Rows = CaptureRows(*ai);
    // The actions themselves cannot be written, so only their number is kept. RestoreRun makes
    // them again by calling OnBossPlaced that many times.
    node.OpensNextLevel = static_cast<std::int32_t>(ai->GetOnKillActions().Count());
    run.Nodes.push_back(std::move(node));
    owners.emplace_back(known.Key, ai);
  }
  for (const auto& [slot, weapon] : player.weapons) {
    // A slot is written only for a weapon that is present, not being destroyed and known by key.
    // Restoring looks the key up among the saved nodes.
    if (weapon && !Gone(weapon->gameObject())) {
      const std::int32_t key = enemies.KeyOf(weapon->gameObject());
      if (key != kNoNode) {
        run.Slots.push_back({static_cast<std::int32_t>(slot), key});
      }
    }
  }
  run.Board = enemies.GetBoard();
  run.NextKey = enemies.NextKey();
  std::unordered_map<const engine::Component*, std::size_t> by_owner;
  by_owner.reserve(owners.size());
  for (std::size_t i = 0; i < owners.size(); ++i) {
    // The pointer is converted to engine::Component here so that it compares equal to the owner a
    // live handler carries.
    by_owner.emplace(owners[i].second, i);
  }
  for (const auto& [kind, list] : battle.m_InterfaceMgr->Interfaces()) {
    SavedHandlerList saved;
    saved.Kind = kind;
    for (const InterfaceList::LiveHandler& live : list.LiveHandlersWithOwners()) {
      // Handlers are saved in the order of the live list, and that order is the one they are
      // registered in again.
      std::optional<SavedHandler> found = FindHandler(live, battle, owners, by_owner);
      if (!found) {
        // One handler that cannot be placed ends the whole capture. Dropping it quietly would give
        // a run that plays differently once resumed.
        error = fmt::format("a handler of {} belongs to nothing the run knows", kind);
        return std::nullopt;
      }
      saved.Handlers.push_back(*found);
    }
    run.Handlers.push_back(std::move(saved));
  }
  return run;
}

// The order of the steps matters: checks, nodes with their rows, the player and slots, the board,
// the managers' state, the handlers and last the random generator. Each later step uses what the
// earlier ones made.
bool RestoreRun(BattleMgr& battle, const RunSnapshot& run, std::string& error) {
  if (!battle.EnemyMgr || !battle.FireMgr || !battle.levelMgr || !battle.m_Player || !battle.m_InterfaceMgr) {
    error = "the battle is not set up";
    return false;
  }
  EnemyManager& enemies = *battle.EnemyMgr;
  Player& player = *battle.m_Player;
  // Every table id first, so a run that cannot stand changes nothing of the battle.
  for (const SavedNode& node : run.Nodes) {
    // A table container that is not set makes its kind count as not found, so the run is refused
    // here instead of a null pointer being followed.
    const bool found = (node.Kind == SavedNodeKind::Enemy && enemies.EnemyDataCons != nullptr &&
                        enemies.EnemyDataCons->dataDic.Find(node.TableId) != nullptr) ||
                       (node.Kind == SavedNodeKind::Weapon && enemies.WeaponDataCons != nullptr &&
                        enemies.WeaponDataCons->dataDic.Find(node.TableId) != nullptr) ||
                       (node.Kind == SavedNodeKind::Prop && enemies.PropDataCons != nullptr &&
                        enemies.PropDataCons->dataDic.Find(node.TableId) != nullptr);
    if (!found) {
      error = fmt::format("node {}: id {} is no row of its kind's table", node.Key, node.TableId);
      return false;
    }
  }
  if (battle.levelMgr->m_Level == nullptr ||
      battle.levelMgr->m_Level->dataDic.Find(run.Stats.LevelCount) == nullptr) {
    error =
        fmt::format("section STAT: field LevelCount {} is no row of the level table", run.Stats.LevelCount);
    return false;
  }
  // A class the game does not have would be skipped by the attach without a word.
  auto unknown_class = [](const std::vector<SavedRow>& rows, const std::string& who, std::string& fault) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (const std::string& name : rows[r].Row.InterfaceAction) {
        if (!ScriptRegistry::Current().Contains(name)) {
          fault = fmt::format("{}, row {}: the script class \"{}\" is none of the game's", who, r + 1, name);
          return true;
        }
      }
    }
    return false;
  };
  if (unknown_class(run.PlayerRows, "section PLAY: the player", error)) {
    return false;
  }
  for (const SavedNode& node : run.Nodes) {
    if (unknown_class(node.Rows, fmt::format("section NODE: node {} (id {})", node.Key, node.TableId),
                      error)) {
      return false;
    }
  }
  // From saved key to remade node. Slots, boss placement and handlers below all find their nodes
  // through it.
  std::map<std::int32_t, NodeAi*> restored;
  for (const SavedNode& node : run.Nodes) {
    // Enemies and weapons are made at their saved level, props at 0.
    const std::int32_t level = node.Kind == SavedNodeKind::Enemy    ? node.Enemy.LevelLv
                               : node.Kind == SavedNodeKind::Weapon ? node.Weapon.LevelLv
                                                                    : 0;
    engine::GameObject* object = enemies.RestoreNode(node.Key, node.TableId, level);
    NodeAi* ai = object != nullptr ? object->GetComponent<NodeAi>() : nullptr;
    if (ai == nullptr) {
      error = fmt::format("node {} (id {}) could not be made again", node.Key, node.TableId);
      return false;
    }
    // The recorded rows through the attach path, battle-wide side off: the handlers go back in
    // their saved order below, and a worn weapon's bonuses are in the player's saved stats.
    for (const SavedRow& row : node.Rows) {
      m_InterfaceAddEx::Addinterface(ai, row.Row.InterfaceType, row.Row.InterfaceAction,
                                     row.Row.InterfaceValue, row.Row.IsBase, false);
    }
    if (!RestoreScripts(*ai, node.Rows, fmt::format("node {} (id {})", node.Key, node.TableId), error)) {
      return false;
    }
    // The saved record goes in after waking and attaching, so it overwrites whatever values those
    // steps set. Done earlier, an attached script could still alter it.
    if (auto* soldier = dynamic_cast<SoldierAi*>(ai);
        soldier != nullptr && node.Kind == SavedNodeKind::Enemy) {
      soldier->l_Soldierbase->m_Data = node.Enemy;
      soldier->RefreshUI();
    } else if (auto* weapon = dynamic_cast<WeaponAi*>(ai);
               weapon != nullptr && node.Kind == SavedNodeKind::Weapon) {
      weapon->SetState(WeaponState{node.Weapon, node.Entries});
      weapon->RefreshUI();
    } else if (auto* prop = dynamic_cast<PropAi*>(ai); prop != nullptr && node.Kind == SavedNodeKind::Prop) {
      prop->Data() = node.Prop;
      prop->RefreshUI();
    } else {
      error = fmt::format("node {} (id {}) was made as another kind of node", node.Key, node.TableId);
      return false;
    }
    // Every node waits at the parking place first, worn or not. The board is dealt with only once
    // all nodes exist.
    object->transform()->SetPosition(kParked);
    restored.emplace(node.Key, ai);
  }
  // No rows are attached to the player here: it woke with its own, and only their scripts' state
  // is put back. A differing number of rows fails the restore.
  if (!RestoreScripts(player, run.PlayerRows, "the player", error)) {
    return false;
  }
  // The whole record is replaced, worn weapons' bonuses included. That is why the slots below are
  // filled directly and not through WeaponEquip, which would add the bonuses a second time.
  player.l_Soldierbase->m_Data = run.PlayerData;
  player.weapons.clear();
  for (const SavedSlot& slot : run.Slots) {
    // at() throws for a key with no saved node, so the slots must have been checked beforehand, as
    // DecodeRun does through CheckRun.
    auto* weapon = dynamic_cast<WeaponAi*>(restored.at(slot.Key));
    if (weapon == nullptr) {
      error = fmt::format("slot {}: node {} is not a weapon", slot.Slot, slot.Key);
      return false;
    }
    player.weapons[static_cast<WeaponType>(slot.Slot)] = weapon;
  }
  if (!enemies.RestoreBoard(run.Board, run.NextKey)) {
    error = "the board names a node that was not made again";
    return false;
  }
  // The statistics must be back before the boss loop, which passes m_BattleData on to
  // OnBossPlaced.
  battle.m_BattleData = run.Stats;
  battle.FireMgr->RestoreFire(run.Fire);
  battle.levelMgr->m_LevelInsDatas = run.Spawns;
  battle.levelMgr->m_RandomID = run.RandomID;
  battle.levelMgr->m_PendingBossID = run.PendingBossID;
  for (const SavedNode& node : run.Nodes) {
    // A saved count of 2 calls OnBossPlaced twice for the same node; 0, or no callback set, does
    // nothing.
    for (std::int32_t i = 0; i < node.OpensNextLevel && battle.levelMgr->OnBossPlaced; ++i) {
      battle.levelMgr->OnBossPlaced(restored.at(node.Key)->gameObject(), battle.m_BattleData);
    }
  }
  InterfaceMgr& mgr = *battle.m_InterfaceMgr;
  // Whatever was registered during set-up and waking goes first. Left in, those handlers would
  // stand beside the saved ones and some would run twice.
  mgr.ClearHandlers();
  for (const SavedHandlerList& list : run.Handlers) {
    TriggerKind kind;
    // Turns the saved text into a trigger kind by trying states 0 to 10. The loop stops as soon as
    // one matches, and a kind still empty afterwards means none did.
    for (int state = 0; state < kRecordKinds && kind.empty(); ++state) {
      if (TriggerKindOf(state) == list.Kind) {
        kind = TriggerKindOf(state);
      }
    }
    if (kind.empty()) {
      error = fmt::format("handlers of \"{}\", which is no trigger kind", list.Kind);
      return false;
    }
    for (const SavedHandler& saved : list.Handlers) {
      if (saved.Owner == kHandlerOfFire) {
        mgr.AddInterface(kind, InterAction(battle.FireMgr.Get(), &FireManager::FireRound),
                         battle.FireMgr.Get());
        continue;
      }
      // The player is not in `restored`, so it is picked by its own key. An unknown key leaves
      // owner null, which ends in the error below.
      NodeAi* owner = saved.Owner == kHandlerOfPlayer ? &player : nullptr;
      if (auto it = restored.find(saved.Owner); it != restored.end()) {
        owner = it->second;
      }
      const std::vector<InterAction>* recorded = nullptr;
      if (owner != nullptr) {
        if (auto it = owner->AddActionDics.find(static_cast<MyInterfaceState>(saved.RecordKind));
            it != owner->AddActionDics.end()) {
          recorded = &it->second;
        }
      }
      // The index comes from the save and is tested for sign before the cast to size_t. With two
      // recorded handlers, only 0 and 1 pass.
      if (recorded == nullptr || saved.Index < 0 ||
          static_cast<std::size_t>(saved.Index) >= recorded->size()) {
        error =
            fmt::format("a handler of {} names owner {}, record {}, place {}, which the run does not have",
                        list.Kind, saved.Owner, saved.RecordKind, saved.Index);
        return false;
      }
      // The owner is registered along with the handler, so a later capture can again find it by
      // asking that node first.
      mgr.AddInterface(kind, (*recorded)[static_cast<std::size_t>(saved.Index)], owner);
    }
  }
  // Put back near the end, so that random numbers drawn while the nodes were being made do not
  // shift the resumed run's sequence.
  if (!engine::Random::SetState(run.Random)) {
    error = "section RAND: the generator's state could not be put back";
    return false;
  }
  player.RefreshUI();
  return true;
}

}  // namespace torchfall
