// The interaction scripts on a battle: the merge rules and the recipe merge, the statistics
// the chest and prop scripts count, the equipment bonus and its undoing, the chance spawn, the
// trigger raised by name, and the lines the scripts write into a node's panel.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/battle/battle_fixture.h"
#include "game/nodes/player.h"
#include "game/nodes/weapon_ai.h"
#include "game/triggers/interface_mgr.h"
#include "game/triggers/m_interface_add_ex.h"
#include "game/triggers/script_registry.h"
#include "game/triggers/scripts/inter_add_data.h"
#include "game/triggers/scripts/inter_drag_synthesis.h"
#include "game/triggers/scripts/inter_ins_node.h"
#include "game/triggers/scripts/interaction_support.h"

using namespace torchfall;

namespace {

// A merge identity and nothing else.
class Identity : public OnSynthesis {
 public:
  // The lists are taken by value and moved in, so a case's own rows stay intact for the checks
  // that follow the choice.
  Identity(std::int32_t id, std::vector<std::int32_t> useIds, std::vector<std::int32_t> results = {})
      : id_(id), use_(std::move(useIds)), results_(std::move(results)) {}
  [[nodiscard]] std::int32_t GetNodeAiID() const override { return id_; }
  void SetNodeAiID(std::int32_t value) override { id_ = value; }
  [[nodiscard]] std::vector<std::int32_t> GetSynthesisUseID() const override { return use_; }
  void SetSynthesisUseID(std::vector<std::int32_t> value) override { use_ = std::move(value); }
  [[nodiscard]] std::vector<std::int32_t> GetSynthesisID() const override { return results_; }
  void SetSynthesisID(std::vector<std::int32_t> value) override { results_ = std::move(value); }

 private:
  std::int32_t id_;
  std::vector<std::int32_t> use_;
  std::vector<std::int32_t> results_;
};

// Keeps only the comparison lines, in the order they were logged, so a case checks the order of
// the comparisons as well as their number. A search by rfind from position 0 can match at the very
// start alone; a line that holds the words further on is dropped.
std::vector<std::string> ComparisonLines(const engine::LogCapture& log) {
  std::vector<std::string> lines;
  for (const auto& line : log.Lines()) {
    if (line.text.rfind("对比ID", 0) == 0) {
      lines.push_back(line.text);
    }
  }
  return lines;
}

}  // namespace

// Each case hands ChooseSynthesis two bare identities and two grades, then checks the rule it
// chose and the comparisons it logged. With -1 first in the list, two weapons of one grade below
// 传说 merge by grade; otherwise the use ids are compared with the target's id in order until one
// matches.
TEST(MergeRules, TheWeaponRuleThenTheRecipeRule) {
  using Rule = SynthesisChoice::Rule;
  struct Case {
    const char* name;
    std::vector<std::int32_t> draggedUse;
    // An empty grade stands for a node that is no weapon, here and for the target below.
    std::optional<WeaponQuality> draggedGrade;
    std::int32_t targetId;
    std::optional<WeaponQuality> targetGrade;
    Rule rule;
    std::int32_t index;  // the recipe's, or -1
    // The exact log lines expected. An empty list is a check too: nothing may have been compared.
    std::vector<std::string> compared;
  };
  const std::vector<Case> cases = {
      {"two 精良 weapons merge by grade, comparing nothing",
       {-1},
       WeaponQuality::精良,
       2003,
       WeaponQuality::精良,
       Rule::Weapon,
       -1,
       {}},
      {"two 史诗 weapons still make the highest grade",
       {-1},
       WeaponQuality::史诗,
       2003,
       WeaponQuality::史诗,
       Rule::Weapon,
       -1,
       {}},
      {"two 传说 weapons fall through to the recipes and match none",
       {-1},
       WeaponQuality::传说,
       2003,
       WeaponQuality::传说,
       Rule::None,
       -1,
       {"对比ID-1目标ID2003"}},
      {"weapons of two grades fall through",
       {-1},
       WeaponQuality::精良,
       2003,
       WeaponQuality::稀有,
       Rule::None,
       -1,
       {"对比ID-1目标ID2003"}},
      {"-1 first onto a node that is no weapon falls through",
       {-1},
       WeaponQuality::精良,
       3004,
       std::nullopt,
       Rule::None,
       -1,
       {"对比ID-1目标ID3004"}},
      {"the recipe [7, 9] on id 9 matches at index 1 after two comparisons",
       {7, 9},
       std::nullopt,
       9,
       std::nullopt,
       Rule::Recipe,
       1,
       {"对比ID7目标ID9", "对比ID9目标ID9"}},
      {"the first match wins", {9, 9}, std::nullopt, 9, std::nullopt, Rule::Recipe, 0, {"对比ID9目标ID9"}},
      {"a weapon's recipe after -1 is still read",
       {-1, 9},
       WeaponQuality::精良,
       9,
       WeaponQuality::稀有,
       Rule::Recipe,
       1,
       {"对比ID-1目标ID9", "对比ID9目标ID9"}},
      {"an empty list fails both rules without a comparison",
       {},
       std::nullopt,
       9,
       std::nullopt,
       Rule::None,
       -1,
       {}},
  };
  for (const Case& c : cases) {
    // A capture of its own for each case, opened before the choice, keeps the comparisons of
    // earlier cases out of this one's list.
    engine::LogCapture log;
    const Identity dragged(1, c.draggedUse);
    const Identity target(c.targetId, {});
    const SynthesisChoice choice = ChooseSynthesis(dragged, c.draggedGrade, target, c.targetGrade);
    EXPECT_EQ(choice.rule, c.rule) << c.name;
    // The choice carries the grade the two weapons share, not the grade they make: two 精良 weapons
    // give 精良 here.
    if (c.rule == Rule::Weapon) {
      EXPECT_EQ(choice.quality, *c.draggedGrade) << c.name;
    }
    // The index has a meaning for a recipe alone, so the -1 in the other rows is never compared.
    if (c.rule == Rule::Recipe) {
      EXPECT_EQ(choice.index, c.index) << c.name;
    }
    EXPECT_EQ(ComparisonLines(log), c.compared) << c.name;
  }
}

// Each case wakes a script with a raw parameter string and reads back the text it wrote. The
// fourth parameter is the template, whose full-width commas do not split it: with "1,0.1,2" before
// it, {0} becomes 1, {1} becomes 10% and {2} becomes 2.
TEST(ScriptLines, DecimalsAndPlaceholders) {
  struct Case {
    const char* name;
    const char* script;
    const char* parameters;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"a bonus of every kind", "InterAddData", "1,0.1,2,宝石强度+{0}，爆炸伤害+{1}，爆炸范围+{2}",
       "宝石强度+1，爆炸伤害+10%，爆炸范围+2"},
      {"half a percent keeps its fraction", "InterAddData", "0,0.125,0,爆炸伤害+{1}", "爆炸伤害+12.5%"},
      {"an unknown placeholder gives its bare name", "InterAddData", "3,0,0,{0}{x}{1}", "3x0%"},
      {"the spawn chance and the node's name", "InterInsNode", "0.08,3001,木宝箱,每回合{0}几率生成{1}",
       "每回合8%几率生成木宝箱"},
      {"a certain spawn", "InterInsNode", "1,3001,木宝箱,{0}", "100%"},
  };
  // The installation and the world are set up before the first script and node are made and last
  // for all the cases, so each case adds one more node to the same world.
  const app::GameInstallation game;
  engine::World world;
  for (const Case& c : cases) {
    NodeAi* node = engine::GameObject::Create("Node")->AddComponent<NodeAi>();
    const auto script = ScriptRegistry::Game().Create(c.script);
    // An assertion and not an expectation, because the next line uses the script; a missing one
    // ends the whole test.
    ASSERT_NE(script, nullptr) << c.name;
    script->InterAwake(c.parameters, node);
    // The entry list is needed as an argument only. What is checked is the text found in
    // m_NodeText once OnInsEntry has run.
    std::vector<OnInsClassEntry> lines;
    std::string made;
    // The text is read through the concrete type, hence the casts. A case that names a third kind
    // of script would leave the text empty and fail until a branch is added here.
    if (auto* bonus = dynamic_cast<InterAddData*>(script.get())) {
      bonus->OnInsEntry(lines);
      made = bonus->m_NodeText;
    } else if (auto* spawn = dynamic_cast<InterInsNode*>(script.get())) {
      spawn->OnInsEntry(lines);
      made = spawn->m_NodeText;
    }
    EXPECT_EQ(made, c.line) << c.name;
  }
}

// The second case is the reason for rounding: 0.08f widened to double and multiplied by 100 is
// about 7.9999998, yet the text must be 8. A tiny negative must give 0 without a sign, and 1e9
// must be written out without an exponent.
TEST(ScriptLines, DecimalText) {
  struct Case {
    double value;
    const char* text;
  };
  const std::vector<Case> cases = {
      {8, "8"},
      {static_cast<double>(0.08f) * 100, "8"},
      {12.5, "12.5"},
      {-0.25, "-0.25"},
      {0, "0"},
      {-0.00001, "0"},
      {1e9, "1000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(interaction_support::DecimalText(c.value), c.text) << c.value;
  }
}

namespace {

// Adds a weapon and a soldier node to the battle fixture, with helpers to write weapon rows, spawn
// by id and make a single script.
class InteractionScripts : public BattleFixture {
 protected:
  InteractionScripts() {
    assets.Write("Node/Weapon.json", R"({ "name": "Weapon", "components": [ { "type": "WeaponAi" } ] })");
    assets.Write("Node/Soldier.json", R"({ "name": "Soldier", "components": [ { "type": "SoldierAi" } ] })");
    Enemy(1000);
    Enemy(500);
    // Points row 500 at the Soldier asset written above. The result of Find is used unchecked, so
    // this has to come after Enemy(500).
    enemies.dataDic.Find(500)->NodeName = "Soldier";
  }

  // Writes a weapon row whose path and name lead to the Weapon asset from the constructor. The
  // tests add their rows before they call Start.
  void Weapon(std::int32_t id, std::vector<std::int32_t> useIds, std::vector<std::int32_t> results) {
    WeaponData row;
    row.WeaponId = id;
    row.WeaponName = "武器" + std::to_string(id);
    row.NodeID = 1;
    row.NodeLoadPath = "Node/";
    row.NodeName = "Weapon";
    // The score case depends on this number: a start of 10 must end at 17.
    row.Score = 7;
    row.SynthesisUseID = std::move(useIds);
    row.SynthesisID = std::move(results);
    weapons.dataDic.Add(id, row);
  }

  // Attaches one script row to the node as a dropped weapon's row is.
  static std::shared_ptr<InterScrBase> Script(NodeAi* node, const std::string& name,
                                              const std::string& value) {
    // Nothing is attached by Addinterface here, so the tests run the script's handlers themselves
    // through m_ListAct.
    return m_InterfaceAddEx::GetInterScrBase(name, value, node);
  }

  // The expectation records a failed spawn but does not stop the test, and null is returned.
  // Callers therefore assert on the result before they use it.
  NodeAi* Spawn(BattleMgr& battle, std::int32_t id) const {
    engine::GameObject* made = battle.EnemyMgr->InsEnemyNode(id, 0, true, true, true, false);
    EXPECT_NE(made, nullptr) << id;
    return made != nullptr ? made->GetComponent<NodeAi>() : nullptr;
  }
};

}  // namespace

// The dragged weapon 8 has the use ids [7, 9]. The target's id 9 matches at index 1, and index 1
// of the target's own results [7, 500] is 500. Different values at index 0 make a wrong index
// visible.
TEST_F(InteractionScripts, ARecipeMergeMakesTheTargetsResultAtItsCellAfterOneRound) {
  Level(1, {}, {}, 999);
  Weapon(7, {}, {});
  Weapon(8, {7, 9}, {});
  // The target's results: index 0 would make the weapon 7, index 1 the enemy 500.
  Weapon(9, {}, {7, 500});
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  NodeAi* dragged = Spawn(*battle, 8);
  NodeAi* target = Spawn(*battle, 9);
  ASSERT_NE(dragged, nullptr);
  ASSERT_NE(target, nullptr);
  // The cell and the round count are copied before the merge: the target leaves the board, and the
  // count moves on.
  const IntTwo cell = target->CurrentNodePos;
  const std::int32_t rounds = battle->m_BattleData.RoundCount;
  auto script =
      std::dynamic_pointer_cast<InterDragSynthesis>(Script(dragged, "InterDragSynthesis", "Effect/,None"));
  ASSERT_NE(script, nullptr);
  script->InterStart(nullptr);
  // Set by hand, in place of a drag that would find the target. Both fields must name the same
  // node, the second through its merge interface.
  script->TargetNodeAi = target;
  script->targetSynthesis = dynamic_cast<OnSynthesis*>(target);
  script->OnSynthesis(1);
  // The checks wait until the map has come down too, so the single round they expect covers both
  // calls.
  battle->MapDown(false);

  EXPECT_EQ(battle->m_BattleData.RoundCount, rounds + 1);
  EXPECT_EQ(battle->m_BattleData.SynthesisCount, 1);
  const std::vector<std::int32_t> ids = SpawnedIds(*battle);
  EXPECT_EQ(ids, std::vector<std::int32_t>{500}) << "both merged nodes leave the board, the result stays";
  const BoardNode* made = battle->EnemyMgr->GetBoard().NodeAt(cell.X, cell.Y);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->TableId, 500);
}

// Each case sets a counter, runs the script's first handler once and reads the counter back. The
// prop case also shows that spaces around a number are ignored: " 4 " adds 4.
TEST_F(InteractionScripts, StatisticsCountedByChestsAndProps) {
  struct Case {
    const char* name;
    const char* script;
    const char* parameters;
    std::int32_t start;
    std::int32_t after;
    // A pointer to the member lets one loop set and read three different fields.
    std::int32_t BattleData::*counter;
  };
  // A counter stops short of the 32-bit ends, where a saved run's check draws its line.
  constexpr std::int32_t kTop = kMostCount;
  // In the last two cases the plain sum would leave the 32-bit range: 5 + 2147483647 lies above it
  // and -5 - 2147483648 below it. The counter must stop at kMostCount or its negative and not
  // wrap.
  const std::vector<Case> cases = {
      {"a chest counts its uses", "InterUseBox", "2", 1, 3, &BattleData::BoxOpenCount},
      {"a prop counts its uses", "InterUseProp", " 4 ", 0, 4, &BattleData::UsepropCount},
      {"a weapon's score is added", "InterAddScore", "", 10, 17, &BattleData::Score},
      {"a count of 2^31 - 1 on top holds at the top", "InterUseBox", "2147483647", 5, kTop,
       &BattleData::BoxOpenCount},
      {"a negative count holds at the bottom", "InterUseProp", "-2147483648", -5, -kMostCount,
       &BattleData::UsepropCount},
  };
  Level(1, {}, {}, 999);
  Weapon(7, {}, {});
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  NodeAi* weapon = Spawn(*battle, 7);
  ASSERT_NE(weapon, nullptr);
  for (const Case& c : cases) {
    // All cases share one battle and some share a counter, so the start value is written each
    // time.
    battle->m_BattleData.*c.counter = c.start;
    const auto script = Script(weapon, c.script, c.parameters);
    ASSERT_NE(script, nullptr) << c.name;
    script->m_ListAct.at(0)(nullptr);
    EXPECT_EQ(battle->m_BattleData.*c.counter, c.after) << c.name;
  }
}

// The row "2,0.5,1,{0}" raises the three powers from 1, 0.25 and 2 to 3, 0.75 and 3, and the
// removal takes the same amounts off again.
TEST_F(InteractionScripts, AnEquipBonusAttachedThenDetachedLeavesThePowersAsTheyWere) {
  Level(1, {}, {}, 999);
  Weapon(7, {}, {});
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  NodeAi* ring = Spawn(*battle, 7);
  ASSERT_NE(ring, nullptr);
  // A reference to the player's own record, so the checks below see what the scripts write.
  EnemyData& record = battle->m_Player->l_Soldierbase->m_Data;
  // The powers start above zero so that a removal which merely cleared them would fail.
  record.GemStonePower = 1;
  record.BoomPower = 0.25f;
  record.BoomRangePower = 2;
  const std::vector<std::string> kinds = {"OnEquip"};
  const std::vector<std::string> actions = {"InterAddData"};
  const std::vector<std::string> values = {"2,0.5,1,{0}"};
  m_InterfaceAddEx::Addinterface(ring, kinds, actions, values, false, true);
  EXPECT_EQ(record.GemStonePower, 3);
  EXPECT_FLOAT_EQ(record.BoomPower, 0.75f);
  EXPECT_EQ(record.BoomRangePower, 3);
  // The removal is given the same rows as the attachment, since the amounts to take off come from
  // the values passed here.
  m_InterfaceAddEx::Removeinterface(ring, kinds, actions, values, true, true);
  EXPECT_EQ(record.GemStonePower, 1);
  EXPECT_FLOAT_EQ(record.BoomPower, 0.25f);
  EXPECT_EQ(record.BoomRangePower, 2);
}

// The first parameter is a chance of 1, which takes luck out of the test, and the second is the id
// to spawn.
TEST_F(InteractionScripts, AChanceSpawnTakesTheFirstFreeCellAndNoneOnAFullBoard) {
  Level(1, {}, {}, 999);
  Weapon(7, {}, {});
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  NodeAi* totem = Spawn(*battle, 7);
  ASSERT_NE(totem, nullptr);
  const auto script = Script(totem, "InterInsNode", "1,500,敌人,{0}");
  ASSERT_NE(script, nullptr);
  script->m_ListAct.at(0)(nullptr);
  EXPECT_EQ(SpawnedIds(*battle), (std::vector<std::int32_t>{7, 500})) << "a certain chance always spawns";

  // Held by reference, so the size read after the last run is the current one.
  const BoardState& board = battle->EnemyMgr->GetBoard();
  // Fills the board until a spawn returns null. The number of nodes at that point is what the next
  // run of the script must leave unchanged.
  while (battle->EnemyMgr->InsEnemyNode(500, 0, true, false, true, false) != nullptr) {
  }
  const std::size_t full = board.m_Nodes.size();
  script->m_ListAct.at(0)(nullptr);
  EXPECT_EQ(board.m_Nodes.size(), full) << "no free cell, nothing spawned";
}

// The same script is run twice, first with no handler registered under its name and then with one.
TEST_F(InteractionScripts, ATriggerRaisedByName) {
  Level(1, {}, {}, 999);
  Weapon(7, {}, {});
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  NodeAi* crown = Spawn(*battle, 7);
  ASSERT_NE(crown, nullptr);
  const auto script = Script(crown, "InterStartInterface", "UseGemStone");
  ASSERT_NE(script, nullptr);
  {
    // The capture lives in a block of its own and ends before the second run.
    engine::LogCapture log;
    script->m_ListAct.at(0)(nullptr);
    bool said = false;
    for (const auto& line : log.Lines()) {
      said = said || line.text == "不存在这个类型的事件：UseGemStone";
    }
    EXPECT_TRUE(said) << "a kind nothing registered under is named in the log";
  }
  // Collects the payload of each call. A list of exactly one null proves both that the handler ran
  // once and that it was given nothing.
  std::vector<InterData*> payloads;
  battle->m_InterfaceMgr->AddInterface(
      "UseGemStone", InterAction([&payloads](InterData* data) { payloads.push_back(data); }));
  script->m_ListAct.at(0)(nullptr);
  EXPECT_EQ(payloads, std::vector<InterData*>{nullptr})
      << "every handler of the kind runs once, with no payload";
}
