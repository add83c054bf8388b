// A battle captured, written, read back and restored into a new battle is captured again as
// the same run: every row, every script's life and state, the handlers and the player. The
// scripts no handler keeps (on a death, on equipping) live while their row stands, and a row
// taken off (a ring unequipped) is saved as removed.

#include "game/save/run_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "game/battle/battle_fixture.h"
#include "game/nodes/player.h"
#include "game/nodes/soldier_ai.h"
#include "game/nodes/weapon_ai.h"
#include "game/save/run_format.h"

using namespace torchfall;

namespace {

constexpr std::int32_t kRing = 400;
constexpr std::int32_t kOtherRing = 401;
constexpr std::int32_t kMarkedFoe = 1001;

class RunCapture : public BattleFixture {
 protected:
  RunCapture() {
    assets.Write("Node/Soldier.json", R"({ "name": "Soldier", "components": [ { "type": "SoldierAi" } ] })");
    assets.Write("Node/Weapon.json", R"({ "name": "Weapon", "components": [ { "type": "WeaponAi" } ] })");
    Fighter(1000, {}, {}, {});  // the player's row
    // A foe whose row has a script for its death (no handler keeps it) and one that counts rounds.
    Fighter(kMarkedFoe, {"OnKill", "OnRoundNext"}, {"InterRoundNext", "InterRoundNext"}, {"", ""});
    Ring(kRing, "1,0.5,2,宝石强度+{0}");
    Ring(kOtherRing, "3,0,0,宝石强度+{0}");
    Level(1, {}, {}, 999);
  }

  void Fighter(std::int32_t id, std::vector<std::string> kinds, std::vector<std::string> scripts,
               std::vector<std::string> values) {
    EnemyData row;
    row.EnemyId = id;
    row.NodeID = 1;
    row.NodeLoadPath = "Node/";
    row.NodeName = "Soldier";
    row.Atk = 5;
    row.HpMax = 100;
    row.Hp = 100;
    row.InterfaceType = std::move(kinds);
    row.InterfaceAction = std::move(scripts);
    row.InterfaceValue = std::move(values);
    enemies.dataDic.Add(id, row);
  }

  // A ring that raises the player's powers while worn, as the shipped rings do.
  void Ring(std::int32_t id, const std::string& powers) {
    WeaponData row;
    row.WeaponId = id;
    row.Type = WeaponType::戒指;
    row.NodeID = 1;
    row.NodeLoadPath = "Node/";
    row.NodeName = "Weapon";
    row.InterfaceType = {"OnEquip"};
    row.InterfaceAction = {"InterAddData"};
    row.InterfaceValue = {powers};
    weapons.dataDic.Add(id, row);
  }

  WeaponAi* Spawn(const BattleMgr& battle, std::int32_t id) const {
    engine::GameObject* node = battle.EnemyMgr->InsEnemyNode(id, 0, true, true, true, false);
    EXPECT_NE(node, nullptr);
    return node != nullptr ? node->GetComponent<WeaponAi>() : nullptr;
  }

  // The run captured, through its bytes, restored into a new battle and captured again.
  std::optional<RunSnapshot> RoundTrip(BattleMgr*& battle, const RunSnapshot& run) {
    const RunReadResult read = DecodeRun(EncodeRun(run), run.TablesDigest);
    EXPECT_TRUE(read.Run.has_value()) << read.Error.Message;
    if (!read.Run) {
      return std::nullopt;
    }
    engine::DestroyImmediate(battle->gameObject());
    battle = game_mgr->GameStart();
    EXPECT_NE(battle, nullptr);
    if (battle == nullptr) {
      return std::nullopt;
    }
    std::string error;
    EXPECT_TRUE(RestoreRun(*battle, *read.Run, error)) << error;
    return CaptureRun(*battle, error);
  }
};

// What is alive of each row's scripts, one letter a position: a for alive, - for gone.
std::vector<std::string> Lives(const std::vector<SavedRow>& rows) {
  std::vector<std::string> lives;
  for (const SavedRow& row : rows) {
    std::string life = row.Row.Removed ? "removed " : "";
    for (const SavedScript& script : row.Scripts) {
      life += script.Alive ? 'a' : '-';
    }
    lives.push_back(life);
  }
  return lives;
}

TEST_F(RunCapture, ARestoredRunIsCapturedAsTheRunItWas) {
  struct Case {
    const char* name;
    std::function<void(BattleMgr&, Player&)> play;
    // Each node's rows as saved: the ring's row from its waking, then one for each time worn.
    std::vector<std::vector<std::string>> lives;
  };
  const std::vector<Case> cases = {
      {"a ring on the board", [this](BattleMgr& battle, Player&) { Spawn(battle, kRing); }, {{"a"}}},
      {"a ring worn",
       [this](BattleMgr& battle, Player& player) { player.equipWeapon(Spawn(battle, kRing)); },
       {{"a", "a"}}},
      {"a ring worn and taken off",
       [this](BattleMgr& battle, Player& player) {
         WeaponAi* ring = Spawn(battle, kRing);
         const IntTwo stood = ring->CurrentNodePos;
         player.equipWeapon(ring);
         player.unequipWeapon(ring, stood.X, stood.Y);
       },
       {{"a", "removed -"}}},
      {"a ring worn, taken off and worn again",
       [this](BattleMgr& battle, Player& player) {
         WeaponAi* ring = Spawn(battle, kRing);
         const IntTwo stood = ring->CurrentNodePos;
         player.equipWeapon(ring);
         player.unequipWeapon(ring, stood.X, stood.Y);
         player.equipWeapon(ring);
       },
       {{"a", "removed -", "a"}}},
      {"a ring worn over another",
       [this](BattleMgr& battle, Player& player) {
         WeaponAi* old_ring = Spawn(battle, kRing);
         player.equipWeapon(old_ring);
         WeaponAi* new_ring = Spawn(battle, kOtherRing);
         const IntTwo stood = new_ring->CurrentNodePos;
         player.equipWeapon(new_ring);
         player.unequipWeapon(old_ring, stood.X, stood.Y);
       },
       {{"a", "removed -"}, {"a", "a"}}},
      {"a foe with a script for its death",
       [](BattleMgr& battle, Player&) {
         battle.EnemyMgr->InsEnemyNode(kMarkedFoe, 0, true, true, true, true);
       },
       {{"aa"}}},
  };
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::DestroyImmediate(battle->gameObject());
    battle = game_mgr->GameStart();
    ASSERT_NE(battle, nullptr);
    c.play(*battle, *battle->m_Player);
    std::string error;
    const std::optional<RunSnapshot> run = CaptureRun(*battle, error);
    ASSERT_TRUE(run.has_value()) << error;
    std::vector<std::vector<std::string>> saved;
    for (const SavedNode& node : run->Nodes) {
      saved.push_back(Lives(node.Rows));
    }
    EXPECT_EQ(saved, c.lives);
    const std::optional<RunSnapshot> again = RoundTrip(battle, *run);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(Lives(again->PlayerRows), Lives(run->PlayerRows));
    ASSERT_EQ(again->Nodes.size(), run->Nodes.size());
    for (std::size_t n = 0; n < run->Nodes.size(); ++n) {
      EXPECT_EQ(Lives(again->Nodes[n].Rows), Lives(run->Nodes[n].Rows)) << "node " << run->Nodes[n].Key;
      EXPECT_EQ(again->Nodes[n].Rows, run->Nodes[n].Rows) << "node " << run->Nodes[n].Key;
    }
    EXPECT_EQ(again->PlayerData, run->PlayerData);
    EXPECT_EQ(again->Handlers, run->Handlers);
    EXPECT_EQ(*again, *run);
  }
}

}  // namespace
