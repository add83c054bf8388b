// The battle fought in the data model: one tap on an enemy from the script to the round, the
// player's stats, slots and smelting, the boss's death and the round's order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text_label.h"
#include "game/battle/battle_fixture.h"
#include "game/battle/drop_obj_mgr.h"
#include "game/battle/rules/board_state.h"
#include "game/nodes/player.h"
#include "game/nodes/soldier_ai.h"
#include "game/nodes/weapon_ai.h"
#include "game/nodes/weapon_ai_ex.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/interface_mgr.h"
#include "game/ui/hud/battle_down_ui.h"
#include "game/ui/hud/battle_ui.h"

using namespace torchfall;

namespace {

// A battle whose enemies are fighters that a tap attacks through the battle-click script.
class BattleFight : public BattleFixture {
 protected:
  // Writes two small node files, each with nothing but the script component that the tests need.
  // Table rows made by Fighter and Weapon point at them through NodeLoadPath and NodeName.
  BattleFight() {
    assets.Write("Node/Soldier.json", R"({ "name": "Soldier", "components": [ { "type": "SoldierAi" } ] })");
    assets.Write("Node/Weapon.json", R"({ "name": "Weapon", "components": [ { "type": "WeaponAi" } ] })");
    // Attack 5, magic 0, defence 2 and health 100. Many expected figures below start from these,
    // so changing this row changes them too.
    Fighter(1000, 5, 0, 2, 100);  // the player's row
  }

  // Puts an enemy into the table under the given id, or replaces the row already there. Call it
  // before Start, since the battle takes its stats from the table.
  void Fighter(std::int32_t id, std::int32_t atk, std::int32_t mag, std::int32_t def, std::int32_t hp,
               std::int32_t score = 0) {
    EnemyData row;
    row.EnemyId = id;
    row.EnemyName = "敌人" + std::to_string(id);
    row.NodeID = 1;
    row.NodeLoadPath = "Node/";
    row.NodeName = "Soldier";
    row.Atk = atk;
    row.Mag = mag;
    row.Def = def;
    row.HpMax = hp;
    row.Hp = hp;
    row.Score = score;
    row.DropWeaponQuality = {1, 0, 0, 0, 0};
    // These three fields bind the click trigger to the battle-click script. Without them
    // ClickAction would find nothing in the row to start an exchange.
    row.InterfaceType = {"OnClick"};
    row.InterfaceAction = {"InterBattleClick"};
    row.InterfaceValue = {""};
    // A case of a table may give the same id other stats.
    if (EnemyData* existing = enemies.dataDic.Find(id)) {
      *existing = row;
    } else {
      enemies.dataDic.Add(id, row);
    }
  }

  // Adds a row and has no path for replacing one, unlike Fighter. A test that reuses an id in a
  // loop therefore swaps in a new weapons container first.
  void Weapon(std::int32_t id, WeaponType type, std::int32_t atk, std::int32_t def, std::int32_t hp,
              std::int32_t mag) {
    WeaponData row;
    row.WeaponId = id;
    row.WeaponName = "武器" + std::to_string(id);
    row.Type = type;
    row.Atk = atk;
    row.Def = def;
    row.Hp = hp;
    row.Mag = mag;
    row.NodeID = 1;
    row.NodeLoadPath = "Node/";
    row.NodeName = "Weapon";
    weapons.dataDic.Add(id, row);
  }

  // The fighter of the level on the board (one enemy, no boss that can stand).
  SoldierAi* OnlyEnemy(const BattleMgr& battle) const {
    // The count is an EXPECT because gtest's ASSERT macros need a function that returns void. An
    // empty board gives nullptr, so callers can stop with an ASSERT of their own.
    const std::vector<engine::GameObject*> on_board = battle.EnemyMgr->m_Nodes();
    EXPECT_EQ(on_board.size(), 1u);
    return on_board.empty() ? nullptr : on_board.front()->GetComponent<SoldierAi>();
  }

  // A weapon of the table spawned onto the board as a level would.
  WeaponAi* SpawnWeapon(const BattleMgr& battle, std::int32_t id) const {
    // As a drop comes: its own hooks, its battle-wide side only once worn.
    engine::GameObject* node = battle.EnemyMgr->InsEnemyNode(id, 0, true, true, true, false);
    EXPECT_NE(node, nullptr);
    return node != nullptr ? node->GetComponent<WeaponAi>() : nullptr;
  }

  // Adds a handler that writes down its name and the fire power at the moment it is called. The
  // entries in heard thus show both the order of the triggers and whether the fire had burned yet.
  void Listen(BattleMgr& battle, TriggerKind kind, const std::string& said) {
    BattleMgr* raised_by = &battle;
    battle.m_InterfaceMgr->AddInterface(
        kind, InterAction([this, said, raised_by](InterData* /*data*/) {
          heard.push_back(said + " " + std::to_string(raised_by->FireMgr->GetFireData().FirePower));
        }));
  }

  // Filled by the handlers of Listen in the order they are called. A test that looks at a second
  // step clears it in between.
  std::vector<std::string> heard;
};

TEST_F(BattleFight, TheBattleWiresItsDispatcherAndPlayerAndHostsNodesAndScripts) {
  Fighter(7, 1, 0, 0, 10);
  // Level 1 with enemy 7 once. The last argument is the boss id, and with no row for 999 no boss
  // joins it, which is what OnlyEnemy relies on.
  Level(1, {7}, {1}, 999);
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(CurrentBattleHost(), battle);
  ASSERT_TRUE(battle->m_InterfaceMgr);
  EXPECT_EQ(battle->m_InterfaceMgr->gameObject()->GetName(), "InterfaceMgr");
  ASSERT_TRUE(battle->m_Player);
  EXPECT_EQ(battle->m_Player->gameObject(), battle->gameObject()) << "the player lives on the battle root";
  EXPECT_EQ(battle->m_Player->GetAtk(), 5);
  EXPECT_EQ(battle->m_Player->GetCurHP(), 100);
  // The three slots are in the map from the start, before anything is worn, so code can look a
  // slot up by type without adding it first.
  EXPECT_EQ(battle->m_Player->GetWeapons().size(), 3u);
  const InterfaceList* rounds = battle->m_InterfaceMgr->OnGetInterface<OnRoundNext>();
  ASSERT_NE(rounds, nullptr);
  EXPECT_EQ(rounds->Count(), 1u) << "the fire's round handler is registered when the battle starts";
}

// Each case starts a new battle, sets the stats on both sides, taps once and checks what the
// exchange cost either side. The round counts as one whether or not the enemy dies.
TEST_F(BattleFight, OneTapIsOneExchangeWithTheCombatNumbers) {
  struct Case {
    const char* name;
    std::int32_t player_atk, player_mag, player_def, player_hp;
    std::int32_t enemy_atk, enemy_mag, enemy_def, enemy_hp;
    std::int32_t enemy_hp_after, player_hp_after;
    bool enemy_dies;
  };
  // A blow is attack minus defence, not below 0, plus magic. The player's total is at least 1, the
  // enemy's may be 0. Attack 5 and magic 4 against defence 9 take 0 + 4 = 4, so 10 falls to 6. The
  // enemy's attack 7 and magic 3 against defence 1 take 6 + 3 = 9, so 50 falls to 41.
  const std::vector<Case> cases = {
      {"attack 5 against defence 9 still takes 1", 5, 0, 0, 50, 0, 0, 9, 10, 9, 50, false},
      {"attack 3 against defence 8 takes the floor of 1", 3, 0, 0, 50, 0, 0, 8, 10, 9, 50, false},
      {"magic attack ignores defence", 5, 4, 0, 50, 0, 0, 9, 10, 6, 50, false},
      {"the return blow: attack 3 and magic 2 against defence 10 takes 2", 1, 0, 10, 50, 3, 2, 0, 10, 9, 48,
       false},
      {"attack 5 against defence 10 with no magic takes nothing", 1, 0, 10, 50, 5, 0, 0, 10, 9, 50, false},
      {"physical and magic add up", 10, 0, 1, 50, 7, 3, 4, 10, 4, 41, false},
      {"a killing blow takes no return blow", 10, 0, 0, 50, 30, 0, 0, 10, 0, 50, true},
      {"overkill leaves the enemy below zero and dead", 25, 0, 0, 50, 30, 0, 0, 10, -15, 50, true},
  };
  for (const Case& c : cases) {
    // Replaces row 7 with this case's figures. It comes before Start because the spawned enemy
    // gets its stats from the row.
    Fighter(7, c.enemy_atk, c.enemy_mag, c.enemy_def, c.enemy_hp);
    Level(1, {7}, {1}, 999);
    BattleMgr* battle = Start();
    ASSERT_NE(battle, nullptr) << c.name;
    Player& player = *battle->m_Player;
    player.SetAtk(c.player_atk);
    player.SetMagicAtk(c.player_mag);
    player.SetDef(c.player_def);
    // The maximum is set first because SetCurHP cuts its value at the maximum in force when it is
    // called.
    player.SetHpMax(c.player_hp);
    player.SetCurHP(c.player_hp);
    SoldierAi* enemy = OnlyEnemy(*battle);
    ASSERT_NE(enemy, nullptr) << c.name;
    // Goes the whole way a tap does: the click trigger, its script, the blow and the return blow,
    // then the round.
    enemy->ClickAction();
    EXPECT_EQ(enemy->GetCurHP(), c.enemy_hp_after) << c.name;
    EXPECT_EQ(player.GetCurHP(), c.player_hp_after) << c.name;
    EXPECT_EQ(battle->EnemyMgr->GetBoard().m_Nodes.empty(), c.enemy_dies) << c.name;
    EXPECT_EQ(battle->m_BattleData.KillCount, c.enemy_dies ? 1 : 0) << c.name;
    EXPECT_EQ(battle->m_BattleData.RoundCount, 1) << c.name;
    EXPECT_FALSE(battle->HasEnded()) << c.name;
    // Destroyed at once and not at the end of a frame, so that nothing of this battle is left when
    // the next case calls Start.
    engine::DestroyImmediate(game_mgr->gameObject());
  }
}

TEST_F(BattleFight, ThePlayersHealthIsCutAtItsMaximumAndABlowNeverHeals) {
  Level(1, {}, {}, 999);
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  Player& player = *battle->m_Player;
  // Asks for 107 with a maximum of 100 and gets 100.
  player.SetCurHP(player.GetHpMax() + 7);
  EXPECT_EQ(player.GetCurHP(), 100);
  // A negative attack is counted as 0. Without that floor, taking away -5 would add health.
  const AtkAttributeData taken = player.AtkCompute(AtkAttributeData(-5, "治疗"), engine::Vector3{}, false);
  EXPECT_EQ(taken.Atk, 0);
  EXPECT_EQ(player.GetCurHP(), 100);
  // The cut is made when the current health is set, not when the maximum changes. Health therefore
  // stays at 100 over a maximum of 40 until something sets it again, and the bar is expected to
  // show just that.
  player.SetHpMax(40);
  EXPECT_EQ(player.GetCurHP(), 100) << "a lower maximum does not cut the current HP";
  const BattleDownUI& hud = *battle->BattleUI->battleDownUI;
  EXPECT_EQ(hud.AtkAttribute->AttributeText->GetText(), "攻击:5");
  EXPECT_EQ(hud.DefAttribute->AttributeText->GetText(), "防御:2");
  EXPECT_EQ(hud.MagicAttribute->AttributeText->GetText(), "魔攻:0");
  EXPECT_EQ(hud.HpAttribute->hpTextMax->GetText(), "100 / 40") << "the bar shows what the player has";
}

// The player's death must not break off the exchange. The round and the attack trigger still come,
// and the battle's objects have to stay valid until both are through.
TEST_F(BattleFight, AnAttackThatKillsThePlayerStillRaisesTheRoundAndTheAttackTrigger) {
  Fighter(7, 4, 0, 0, 50);
  Level(1, {7}, {1}, 999);
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  Player& player = *battle->m_Player;
  // With the defence of 2 from the player's row the blow would take 2 instead of 4, and the player
  // would live.
  player.SetDef(0);
  player.SetCurHP(4);  // 4 taken at 4 HP: 0 is death
  // The fire starts at 100 and its own round handler was registered when the battle started, ahead
  // of this one. By the time these handlers are called one unit has burned, so both entries read
  // 99.
  Listen(*battle, OnRoundNext::kInterfaceName, "round");
  Listen(*battle, OnAtkEnemy::kInterfaceName, "attack");
  // A Ref turns false once its object is destroyed, which a raw pointer cannot show. After the
  // frame below the battle is looked at through alive alone.
  engine::Ref<BattleMgr> alive = battle;
  OnlyEnemy(*battle)->ClickAction();
  EXPECT_EQ(player.GetCurHP(), 0);
  EXPECT_TRUE(battle->HasEnded()) << "the game-over path ran";
  EXPECT_EQ(heard, (std::vector<std::string>{"round 99", "attack 99"}));
  EXPECT_EQ(battle->m_BattleData.RoundCount, 1);
  EXPECT_TRUE(alive) << "the battle root stays until the end of the frame";
  // Destruction takes effect at the end of a frame, so one frame is enough to see the battle go
  // and the current host cleared.
  loop.RunFrame(1.0f / 60);
  EXPECT_FALSE(alive) << "the battle root is gone after the frame";
  EXPECT_EQ(CurrentBattleHost(), nullptr);
}

// Pins down the order inside a boss's death: the next level is spawned, the kill trigger is
// raised, score and kill are counted, and the fall is queued later. Scripts on the kill trigger
// see the state between these steps.
TEST_F(BattleFight, KillingTheBossSpawnsTheNextLevelBeforeTheKillingBlowsFall) {
  Fighter(50, 0, 0, 0, 5, 40);
  Fighter(7, 0, 0, 0, 10);
  Fighter(51, 0, 0, 0, 10);
  // A level with no ordinary enemies, so boss 50 stands alone on the board and OnlyEnemy finds it.
  Level(1, {}, {}, 50);
  Level(2, {7}, {2}, 51);
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  // Attack 9 against defence 0 takes more than the boss's 5 health, so a single tap kills it.
  battle->m_Player->SetAtk(9);
  SoldierAi* boss = OnlyEnemy(*battle);
  ASSERT_NE(boss, nullptr);
  // The kill trigger comes inside the death, after the kill handlers and before the exchange
  // ends with its queued fall.
  struct AtKill {
    // A snapshot taken inside the trigger. By the time ClickAction returns, the kill has been
    // counted and the values seen by a kill script can no longer be read from the battle.
    std::int32_t level = 0;
    std::vector<std::int32_t> ids;
    bool fall_queued = false;
    std::int32_t kills = 0;
  } at_kill;
  battle->m_InterfaceMgr->AddInterface(OnEnemyKill::kInterfaceName, InterAction([&](InterData* /*data*/) {
                                         at_kill.level = battle->m_BattleData.LevelCount;
                                         at_kill.ids = SpawnedIds(*battle);
                                         // A fall counts as queued whether it is already moving or
                                         // still waiting its turn, so both have to be ruled out.
                                         at_kill.fall_queued = battle->TweenMgr->IsAnimating() ||
                                                               battle->TweenMgr->Waiting() > 0;
                                         at_kill.kills = battle->m_BattleData.KillCount;
                                       }));
  boss->ClickAction();
  EXPECT_EQ(at_kill.level, 2);
  EXPECT_EQ(at_kill.ids, (std::vector<std::int32_t>{7, 7, 51})) << "the next level stood before the fall";
  EXPECT_FALSE(at_kill.fall_queued) << "the killing blow's fall had not been queued yet";
  EXPECT_EQ(at_kill.kills, 0) << "score and kill come after the kill trigger";
  // The count that was 0 during the trigger is 1 now, and the 40 points are the score in the
  // boss's row.
  EXPECT_EQ(battle->m_BattleData.KillCount, 1);
  EXPECT_EQ(battle->m_BattleData.Score, 40);
  EXPECT_EQ(battle->m_BattleData.RoundCount, 1);
  // The check returns the violations it finds, so an empty result means the board is consistent
  // after one level has replaced the other.
  EXPECT_TRUE(CheckBoardInvariant(battle->EnemyMgr->GetBoard()).empty());
}

TEST_F(BattleFight, TheRoundBurnsTheFireFirstThenRunsTheScriptsThenTheAttackTrigger) {
  Fighter(7, 0, 0, 0, 50);
  Level(1, {7}, {1}, 999);
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  // The handlers are registered in another order than they are expected to be called, so the
  // sequence in heard comes from the round itself and not from the order of registration.
  Listen(*battle, OnRoundNext::kInterfaceName, "script round");
  Listen(*battle, OnFireChange::kInterfaceName, "fire change");
  Listen(*battle, OnAtkEnemy::kInterfaceName, "attack");
  OnlyEnemy(*battle)->ClickAction();
  // All three read 99: the fire burns first, and the scripts and the attack trigger that follow
  // see the lower figure.
  EXPECT_EQ(heard, (std::vector<std::string>{"fire change 99", "script round 99", "attack 99"}));
  EXPECT_EQ(battle->BattleUI->battleDownUI->m_FirePower->GetText(), "99     100");
  heard.clear();
  // Called without an attack, a round burns one more unit and raises its own two triggers. The
  // attack trigger must be missing here, since it belongs to the exchange.
  battle->NextRound();
  EXPECT_EQ(heard, (std::vector<std::string>{"fire change 98", "script round 98"})) << "a round alone";
  EXPECT_EQ(battle->BattleUI->battleDownUI->m_FirePower->GetText(), "98     100");
}

// Puts on a weapon that carries an entry and takes it off again. Stats, handlers and the board
// must all return to where they were, so whatever equipping adds, unequipping has to remove in the
// same amount.
TEST_F(BattleFight, EquipThenUnequipRestoresThePlayerExactlyWithEntries) {
  Level(1, {}, {}, 999);
  Weapon(300, WeaponType::武器, 6, 2, 15, 3);
  // The weapon's own row acts at every attack once worn.
  weapons.dataDic.Find(300)->InterfaceType = {"OnAtkEnemy"};
  weapons.dataDic.Find(300)->InterfaceAction = {"InterRoundNext"};
  weapons.dataDic.Find(300)->InterfaceValue = {""};
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  Player& player = *battle->m_Player;
  // Well below the maximum, so that a heal or a refill on equipping would show.
  player.SetCurHP(60);
  WeaponAi* weapon = SpawnWeapon(*battle, 300);
  ASSERT_NE(weapon, nullptr);
  EntryData entry;
  entry.EntryId = 1;
  entry.EntryName = "锋利的";
  entry.Atk = 4;
  entry.Def = 1;
  entry.Hp = 7;
  entry.Mag = 2;
  entry.InterfaceType = {"OnAtkEnemy"};
  entry.InterfaceAction = {"InterRoundNext"};
  entry.InterfaceValue = {""};
  weapon->AddEntryData(entry);
  // Noted before equipping, because a worn weapon leaves the board and unequipWeapon has to be
  // told which cell it goes back to.
  const IntTwo stood = weapon->CurrentNodePos;
  // A copy of the whole row, so the comparison at the end covers every field that its equality
  // looks at and not just the four stats.
  const EnemyData before = player.l_Soldierbase->m_Data;

  player.equipWeapon(weapon);
  // The weapon and its entry add up: attack 6 + 4 = 10, defence 2 + 1 = 3, health 15 + 7 = 22 and
  // magic 3 + 2 = 5.
  EXPECT_EQ(player.GetAtk(), before.Atk + 10);
  EXPECT_EQ(player.GetDef(), before.Def + 3);
  EXPECT_EQ(player.GetHpMax(), before.HpMax + 22);
  EXPECT_EQ(player.GetMagicAtk(), before.Mag + 5);
  EXPECT_EQ(player.GetCurHP(), 60) << "equipping leaves the current HP";
  EXPECT_EQ(player.GetWeapons().at(WeaponType::武器), weapon);
  EXPECT_TRUE(battle->EnemyMgr->GetBoard().m_Nodes.empty()) << "a worn weapon is off the board";
  // The pointer is used again after the weapon is taken off, so the list itself must stay in place
  // when its last handler is detached.
  const InterfaceList* attacks = battle->m_InterfaceMgr->OnGetInterface<OnAtkEnemy>();
  ASSERT_NE(attacks, nullptr);
  EXPECT_EQ(attacks->Count(), 2u) << "the weapon's and its entry's handlers";
  const engine::GameObject* slot = battle->BattleUI->battleDownUI->WeaponSlot(0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->FindChild("Canvas/StarTwoText")->GetComponent<engine::RichTextLabel>()->GetText(), "0");

  player.unequipWeapon(weapon, stood.X, stood.Y);
  EXPECT_EQ(player.l_Soldierbase->m_Data, before);
  EXPECT_EQ(attacks->Count(), 0u) << "both handlers detached";
  ASSERT_NE(battle->EnemyMgr->GetBoard().NodeAt(stood.X, stood.Y), nullptr);
  EXPECT_EQ(battle->EnemyMgr->GetBoard().NodeAt(stood.X, stood.Y)->TableId, 300) << "back on the board";
  EXPECT_TRUE(CheckBoardInvariant(battle->EnemyMgr->GetBoard()).empty());
}

// Swaps rings in the order new one on, old one off, so for a moment the figures of both count. The
// end state must hold those of the new ring alone.
TEST_F(BattleFight, ARingWornOverARingTakesItsSlotAndPutsTheOldOneWhereItStood) {
  Level(1, {}, {}, 999);
  Weapon(400, WeaponType::戒指, 1, 0, 5, 0);
  Weapon(401, WeaponType::戒指, 0, 3, 0, 2);
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  Player& player = *battle->m_Player;
  const EnemyData before = player.l_Soldierbase->m_Data;
  WeaponAi* old_ring = SpawnWeapon(*battle, 400);
  ASSERT_NE(old_ring, nullptr);
  player.equipWeapon(old_ring);
  WeaponAi* new_ring = SpawnWeapon(*battle, 401);
  ASSERT_NE(new_ring, nullptr);
  // Taken before the new ring is put on, while it still has its cell. The old ring is to fill the
  // gap it leaves.
  const IntTwo stood = new_ring->CurrentNodePos;
  player.equipWeapon(new_ring);
  // The slot already belongs to new_ring here. Taking the old one off must remove its attack 1 and
  // health 5 and leave the slot's new holder alone.
  player.unequipWeapon(old_ring, stood.X, stood.Y);
  // The old ring must still be in that cell after this step, so the check on the board below is
  // made after it.
  battle->MapDown(true);
  EXPECT_EQ(player.GetWeapons().at(WeaponType::戒指), new_ring);
  EXPECT_EQ(player.GetAtk(), before.Atk);
  EXPECT_EQ(player.GetDef(), before.Def + 3);
  EXPECT_EQ(player.GetHpMax(), before.HpMax);
  EXPECT_EQ(player.GetMagicAtk(), before.Mag + 2);
  ASSERT_NE(battle->EnemyMgr->GetBoard().NodeAt(stood.X, stood.Y), nullptr);
  EXPECT_EQ(battle->EnemyMgr->GetBoard().NodeAt(stood.X, stood.Y)->TableId, 400);
}

// Calls EatWeapon directly with a weapon that was never on the board, so nothing but its quality,
// level and smelting values affects the result.
TEST_F(BattleFight, SmeltingThroughThePlayer) {
  struct Case {
    const char* name;
    WeaponQuality quality;
    std::int32_t level;
    std::int32_t eat_atk, eat_hp;
    std::int32_t hp_before;
    std::int32_t atk_after, hp_max_after, hp_after;
  };
  // First row: 5 + 3 * 2.0 = 11 attack, and 50 + 30 = 80 health. Second: 90 + 30 would be 120 and
  // is cut to 100. Third: the maximum grows by 20 to 120 before the heal, so a tenth is 12 and 10
  // becomes 22; from the old maximum it would be 20.
  const std::vector<Case> cases = {
      {"quality 2, level 1: factor 2.0, +6 attack, heals 30 of 100", WeaponQuality::稀有, 1, 3, 0, 50, 11,
       100, 80},
      {"the heal is cut at the maximum", WeaponQuality::稀有, 1, 3, 0, 90, 11, 100, 100},
      {"quality 0, level 0: factor 1.0, heals a tenth of the new maximum", WeaponQuality::普通, 0, 0, 20, 10,
       5, 120, 22},
  };
  for (const Case& c : cases) {
    Level(1, {}, {}, 999);
    BattleMgr* battle = Start();
    ASSERT_NE(battle, nullptr) << c.name;
    Player& player = *battle->m_Player;
    player.SetCurHP(c.hp_before);
    auto* weapon = engine::GameObject::Create("Weapon")->AddComponent<WeaponAi>();
    WeaponData row;
    row.Quality = c.quality;
    row.LevelLv = c.level;
    row.EatAtk = c.eat_atk;
    row.EatHp = c.eat_hp;
    // The row is given to the weapon directly and with no entries, so the weapon table is not
    // needed.
    weapon->SetState(WeaponState{row, {}});
    WeaponAiEx::EatWeapon(weapon, &player);
    EXPECT_EQ(player.GetAtk(), c.atk_after) << c.name;
    EXPECT_EQ(player.GetHpMax(), c.hp_max_after) << c.name;
    EXPECT_EQ(player.GetCurHP(), c.hp_after) << c.name;
    engine::DestroyImmediate(game_mgr->gameObject());
  }
}

// What a weapon's information panel says, line by line (a line's texts joined).
std::vector<std::string> PanelTexts(WeaponAi& weapon) {
  // Builds the panel's lines, so it has to come before GetRetEntryList is read.
  weapon.OnInsEntry();
  std::vector<std::string> texts;
  for (const OnInsClassEntry& line : weapon.GetRetEntryList()) {
    // A line without an object has no labels to read and is left out of the result.
    if (!line.RetEntry) {
      continue;
    }
    std::string text;
    for (engine::RichTextLabel* label :
         line.RetEntry->gameObject()->GetComponentsInChildren<engine::RichTextLabel>()) {
      text += label->GetText();
    }
    texts.push_back(text);
  }
  return texts;
}

// Drops a weapon from an enemy with tables that leave the rolls no choice, then checks that the
// entry reached it in three places: its name, its attached script rows and its panel.
TEST_F(BattleFight, ADroppedWeaponCarriesTheScriptsOfItsEntriesAndTheirPanelLines) {
  struct Case {
    const char* name;
    EntryData entry;  // the entry table's only row: every roll picks it
    std::string trigger;
    std::string line;  // its script's line in the weapon's panel, at the player's attack 5
  };
  // Makes an entry row that has one script and no stats, so its trigger, action and value are all
  // that it brings to the weapon.
  const auto row = [](std::int32_t id, const char* name, const char* kind, const char* action,
                      const char* value) {
    EntryData entry;
    entry.EntryId = id;
    entry.EntryName = name;
    entry.EntryRange = 1;
    entry.InterfaceType = {kind};
    entry.InterfaceAction = {action};
    entry.InterfaceValue = {value};
    return entry;
  };
  // The rows of the game's entry table.
  const std::vector<Case> cases = {
      {"a strike after each attack",
       row(10, "连击的", "OnAtkEnemy", "InterEnemyAtk",
           "0.3,2,1,攻击后对{1}个敌人追加{0}点伤害,Effect/,SlashEffect"),
       "OnAtkEnemy", "攻击后对1个敌人追加3点伤害"},
      {"a defence cut after each attack",
       row(11, "破甲的", "OnAtkEnemy", "InterEnemyDefDown", "0.3,攻击后所有敌人防御力降低{0}"), "OnAtkEnemy",
       "攻击后所有敌人防御力降低30%"},
      {"gem power while worn", row(12, "宝石之", "OnEquip", "InterAddData", "1,0,0,宝石强度+{0}"), "OnEquip",
       "宝石强度+1"},
  };
  for (const Case& c : cases) {
    // Replaced as a whole for each case, so the entry of the case before cannot be rolled again.
    entries = EntryDataContainer{};
    entries.dataDic.Add(c.entry.EntryId, c.entry);
    qualities = QualityDataContainer{};
    QualityData quality;
    quality.QualityId = WeaponQuality::普通;
    // A range from 1 to 1 and an entry count of 1 take the chance out of the drop: one factor is
    // possible, and the weapon gets one entry.
    quality.RangeAttribute = {1, 1};
    quality.EntryCount = 1;
    qualities.dataDic.Add(WeaponQuality::普通, quality);
    // Emptied first because Weapon can only add. Row 300 is then the one weapon there is to drop.
    weapons = WeaponDataContainer{};
    Weapon(300, WeaponType::武器, 1, 0, 0, 0);
    Fighter(7, 1, 0, 0, 10);
    Level(1, {7}, {1}, 999);
    CopyAsset("NodeText.json");
    BattleMgr* battle = Start();
    ASSERT_NE(battle, nullptr) << c.name;
    SoldierAi* enemy = OnlyEnemy(*battle);
    ASSERT_NE(enemy, nullptr) << c.name;
    enemy->DestoryMap();  // it has just left the board, as a dying enemy does

    // The list of five puts everything on the first quality, which is also the one quality with a
    // row in the table above.
    EXPECT_TRUE(battle->GetDropObjMgr()->DropObj(enemy->gameObject(), 1.0f, {1, 0, 0, 0, 0}, 0)) << c.name;
    WeaponAi* dropped = nullptr;
    // DropObj's result only says whether something dropped, so the weapon is looked for on the
    // board by its component.
    for (engine::GameObject* node : battle->EnemyMgr->m_Nodes()) {
      if (auto* weapon = node->GetComponent<WeaponAi>()) {
        dropped = weapon;
      }
    }
    ASSERT_NE(dropped, nullptr) << c.name;
    // The entry's name goes in front of the weapon's, as in 连击的武器300.
    EXPECT_EQ(dropped->Data().WeaponName, c.entry.EntryName + "武器300") << c.name;
    ASSERT_EQ(dropped->l_EntryDatas.size(), 1u) << c.name;
    bool attached = false;
    // Searches all attached rows, since one match is enough. Action and trigger must agree in the
    // same row, because two of the cases share the trigger OnAtkEnemy.
    for (const AttachedScriptRow& attachedRow : dropped->AttachedRows) {
      attached = attached || (attachedRow.InterfaceAction == c.entry.InterfaceAction &&
                              attachedRow.InterfaceType == std::vector<std::string>{c.trigger});
    }
    EXPECT_TRUE(attached) << c.name << ": the entry's script row is attached to the weapon";
    const std::vector<std::string> texts = PanelTexts(*dropped);
    // The panel may have other lines as well, so the script's line is searched for among them. It
    // must match in full, with the placeholders of the value text filled in, such as 0.3 shown as
    // 30%.
    EXPECT_NE(std::ranges::find(texts, c.line), texts.end())
        << c.name << ": the panel shows " << testing::PrintToString(texts);
    engine::DestroyImmediate(game_mgr->gameObject());
  }
}

TEST_F(BattleFight, ASwapToArmourWithLessHealthCutsTheHealthToTheNewMaximum) {
  struct Case {
    const char* name;
    std::int32_t worn_hp;  // the armour worn first
    std::int32_t new_hp;   // the armour swapped in
    std::int32_t hp_before;
    std::int32_t hp_after;
    std::int32_t hp_max_after;
  };
  // The player's own maximum is 100. In the first row the new armour lifts it from 108 to 113 and
  // taking the old one off brings it to 105, so 108 health is cut to 105. In the last row it ends
  // at 108 and the health stays at 105, since more room does not heal.
  const std::vector<Case> cases = {
      {"at full health, 108 of 108, to 105", 8, 5, 108, 105, 105},
      {"below the new maximum the health stays", 8, 5, 90, 90, 105},
      {"to more health the health stays", 5, 8, 105, 105, 108},
  };
  for (const Case& c : cases) {
    Level(1, {}, {}, 999);
    weapons = WeaponDataContainer{};
    Weapon(500, WeaponType::护甲, 0, 1, c.worn_hp, 0);
    Weapon(501, WeaponType::护甲, 0, 1, c.new_hp, 0);
    BattleMgr* battle = Start();
    ASSERT_NE(battle, nullptr) << c.name;
    Player& player = *battle->m_Player;
    WeaponAi* worn = SpawnWeapon(*battle, 500);
    WeaponAi* swapped = SpawnWeapon(*battle, 501);
    ASSERT_NE(worn, nullptr) << c.name;
    ASSERT_NE(swapped, nullptr) << c.name;
    player.equipWeapon(worn);
    // Set after the first armour is on. Before that the maximum is 100, and the 108 of the first
    // case would be cut.
    player.SetCurHP(c.hp_before);
    ASSERT_EQ(player.GetCurHP(), c.hp_before) << c.name;
    // As the weapon panel's equip does it: the new one on, then the old one off where the new stood.
    const IntTwo stood = swapped->CurrentNodePos;
    player.equipWeapon(swapped);
    // Lowering the maximum with SetHpMax alone leaves the health as it is, so the cut this test
    // expects has to come from the swap itself.
    WeaponAiEx::WeaponUnEquip(worn, &player, stood.X, stood.Y);
    player.RefreshUI();
    EXPECT_EQ(player.GetHpMax(), c.hp_max_after) << c.name;
    EXPECT_EQ(player.GetCurHP(), c.hp_after) << c.name;
    EXPECT_EQ(battle->BattleUI->battleDownUI->HpAttribute->hpTextMax->GetText(),
              std::to_string(c.hp_after) + " / " + std::to_string(c.hp_max_after))
        << c.name << ": the bar shows it";
    engine::DestroyImmediate(game_mgr->gameObject());
  }
}

// Reads the gauge before the first round, so it must be filled in when the battle starts and not
// wait for the first change of the fire.
TEST_F(BattleFight, TheFireGaugeShowsItsFiguresFromTheStartOfTheBattle) {
  Level(1, {}, {}, 999);
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  const BattleDownUI& hud = *battle->BattleUI->battleDownUI;
  // The label and the fill image are references that could be unset, and both are followed below.
  ASSERT_TRUE(hud.m_FirePower);
  ASSERT_TRUE(hud.m_FireGaugeFill);
  EXPECT_EQ(hud.m_FirePower->GetText(), "100     100") << "before any round";
  EXPECT_FLOAT_EQ(hud.m_FireGaugeFill->GetFillAmount(), 1.0f);
  battle->NextRound();
  EXPECT_EQ(hud.m_FirePower->GetText(), "99     100") << "and it follows the fire after";
  // The fill is the share of the maximum that is left, 99 / 100, and must move together with the
  // text.
  EXPECT_FLOAT_EQ(hud.m_FireGaugeFill->GetFillAmount(), 0.99f);
}

}  // namespace
