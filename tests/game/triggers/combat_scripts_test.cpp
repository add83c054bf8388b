// The combat scripts in a battle of their own: the lines they write on a node's information
// panel, the arrow's half-second wait before the board falls, and the state their field lists
// carry (what a saved run writes and reads back).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/battle/battle_fixture.h"
#include "game/nodes/player.h"
#include "game/nodes/soldier_ai.h"
#include "game/settings/player_settings.h"
#include "game/triggers/script_registry.h"
#include "game/triggers/scripts/combat_support.h"
#include "game/triggers/scripts/inter_add_data.h"
#include "game/triggers/scripts/inter_arrow_atk.h"
#include "game/triggers/scripts/inter_atk_up.h"
#include "game/triggers/scripts/inter_boom_atk_restore.h"
#include "game/triggers/scripts/inter_dark_add_value.h"
#include "game/triggers/scripts/inter_def_up.h"
#include "game/triggers/scripts/inter_enemy_atk.h"
#include "game/triggers/scripts/inter_enemy_def_down.h"
#include "game/triggers/scripts/inter_fire_change.h"
#include "game/triggers/scripts/inter_hp_restore.h"
#include "game/triggers/scripts/inter_hp_up.h"

using namespace torchfall;

namespace {

// The player: 10 attack, 2 defence, 100 health, gem power 1, bomb power 0.5, bomb range 1.
class CombatScripts : public BattleFixture {
 protected:
  // Everything the battle reads has to be in place before SetUp starts it: the node's asset, the
  // rows and the level. Row 1000 is the player, row 7 the enemy that Place puts on the board, with
  // 4 attack, 9 defence and 30 health.
  CombatScripts() {
    assets.Write("Node/Soldier.json", R"({ "name": "Soldier", "components": [ { "type": "SoldierAi" } ] })");
    Soldier(1000, 10, 2, 100);
    // Find needs the row that the call above has just added. The powers are written straight into
    // the stored row, so the battle starts with them.
    EnemyData& player = *enemies.dataDic.Find(1000);
    player.GemStonePower = 1;
    player.BoomPower = 0.5f;
    player.BoomRangePower = 1;
    Soldier(7, 4, 9, 30);
    Level(1, {}, {}, 999);  // a boss in no table: the board starts empty
  }
  // Start may leave null here, so the tests that use the battle check the pointer before anything
  // else.
  void SetUp() override { battle = Start(); }

  // Adds a row that begins at full health. The path and name together lead to the
  // Node/Soldier.json written by the constructor, so each row made here builds the same kind of
  // node and differs in its numbers.
  void Soldier(std::int32_t id, std::int32_t atk, std::int32_t def, std::int32_t hp) {
    EnemyData row;
    row.EnemyId = id;
    row.NodeID = 1;
    row.NodeLoadPath = "Node/";
    row.NodeName = "Soldier";
    row.Atk = atk;
    row.Def = def;
    row.HpMax = hp;
    row.Hp = hp;
    row.DropWeaponQuality = {1, 0, 0, 0, 0};
    row.InterfaceType = {"NULL"};
    enemies.dataDic.Add(id, row);
  }

  // An enemy of row 7 at (x, y).
  SoldierAi* Place(std::int32_t x, std::int32_t y) {
    // The node is created first and then entered on the board at its cell. The returned component
    // comes from the asset's component list.
    engine::GameObject* object = battle->EnemyMgr->InsEnemyNode(7, 0, false, true, false, false);
    battle->EnemyMgr->AddMap(object, x, y);
    return object->GetComponent<SoldierAi>();
  }

  // InterAwake reads the row's parameters and binds the script to its node. The tests then call
  // LineTexts and InterStart themselves, so each trigger happens exactly where a test asks for it.
  template <class T>
  std::shared_ptr<T> Make(const std::string& LoadData, NodeAi* node) {
    auto script = std::make_shared<T>();
    script->InterAwake(LoadData, node);
    return script;
  }

  BattleMgr* battle = nullptr;
};

// The text comes from a function, not a stored value, so it is produced when the row is checked.
// The dark state rows depend on that.
struct LineCase {
  const char* name;
  std::function<std::vector<std::string>()> lines;
  std::vector<std::string> want;
};

// Compares the filled lines with texts worked out by hand. A placeholder that has no value loses
// its braces and keeps what stood between them: {z} becomes z, {2} becomes 2, and {} vanishes.
TEST_F(CombatScripts, EachScriptFillsItsLineFromItsParametersAndThePlayer) {
  ASSERT_NE(battle, nullptr);
  NodeAi* prop = engine::GameObject::Create("Prop")->AddComponent<NodeAi>();
  SoldierAi* enemy = Place(0, 0);
  // The copy of the shared pointer inside the returned lambda keeps the script alive until its row
  // is checked.
  const auto lines = [](auto script) { return [script] { return script->LineTexts(); }; };
  // Both dark state rows share this script and enemy. The row in the light has to come first,
  // because the other one switches the enemy to dark and leaves it so.
  auto dark = Make<InterDarkAddValue>("0.3", enemy);
  auto darkAfter = [dark, enemy] {
    enemy->SetIsDarkState(true);
    return dark->LineTexts();
  };
  // With 10 attack the arrow strikes 4 + 1 x 10 = 14, and 0.55 x 10 = 5.5 is cut to 5. The bomb
  // adds the player's 0.5 to the row's share: 8 + (1.5 + 0.5) x 10 = 28 with radius 1 + 1 = 2, and
  // 1 + 0.625 x 10 = 7.25 shows 7. The strike is 2 + 0.3 x 10 = 5. The gems add gem power 1 times
  // their last number: 2 + 1, 1 + 2 and 10 + 2. The potion heals 20 + 0.2 x 100 = 40.
  const std::vector<LineCase> cases = {
      {"arrow: the blow at the player's attack, and the range",
       lines(Make<interArrowAtk>("2,4,1,2,x", prop)),
       {"造成伤害 14", "范围 2"}},
      {"arrow: a share of the attack is truncated",
       lines(Make<interArrowAtk>("0,0,0.55,1,x", prop)),
       {"造成伤害 5", "范围 0"}},
      {"bomb: by position whatever the names, the blow before truncation and the radius with the player's",
       lines(Make<InterBoomAtkRestore>("1,8,1.5,1,x,造成{x}点伤害，范围{y}{z}", prop)),
       {"造成28点伤害，范围2z"}},
      {"bomb: a blow with a fraction shows the whole blow it strikes with",
       lines(Make<InterBoomAtkRestore>("0,1,0.125,1,x,{0} {1}", prop)),
       {"7 1"}},
      {"strike: by name, 0 the blow and 1 the count",
       lines(Make<InterEnemyAtk>("0.3,2,3,{1}个敌人受到{0}点伤害{2},Effect/,SlashEffect", prop)),
       {"3个敌人受到5点伤害2"}},
      {"attack gem: 0 the amount with the gem power, 1 the uses, 2 the period",
       lines(Make<InterAtkUp>("3,4,2,1,每{2}回合攻击力+{0}，剩余{1}次", prop)),
       {"每4回合攻击力+3，剩余3次"}},
      {"defence gem: twice the gem power", lines(Make<InterDefUp>("2,5,1,2,{0}/{1}/{2}", prop)), {"3/2/5"}},
      {"health gem",
       lines(Make<InterHpUp>("3,1,10,2,每{2}次共鸣生命上限+{0}", prop)),
       {"每1次共鸣生命上限+12"}},
      {"potion: by position, the heal with a share of the maximum and the drinks",
       lines(Make<InterHpRestore>("2,0.2,20,恢复{a}点生命，剩余{b}次{c}", prop)),
       {"恢复40点生命，剩余2次c"}},
      {"dark state in the light: no line", lines(dark), {}},
      {"dark state in the dark: the share in per cent, red",
       darkAfter,
       {"<黑暗状态> <br> 敌人全属性提升<color=#FF0000FF>30%</color>"}},
      {"defence cut: per cent, whole",
       lines(Make<InterEnemyDefDown>("0.1,防御力降低{0}", prop)),
       {"防御力降低10%"}},
      {"defence cut: per cent with a fraction", lines(Make<InterEnemyDefDown>("0.125,{0}", prop)), {"12.5%"}},
      {"fuel: 0 the change, 1 the uses",
       lines(Make<InterFireChange>("-5,2,火力{0}，剩余{1}次{}", prop)),
       {"火力-5，剩余2次"}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(c.lines(), c.want) << c.name;
  }
}

// A line that states a number and what its action does, measured: the two must agree.
struct PromiseCase {
  const char* name;
  std::function<std::string()> line;  // the line as the panel shows it, just before the action
  const char* stated;                 // the pattern of the promised number in the line, one group
  std::function<double()> act;        // runs the action; what it did, in the line's unit
};

// Each row writes its line first, reads the promised number out of it and only then runs the
// action and measures the change. A row can thus prepare the player or an enemy in line and rely
// on that state in act.
TEST_F(CombatScripts, EveryNumberALineStatesIsWhatItsActionDoes) {
  ASSERT_NE(battle, nullptr);
  Player& player = *battle->GetPlayer();
  // A reference to the player's live data, not a copy: rows change the powers through it, and the
  // loop restores the player by assigning to it.
  EnemyData& record = player.l_Soldierbase->m_Data;
  NodeAi* prop = engine::GameObject::Create("Prop")->AddComponent<NodeAi>();
  // Each case leaves the board empty and the player as it found it.
  const auto clear = [this] {
    // The board forgets the node before it is destroyed, so it is not left holding a node that is
    // gone.
    for (engine::GameObject* node : battle->EnemyMgr->m_Nodes()) {
      battle->EnemyMgr->ForgetNode(node);
      engine::DestroyImmediate(node);
    }
  };
  // Returns the health lost. The blows in the table stay below the enemy's 30 health, the largest
  // being 24, so the loss is the full blow. Its 9 defence takes nothing off: the arrow's 14 must
  // arrive as 14.
  const auto damage = [](SoldierAi* struck, const std::function<void()>& action) {
    const std::int32_t before = struck->GetCurHP();
    action();
    return static_cast<double>(before - struck->GetCurHP());
  };
  // The scripts are made once a case starts, so their lines see the player of the case.
  std::shared_ptr<interArrowAtk> arrow;
  // The scripts live outside the table because line creates one and act uses the same one later.
  std::shared_ptr<InterBoomAtkRestore> bomb;
  std::shared_ptr<InterEnemyAtk> strike;
  std::shared_ptr<InterAtkUp> atkGem;
  std::shared_ptr<InterDefUp> defGem;
  std::shared_ptr<InterHpUp> hpGem;
  std::shared_ptr<InterHpRestore> potion;
  std::shared_ptr<InterFireChange> fuel;
  std::shared_ptr<InterDarkAddValue> dark;
  std::shared_ptr<InterEnemyDefDown> cut;
  std::shared_ptr<InterAddData> gemPower;
  // Shared by line and act of one row. The node is destroyed after the row, so a row that needs a
  // target places its own.
  SoldierAi* target = nullptr;
  const std::vector<PromiseCase> cases = {
      {"arrow: the blow at the player's attack",
       [&] {
         target = Place(0, 1);
         arrow = Make<interArrowAtk>("2,4,1,2,x", prop);
         return arrow->LineTexts().front();
       },
       "造成伤害 (\\d+)", [&] { return damage(target, [&] { arrow->InterStart(nullptr); }); }},
      {"arrow: a share of the attack",
       [&] {
         // 1 + 0.55 x 11 = 7.05, so both the line and the blow must be cut to 7.
         player.SetAtk(11);
         target = Place(0, 2);
         arrow = Make<interArrowAtk>("2,1,0.55,2,x", prop);
         return arrow->LineTexts().front();
       },
       "造成伤害 (\\d+)", [&] { return damage(target, [&] { arrow->InterStart(nullptr); }); }},
      {"bomb: a blow with a fraction strikes whole",
       [&] {
         // The player's own bomb powers are set to 0 so the fraction comes from the row alone: 8 +
         // 1.5 x 11 = 24.5, which strikes as 24. The pattern accepts a decimal point, so a line
         // that said 24.5 would be read in full and fail.
         player.SetAtk(11);
         record.BoomPower = 0;
         record.BoomRangePower = 0;
         target = Place(1, 1);
         bomb = Make<InterBoomAtkRestore>("1,8,1.5,1,x,造成{0}点伤害，范围{1}", prop);
         return bomb->LineTexts().front();
       },
       "造成([\\d.]+)点伤害", [&] { return damage(target, [&] { bomb->InterStart(nullptr); }); }},
      {"bomb: with the player's bomb power",
       [&] {
         // Here the player's power makes the fraction: 3 + (1 + 0.25) x 7 = 11.75, cut to 11.
         player.SetAtk(7);
         record.BoomPower = 0.25f;
         target = Place(1, 0);
         bomb = Make<InterBoomAtkRestore>("1,3,1,1,x,造成{0}点伤害，范围{1}", prop);
         return bomb->LineTexts().front();
       },
       "造成([\\d.]+)点伤害", [&] { return damage(target, [&] { bomb->InterStart(nullptr); }); }},
      {"strike after an attack",
       [&] {
         // 2 + 0.3 x 11 = 5.3, cut to 5. The count of 1 matches the single enemy on the board.
         player.SetAtk(11);
         target = Place(3, 0);
         strike = Make<InterEnemyAtk>("0.3,2,1,攻击后对{1}个敌人追加{0}点伤害,Effect/,SlashEffect", prop);
         return strike->LineTexts().front();
       },
       "追加(\\d+)点伤害", [&] { return damage(target, [&] { strike->InterStart(nullptr); }); }},
      {"attack gem, at the end of its period",
       [&] {
         atkGem = Make<InterAtkUp>("3,4,2,1,每{2}回合攻击力+{0}，剩余{1}次", prop);
         return atkGem->LineTexts().front();
       },
       "攻击力\\+(\\d+)",
       [&] {
         // The row has a period of 4, so the first three triggers only count up and the fourth
         // adds 2 + 1 = 3. The value is read before the first trigger, so an early gain would be
         // measured too.
         const std::int32_t before = player.GetAtk();
         for (int i = 0; i < 4; ++i) {
           atkGem->InterStart(nullptr);
         }
         return static_cast<double>(player.GetAtk() - before);
       }},
      {"defence gem",
       [&] {
         defGem = Make<InterDefUp>("2,1,1,2,每{2}回合防御力+{0}", prop);
         return defGem->LineTexts().front();
       },
       "防御力\\+(\\d+)",
       [&] {
         // The period is 1, so a single trigger adds the promised 1 + 2 x 1 = 3.
         const std::int32_t before = player.GetDef();
         defGem->InterStart(nullptr);
         return static_cast<double>(player.GetDef() - before);
       }},
      {"health gem: the maximum",
       [&] {
         hpGem = Make<InterHpUp>("3,1,10,2,每{2}次共鸣生命上限+{0}", prop);
         return hpGem->LineTexts().front();
       },
       "生命上限\\+(\\d+)",
       [&] {
         const std::int32_t before = player.GetHpMax();
         hpGem->InterStart(nullptr);
         return static_cast<double>(player.GetHpMax() - before);
       }},
      {"potion, with room for the whole heal",
       [&] {
         // 10 of 100 health leaves room for the heal of 20 + 0.2 x 100 = 40. Near full health the
         // maximum would limit the gain, and the measure would fall short of the line.
         player.SetCurHP(10);
         potion = Make<InterHpRestore>("2,0.2,20,恢复{0}点生命，剩余{1}次", prop);
         return potion->LineTexts().front();
       },
       "恢复(\\d+)点生命",
       [&] {
         const std::int32_t before = player.GetCurHP();
         potion->InterStart(nullptr);
         return static_cast<double>(player.GetCurHP() - before);
       }},
      {"fuel, with room for the whole change",
       [&] {
         // Lowers the fire first for the same reason: the change of +25 needs room to show in
         // full.
         battle->FireMgr->FireChange(-50);
         fuel = Make<InterFireChange>("25,2,火力+{0}，剩余{1}次", prop);
         return fuel->LineTexts().front();
       },
       "火力\\+(\\d+)",
       [&] {
         const std::int32_t before = battle->FireMgr->GetFireData().FirePower;
         fuel->InterStart(nullptr);
         return static_cast<double>(battle->FireMgr->GetFireData().FirePower - before);
       }},
      {"dark state: the share of every stat, here of the maximum health",
       [&] {
         target = Place(4, 0);  // 30 health
         dark = Make<InterDarkAddValue>("0.3", target);
         // The line is empty in the light, so the enemy is dark just while the text is read. It is
         // set back so that act measures from an enemy without the boost.
         target->SetIsDarkState(true);
         std::string line = dark->LineTexts().front();
         target->SetIsDarkState(false);
         return line;
       },
       "(\\d+)%",
       [&] {
         // InterStart goes by the fire, which is put out for the trigger and restored right after
         // it. The boost is 0.3 x 30 = 9 health, and 100 x 9 / 30 gives the 30 of the line.
         battle->FireMgr->l_Firedata = FireData(0, 0);
         const std::int32_t before = target->GetHpMax();
         dark->InterStart(nullptr);
         battle->FireMgr->l_Firedata = FireData(100, 10);
         return 100.0 * (target->GetHpMax() - before) / before;
       }},
      {"defence cut: the share of each enemy's defence",
       [&] {
         target = Place(5, 0);
         // Defence is a whole number, so the share can be measured exactly only where the cut is
         // whole: 0.3 x 20 = 6. The row's own 9 would give 2.7.
         target->SetDef(20);
         cut = Make<InterEnemyDefDown>("0.3,攻击后所有敌人防御力降低{0}", prop);
         return cut->LineTexts().front();
       },
       "降低([\\d.]+)%",
       [&] {
         const std::int32_t before = target->GetDef();
         cut->InterStart(nullptr);
         return 100.0 * (before - target->GetDef()) / before;
       }},
      {"gem power while worn",
       [&] {
         // This text is read from m_NodeText, which OnInsEntry fills, and not from LineTexts. The
         // entries collected in lines are not looked at.
         gemPower = Make<InterAddData>("1,0,0,宝石强度+{0}", prop);
         std::vector<OnInsClassEntry> lines;
         gemPower->OnInsEntry(lines);
         return gemPower->m_NodeText;
       },
       "宝石强度\\+(\\d+)",
       [&] {
         const std::int32_t before = record.GemStonePower;
         gemPower->InterStart(nullptr);
         return static_cast<double>(record.GemStonePower - before);
       }},
  };
  // Taken by value before the first row runs, so it keeps the untouched player while record
  // changes.
  const EnemyData start = record;
  for (const PromiseCase& c : cases) {
    const std::string line = c.line();
    std::smatch found;
    // The test stops here if the pattern does not match, since found[1] would then hold no number
    // to convert.
    ASSERT_TRUE(std::regex_search(line, found, std::regex(c.stated))) << c.name << ": " << line;
    const double promised = std::stod(found[1].str());
    EXPECT_DOUBLE_EQ(c.act(), promised) << c.name << ": the line says " << line;
    clear();
    // Undoes what the row did to attack, defence, health and powers. With the cleared board and
    // the fire set back, the next row starts from the same numbers as the first.
    record = start;
    player.RefreshUI();
    battle->FireMgr->l_Firedata = FireData(100, 10);
  }
}

struct DecimalCase {
  float value;
  const char* want;
};

// 0.3f * 100.0f lands slightly above 30 in float and must still read 30. Negative zero loses its
// sign, 1e-6 rounds to 0, two thirds stop at four decimals, and 1e9 is written out without an
// exponent.
TEST(CombatDecimalText, WholeValuesShowNoFraction) {
  const std::vector<DecimalCase> cases = {
      {15.0f, "15"}, {0.3f * 100.0f, "30"}, {-3.0f, "-3"},           {22.5f, "22.5"},      {0.25f, "0.25"},
      {-0.0f, "0"},  {1e-6f, "0"},          {2.0f / 3.0f, "0.6667"}, {1e9f, "1000000000"},
  };
  for (const DecimalCase& c : cases) {
    EXPECT_EQ(DecimalText(c.value), c.want) << c.value;
  }
}

// The board's data moves at once, while the node's picture waits in the tween queue. The test
// checks both, at each speed: the wait is 0.5 seconds, halved at 2x and absent at instant.
TEST_F(CombatScripts, AnArrowHoldsTheFallHalfASecondInTheQueueAtTheChosenSpeed) {
  ASSERT_NE(battle, nullptr);
  struct Case {
    const char* name;
    AnimationSpeed speed;
    float held;  // seconds the fall waits behind the arrow
  };
  const std::vector<Case> cases = {
      {"1x", AnimationSpeed::Normal, 0.5f},
      {"2x", AnimationSpeed::Double, 0.25f},
      {"instant", AnimationSpeed::Instant, 0.0f},
  };
  for (const Case& c : cases) {
    TweenQueueMgr::GetQueueData().ActionSpeed = ActionSpeedOf(c.speed);
    // Two enemies in one column: the lower one carries the arrow and is spent, so the upper one
    // has to drop from row 1 to row 0.
    SoldierAi* under = Place(0, 0);
    SoldierAi* above = Place(0, 1);
    // Gives the placing time to settle, so that later movement comes from the arrow alone.
    loop.Advance(1.0f);
    const float row1 = battle->MapMgr->CellWorldPosition({0, 1}).y;
    const float row0 = battle->MapMgr->CellWorldPosition({0, 0}).y;
    // Range 0, no damage, one use: the arrow strikes only its own node (for 0) and is spent.
    auto arrow = Make<interArrowAtk>("0,0,0,1,x", under);
    arrow->InterStart(nullptr);
    EXPECT_EQ(under->GetCurHP(), 30) << c.name << ": a blow of 0";
    EXPECT_EQ(
        battle->EnemyMgr->GetBoard().FindNode(battle->EnemyMgr->KeyOf(above->gameObject()))->CurrentNodePos,
        (IntTwo{0, 0}))
        << c.name << ": the board's data falls at once";
    // At instant speed the clock is not advanced at all, so the node must already be in row 0 when
    // the checks below run.
    if (c.held > 0) {
      // Stops 0.05 seconds short of the end of the wait. The 0.1 added below covers that rest and
      // leaves 0.05 to spare on top of the fall.
      loop.Advance(c.held - 0.05f);
      EXPECT_FLOAT_EQ(above->transform()->GetPosition().y, row1)
          << c.name << ": the fall waits behind the arrow's wait";
      // The fall itself lasts 0.8 s times the speed's factor.
      loop.Advance(0.1f + NodeMoveSeconds(TweenQueueMgr::GetQueueData()));
    }
    EXPECT_FLOAT_EQ(above->transform()->GetPosition().y, row0) << c.name;
    EXPECT_FALSE(battle->TweenMgr->IsAnimating()) << c.name;
    // The upper enemy now stands at (0, 0), where the next speed places its own, so it is taken
    // off the board and destroyed, and the second that follows lets the queue run out.
    battle->EnemyMgr->RemoveMap(above->gameObject());
    above->DestorySelf();
    loop.Advance(1.0f);
  }
  // The queue data is reached through the class and not through this battle, so the speed is set
  // back to 1 for whatever runs next.
  TweenQueueMgr::GetQueueData().ActionSpeed = 1;
}

// Copies a script's field list into a fresh script of the same row, as a saved run would.
template <class T>
std::shared_ptr<T> Reloaded(const T& saved, const std::string& LoadData, NodeAi* node) {
  // The row is read first and the saved fields are copied over it, so the saved counts win over
  // the fresh ones. Parameters outside the field list still come from the row.
  auto fresh = std::make_shared<T>();
  fresh->InterAwake(LoadData, node);
  engine::CopyFields(*fresh, saved);
  return fresh;
}

// run returns text so that one table can hold amounts, sets of stats and whether a node is still
// on the board.
struct StateCase {
  const char* name;
  std::function<std::string()> run;  // drives a script, reloads it, drives the copy; what it saw
  std::string want;
};

// Each row stops a script halfway, moves its fields into a fresh copy and triggers the copy. The
// result is one that a copy starting from the bare row would not give. The board is not cleared in
// between, so the rows use different cells.
TEST_F(CombatScripts, TheFieldListsCarryEveryCountAndBoost) {
  ASSERT_NE(battle, nullptr);
  Player& player = *battle->GetPlayer();
  NodeAi* prop = engine::GameObject::Create("Prop")->AddComponent<NodeAi>();
  const std::vector<StateCase> cases = {
      {"a gem two triggers into its period of 3 acts on the copy's first",
       [&] {
         // The period is 3 and the gain 2 + 1 = 3. The attack is read after two triggers, so the
         // copy's single trigger has to complete the period; with the count lost, the gain would
         // be 0.
         const std::string row = "2,3,2,1,{0}";
         auto gem = Make<InterAtkUp>(row, prop);
         gem->InterStart(nullptr);
         gem->InterStart(nullptr);
         const std::int32_t before = player.GetAtk();
         Reloaded(*gem, row, prop)->InterStart(nullptr);
         return std::to_string(player.GetAtk() - before);
       },
       "3"},
      {"a dark enemy's boost is given back by the copy",
       [&] {
         // The boost is given with the fire out, and the copy takes it back once the fire is
         // restored. Half of 9 defence is 4.5, not a whole number, so ending at exactly 9 also
         // checks that the amount taken back equals the amount added.
         SoldierAi* enemy = Place(3, 0);
         battle->FireMgr->l_Firedata = FireData(0, 0);
         auto dark = Make<InterDarkAddValue>("0.5", enemy);
         dark->InterStart(nullptr);
         battle->FireMgr->l_Firedata = FireData(100, 10);
         Reloaded(*dark, "0.5", enemy)->InterStart(nullptr);
         return std::to_string(enemy->GetAtk()) + " " + std::to_string(enemy->GetDef()) + " " +
                std::to_string(enemy->GetHpMax());
       },
       "4 9 30"},
      {"an arrow with one use left is spent by the copy's firing",
       [&] {
         SoldierAi* holder = Place(5, 0);
         // The fourth value is the uses, 2 here. The first firing leaves one, so the copy's firing
         // must clear the holder from its cell; a copy that began again with two would leave it
         // standing.
         const std::string row = "0,0,0,2,x";
         auto arrow = Make<interArrowAtk>(row, holder);
         arrow->InterStart(nullptr);
         Reloaded(*arrow, row, holder)->InterStart(nullptr);
         return std::string(battle->EnemyMgr->GetBoard().NodeAt(5, 0) == nullptr ? "spent" : "still there");
       },
       "spent"},
      {"fuel with one use left is spent by the copy",
       [&] {
         SoldierAi* holder = Place(6, 0);
         // A change of 0 with 2 uses: the fire stays as it is and just the count of uses moves.
         const std::string row = "0,2,{0}";
         auto fuel = Make<InterFireChange>(row, holder);
         fuel->InterStart(nullptr);
         Reloaded(*fuel, row, holder)->InterStart(nullptr);
         return std::string(battle->EnemyMgr->GetBoard().NodeAt(6, 0) == nullptr ? "spent" : "still there");
       },
       "spent"},
  };
  for (const StateCase& c : cases) {
    EXPECT_EQ(c.run(), c.want) << c.name;
  }
}

}  // namespace
