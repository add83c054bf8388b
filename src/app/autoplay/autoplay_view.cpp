/*
 * Turns the running game into plain values: the screen and board for the policy, the totals the
 * report follows, and a list of broken rules for the checks. Each public function looks the battle
 * up afresh through LiveBattle and stores no pointer to it between calls. A battle can be absent,
 * ended but still in memory, or running; the functions differ in which of these they accept and
 * otherwise return empty or default values. ReadScreen, ReadNode and ReadPlayer supply ReadView,
 * while CheckRunState compares the board with the objects, handlers and touch areas that exist.
 */
#include "app/autoplay/autoplay_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>

#include "app/battle_runner.h"
#include "engine/assets/scene_loader.h"
#include "engine/input/input.h"
#include "engine/input/touch_selectable.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/game_mgr.h"
#include "game/battle/rules/board_state.h"
#include "game/battle/rules/map_rules.h"
#include "game/nodes/player.h"
#include "game/nodes/prop_ai.h"
#include "game/nodes/soldier_ai.h"
#include "game/nodes/weapon_ai.h"
#include "game/tables/game_enums.h"
#include "game/timing/time_drop_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/views/start_view.h"

using namespace torchfall;

namespace app::autoplay {
namespace {

// May return a battle that has ended but is still in memory, so callers that need a running one
// test HasEnded as well.
BattleMgr* LiveBattle() {
  GameMgr* game = GameMgr::GetInstance();
  return game == nullptr ? nullptr : game->GetBattleMgr();
}

// The first whole number of a script's parameters ("2,4,1,2,..."), or 0.
std::int32_t FirstParameter(std::string_view parameters) {
  std::int32_t value = 0;
  // Without a comma find gives npos and the whole text is taken. from_chars leaves value at 0 when
  // the text does not begin with a number.
  const std::string_view head = parameters.substr(0, parameters.find(','));
  std::from_chars(head.data(), head.data() + head.size(), value);
  return value;
}

// What tapping the prop does, by the scripts its row runs on a tap (or on a round: those act
// by themselves and are left alone).
void ReadPropUse(const PropData& data, std::int32_t bomb_range, NodeView& node) {
  // A later script replaces an earlier use, except that healing counts only while the use is still
  // Passive. A row that both opens a chest and heals is therefore a Chest in either order.
  node.use = PropUse::Passive;
  for (std::size_t i = 0; i < data.InterfaceAction.size(); ++i) {
    const std::string_view action = data.InterfaceAction[i];
    // The value list may be shorter than the action list; a missing value reads as empty text,
    // whose first parameter is 0.
    const std::string_view value =
        i < data.InterfaceValue.size() ? std::string_view(data.InterfaceValue[i]) : std::string_view();
    if (action == "InterUseBox") {
      node.use = PropUse::Chest;
    } else if (action == "InterFireChange") {
      node.use = PropUse::Fuel;
    } else if (action == "interArrowAtk") {
      node.use = PropUse::Arrow;
      node.reach = FirstParameter(value);
    } else if (action == "InterBoomAtkRestore") {
      node.use = PropUse::Bomb;
      // The player's bonus widens the row's own range: a parameter of 1 and a bonus of 2 give a
      // reach of 3.
      node.reach = FirstParameter(value) + bomb_range;
    } else if (action == "InterStartInterface") {
      node.use = PropUse::Crown;
    } else if (action == "InterHpRestore" && node.use == PropUse::Passive) {
      node.use = PropUse::Potion;
    } else if (action == "InterAddScore" && node.use == PropUse::Potion) {
      node.use = PropUse::Coin;  // coins heal a little too, but are picked up for the score
    }
  }
  // Catches the order the loop does not: with InterAddScore listed first the use was still Passive
  // when it was met, and InterHpRestore then made it Potion. A row with the score script alone
  // stays Passive.
  if (node.use == PropUse::Potion &&
      std::ranges::find(data.InterfaceAction, std::string("InterAddScore")) != data.InterfaceAction.end()) {
    node.use = PropUse::Coin;
  }
  node.merges_onto = data.SynthesisUseID;
}

// Keeps the order used for soldiers and the player: attack, defence, magic, health.
Stats WeaponStats(const WeaponData& data) { return {data.Atk, data.Def, data.Mag, data.Hp}; }

// Gives nothing for a board entry without an object, or whose object is neither soldier, weapon
// nor prop; ReadView leaves such entries out.
std::optional<NodeView> ReadNode(const BattleMgr& battle, const BoardNode& board_node) {
  const engine::GameObject* object = battle.EnemyMgr->NodeObject(board_node.Key);
  if (object == nullptr) {
    return std::nullopt;
  }
  NodeView node;
  node.table_id = board_node.TableId;
  node.anchor = {board_node.CurrentNodePos.X, board_node.CurrentNodePos.Y};
  // Shape offsets are relative to the anchor: an anchor at 3,2 with an offset of 1,0 covers 4,2.
  for (const IntTwo& offset : board_node.nodepos) {
    node.cells.push_back({board_node.CurrentNodePos.X + offset.X, board_node.CurrentNodePos.Y + offset.Y});
  }
  if (const auto* soldier = object->GetComponent<SoldierAi>()) {
    node.kind = soldier->l_Soldierbase->m_Data.Node_Type == NodeType::Boss ? NodeKind::Boss : NodeKind::Enemy;
    node.stats = {soldier->GetAtk(), soldier->GetDef(), soldier->GetMagicAtk(), soldier->GetCurHP()};
    node.hp_max = soldier->GetHpMax();
  } else if (const auto* weapon = object->GetComponent<WeaponAi>()) {
    const WeaponData& data = weapon->Data();
    node.kind = NodeKind::Weapon;
    node.stats = WeaponStats(data);
    node.quality = static_cast<std::int32_t>(data.Quality);
    // Clamped so that a type outside 0 to 2 still gives a slot in that range: 5 becomes 2.
    node.slot = static_cast<Slot>(std::clamp(static_cast<std::int32_t>(data.Type), 0, 2));
    // A first entry of -1 stands for merging by quality. The empty test must come first, since
    // front() on an empty list is undefined.
    node.merges_by_quality = !data.SynthesisUseID.empty() && data.SynthesisUseID.front() == -1;
  } else if (const auto* prop = object->GetComponent<PropAi>()) {
    node.kind = NodeKind::Prop;
    const Player* player = battle.GetPlayer();
    ReadPropUse(prop->Data(), player != nullptr ? player->l_Soldierbase->m_Data.BoomRangePower : 0, node);
  } else {
    return std::nullopt;
  }
  return node;
}

PlayerView ReadPlayer(const Player* player) {
  PlayerView view;
  if (player == nullptr) {
    return view;
  }
  view.stats = {player->GetAtk(), player->GetDef(), player->GetMagicAtk(), player->GetCurHP()};
  view.hp_max = player->GetHpMax();
  for (const auto& [type, ref] : player->weapons) {
    const WeaponAi* weapon = ref.Get();
    const auto slot = static_cast<std::size_t>(type);
    // The cast turns a negative type into a huge number, so one comparison rejects both ends of
    // the range. A skipped slot keeps its default value.
    if (weapon == nullptr || slot >= kSlotCount) {
      continue;
    }
    view.worn.at(slot) = {true, WeaponStats(weapon->Data()),
                          static_cast<std::int32_t>(weapon->Data().Quality)};
  }
  return view;
}

// The order of the tests matters: the loading panel overrides whatever else is showing, and the
// game-over button is looked for before the battle, which may still be in memory. An ended battle
// without that button reads as Other unless the title is showing.
Screen ReadScreen(const BattleMgr* battle) {
  if (UIManager::GetInstance()->GetPanel<BasePanel>("SceneLoadView") != nullptr) {
    return Screen::Other;
  }
  if (FindShowingObject(kGameOverButton) != nullptr) {
    return Screen::GameOver;
  }
  if (battle != nullptr && !battle->HasEnded()) {
    // FindShowingObject passes over panels told to hide, so a weapon panel that is still fading
    // already reads as Battle.
    if (FindShowingObject(kEquipButton) != nullptr && FindShowingObject(kSmeltButton) != nullptr) {
      return Screen::WeaponPanel;
    }
    return Screen::Battle;
  }
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (scene != nullptr && scene->GetBuildIndex() == 1 && FindShowingObject(kStartButton) != nullptr) {
    return Screen::Title;
  }
  return Screen::Other;
}

void CollectNodes(const engine::GameObject& object, std::vector<const NodeAi*>& nodes,
                  std::set<const engine::TouchSelectable*>& selectables, bool gone_above = false) {
  // An object due to go is still in memory, its touch areas registered until it goes; only its
  // nodes no longer count as standing anywhere.
  const bool going = object.IsDestroyRequested() || gone_above;
  if (const auto* node = object.GetComponent<NodeAi>();
      node != nullptr && !going && !node->IsDestroyRequested()) {
    nodes.push_back(node);
  }
  for (const engine::TouchSelectable* selectable : object.GetComponents<engine::TouchSelectable>()) {
    selectables.insert(selectable);
  }
  // Children are walked even under an object due to go, with that state passed down, so their
  // touch areas are still collected while their nodes are not.
  for (int child = 0; child < object.ChildCount(); ++child) {
    if (const engine::GameObject* next = object.GetChild(child)) {
      CollectNodes(*next, nodes, selectables, going);
    }
  }
}

}  // namespace

AutoplayView ReadView(const std::optional<NodeView>& last_tap) {
  AutoplayView view;
  BattleMgr* battle = LiveBattle();
  view.screen = ReadScreen(battle);
  // The screen is already set, so menus and game over reach the policy with an empty board.
  if (battle == nullptr || battle->HasEnded() || !battle->MapMgr || !battle->EnemyMgr) {
    return view;
  }
  const BoardState& board = battle->MapMgr->Board;
  view.columns = board.MapSizeX;
  view.rows = board.MapSizeY;
  for (const BoardNode& board_node : board.m_Nodes) {
    if (std::optional<NodeView> node = ReadNode(*battle, board_node)) {
      view.nodes.push_back(std::move(*node));
    }
  }
  view.player = ReadPlayer(battle->GetPlayer());
  if (battle->FireMgr) {
    view.fire_power = battle->FireMgr->GetFireData().FirePower;
  }
  // The autoplayer's last_tap was copied from the view before the tap, so the weapon is described
  // as it lay on the board.
  if (view.screen == Screen::WeaponPanel && last_tap && last_tap->kind == NodeKind::Weapon) {
    view.panel_weapon = last_tap;
  }
  return view;
}

RunFigures ReadFigures() {
  RunFigures figures;
  BattleMgr* battle = LiveBattle();
  if (battle == nullptr) {
    return figures;
  }
  // An ended battle still in memory gives its totals with in_battle false, which lets the
  // autoplayer record a run's final figures.
  figures.in_battle = !battle->HasEnded();
  const BattleData& data = battle->m_BattleData;
  figures.round = data.RoundCount;
  figures.level = data.LevelCount;
  figures.level_pass = data.LevelPowerValue;
  figures.score = data.Score;
  figures.kills = data.KillCount;
  figures.chests = data.BoxOpenCount;
  figures.smelted = data.EatWeaponCount;
  figures.merges = data.SynthesisCount;
  figures.props_used = data.UsepropCount;
  if (battle->levelMgr && battle->levelMgr->m_Level != nullptr) {
    figures.level_rows = static_cast<std::int32_t>(battle->levelMgr->m_Level->dataDic.Count());
  }
  if (const Player* player = battle->GetPlayer()) {
    figures.hp = player->GetCurHP();
    figures.hp_max = player->GetHpMax();
  }
  if (battle->FireMgr) {
    figures.fire_power = battle->FireMgr->GetFireData().FirePower;
    figures.fire_level = battle->FireMgr->GetFireData().FireLevel;
  }
  return figures;
}

// Goes from the cell to its board node, to that node's object, to its soldier component. A miss at
// any step gives an empty name, as does a weapon or prop on the cell.
std::string FoeNameAt(Cell cell) {
  BattleMgr* battle = LiveBattle();
  if (battle == nullptr || !battle->MapMgr || !battle->EnemyMgr) {
    return {};
  }
  const BoardNode* node = battle->MapMgr->Board.NodeAt(cell.column, cell.row);
  const engine::GameObject* object = node != nullptr ? battle->EnemyMgr->NodeObject(node->Key) : nullptr;
  const auto* soldier = object != nullptr ? object->GetComponent<SoldierAi>() : nullptr;
  return soldier != nullptr ? soldier->GetName() : std::string();
}

std::vector<BoardEntry> ReadBoardEntries() {
  std::vector<BoardEntry> entries;
  BattleMgr* battle = LiveBattle();
  if (battle == nullptr || battle->HasEnded() || !battle->MapMgr || !battle->EnemyMgr) {
    return entries;
  }
  for (const BoardNode& node : battle->MapMgr->Board.m_Nodes) {
    // A node whose object is missing is listed all the same, with quality -1, where ReadView would
    // leave it out.
    BoardEntry entry{node.Key, node.TableId, -1};
    if (const engine::GameObject* object = battle->EnemyMgr->NodeObject(node.Key)) {
      if (const auto* weapon = object->GetComponent<WeaponAi>()) {
        entry.quality = static_cast<std::int32_t>(weapon->Data().Quality);
      }
    }
    entries.push_back(entry);
  }
  return entries;
}

// Gathers faults instead of stopping at the first, so one bad action shows everything found wrong.
// Outside a running battle nothing is judged and the list is empty.
std::vector<std::string> CheckRunState() {
  std::vector<std::string> faults;
  BattleMgr* battle = LiveBattle();
  if (battle == nullptr || battle->HasEnded() || !battle->MapMgr || !battle->EnemyMgr) {
    return faults;
  }
  const BoardState& board = battle->MapMgr->Board;
  for (const std::string& fault : CheckBoardInvariant(board)) {
    faults.push_back("grid: " + fault);
  }
  for (const BoardNode& node : board.m_Nodes) {
    if (const std::int32_t depth = FallDepth(board, node); depth > 0) {
      faults.push_back(fmt::format("gravity: node {} (id {}) at {},{} could still fall {} row(s)", node.Key,
                                   node.TableId, node.CurrentNodePos.X, node.CurrentNodePos.Y, depth));
    }
  }
  const RunFigures figures = ReadFigures();
  // Health may stand above the maximum for a while: a swap for a weapon with less health takes
  // the maximum down and leaves the health as it is, until the next blow or drink cuts it.
  if (figures.hp_max <= 0 || figures.hp <= 0) {
    faults.push_back(fmt::format("health: {} of {} in a battle still running", figures.hp, figures.hp_max));
  }
  // The division is between whole numbers: power 57 belongs with level 5, and within the range
  // only 100 gives level 10.
  if (figures.fire_power < 0 || figures.fire_power > 100 || figures.fire_level != figures.fire_power / 10) {
    faults.push_back(fmt::format("fire: power {} with level {} (power 0 to 100, level a tenth of it)",
                                 figures.fire_power, figures.fire_level));
  }
  // Every node object alive in the world stands in one place: on the board, or worn.
  std::vector<const NodeAi*> live;
  std::set<const engine::TouchSelectable*> live_selectables;
  std::vector<engine::Scene*> scenes = engine::World::Get().GetLoadedScenes();
  // The scene kept across loads is added separately, so that nodes and touch areas living there
  // count as existing too.
  scenes.push_back(engine::World::Get().GetKeepAcrossLoadsScene());
  for (const engine::Scene* scene : scenes) {
    for (const engine::GameObject* root :
         scene != nullptr ? scene->GetRootGameObjects() : std::vector<engine::GameObject*>{}) {
      if (root != nullptr) {
        CollectNodes(*root, live, live_selectables);
      }
    }
  }
  // Holds objects, not keys, so two board entries that share one object show up as a failed
  // insert.
  std::set<const engine::GameObject*> on_board;
  for (const BoardNode& node : board.m_Nodes) {
    const engine::GameObject* object = battle->EnemyMgr->NodeObject(node.Key);
    if (object == nullptr) {
      faults.push_back(
          fmt::format("nodes: node {} (id {}) is on the board with no object", node.Key, node.TableId));
    } else if (!on_board.insert(object).second) {
      faults.push_back(fmt::format("nodes: the object of node {} stands on the board twice", node.Key));
    }
  }
  std::set<const engine::GameObject*> worn;
  if (const Player* player = battle->GetPlayer()) {
    for (const auto& [type, ref] : player->weapons) {
      if (const WeaponAi* weapon = ref.Get()) {
        // Relies on on_board being filled by the loop above. A weapon that is worn must have left
        // the board.
        if (on_board.contains(weapon->gameObject())) {
          faults.push_back(fmt::format("nodes: weapon {} is worn and on the board", weapon->Data().WeaponId));
        }
        worn.insert(weapon->gameObject());
      }
    }
  }
  for (const NodeAi* node : live) {
    const engine::GameObject* object = node->gameObject();
    // The player is a node too, and is passed over by its type instead of being held to a place on
    // the board or among the worn weapons.
    if (dynamic_cast<const Player*>(node) == nullptr && !on_board.contains(object) &&
        !worn.contains(object)) {
      faults.push_back(
          fmt::format("nodes: {} is alive but neither on the board nor worn", object->GetName()));
    }
  }
  // No handler is left for a node that is gone.
  if (battle->m_InterfaceMgr) {
    for (const auto& [kind, list] : battle->m_InterfaceMgr->Interfaces()) {
      if (const std::size_t gone = list.GoneOwnerCount(); gone > 0) {
        faults.push_back(
            fmt::format("triggers: {} handler(s) of {} belong to nodes that are gone", gone, kind));
      }
    }
  }
  // Nor a timed callback the scheduler still holds for one.
  if (const std::size_t gone = Quorbel::TimeDropManager::GoneOwnerCount(); gone > 0) {
    faults.push_back(
        fmt::format("timers: {} scheduled entr{} of nodes that are gone", gone, gone == 1 ? "y" : "ies"));
  }
  // Only addresses are compared, so a pointer to an area that is gone is never followed. Areas of
  // objects merely due to go are in the set and raise no fault.
  for (const engine::TouchSelectable* selectable : engine::Input::Service().Selectables()) {
    if (!live_selectables.contains(selectable)) {
      faults.emplace_back("gestures: a touch area of an object that is gone is still registered");
    }
  }
  return faults;
}

}  // namespace app::autoplay
