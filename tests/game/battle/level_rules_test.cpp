/*
 * Checks how a battle walks through the level table, how the spawn list of a level is filled and
 * drawn from, and how an enemy's values grow with the level power. LevelNext moves LevelCount and
 * LevelPowerValue of the battle on and returns a plan; PickLevelSpawn then takes enemies out of a
 * spawn list until nothing is left. The tables are built in memory from rows. Draws come from the
 * global generator, so a test whose result hangs on them seeds it first.
 */
#include "game/battle/rules/level_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/board_fixture.h"

using namespace torchfall;

namespace {

LevelDataContainer Levels(std::vector<LevelData> rows) {
  LevelDataContainer table;
  for (LevelData& row : rows) {
    // Read before the row is moved, so the key does not depend on the order in which the arguments
    // of Add are evaluated.
    const std::int32_t key = row.LevelId;
    table.dataDic.Add(key, std::move(row));
  }
  return table;
}

// The ids and counts are matched by position and may differ in length, which one spawn case uses
// for an id without a count.
LevelData Row(std::int32_t id, std::vector<std::int32_t> ids, std::vector<std::int32_t> counts,
              std::int32_t boss) {
  LevelData row;
  row.LevelId = id;
  row.InsEnemyID = std::move(ids);
  row.InsEnemyCount = std::move(counts);
  row.InsBossID = boss;
  return row;
}

// Every pick of a level in order, until its list is empty.
std::vector<std::int32_t> AllPicks(std::vector<torchfall::LevelInsData> spawns) {
  // The list came in by value, so a caller can draw the same plan again with another seed while
  // its own entries stay as they were.
  std::vector<std::int32_t> picks;
  while (const auto pick = torchfall::PickLevelSpawn(spawns)) {
    picks.push_back(pick->m_EnemyID);
  }
  return picks;
}

}  // namespace

TEST(LevelNext, AfterTheLastRowTheTableStartsAgainOneLevelPowerHarder) {
  const LevelDataContainer table = Levels({Row(1, {7}, {1}, 50), Row(2, {8}, {1}, 51), Row(3, {9}, {1}, 52)});
  struct Step {
    std::int32_t levelCount;
    std::int32_t levelPower;
    std::int32_t boss;
  };
  const std::vector<Step> steps = {{1, 0, 50}, {2, 0, 51}, {3, 0, 52}, {1, 1, 50},
                                   {2, 1, 51}, {3, 1, 52}, {1, 2, 50}};
  // One battle is kept over all steps, because each call goes on from the state the last one left.
  // With three rows, call 4 returns to row 1 and raises the power to 1, and call 7 raises it to 2.
  torchfall::BattleData battle;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const LevelPlan plan = LevelNext(battle, table);
    EXPECT_EQ(battle.LevelCount, steps[i].levelCount) << "LevelNext number " << i + 1;
    EXPECT_EQ(battle.LevelPowerValue, steps[i].levelPower) << "LevelNext number " << i + 1;
    EXPECT_EQ(plan.InsBossID, steps[i].boss) << "LevelNext number " << i + 1;
    EXPECT_EQ(plan.Error, "") << "LevelNext number " << i + 1;
  }
}

TEST(RunLevelNumber, LevelsAreNumberedOnOverTheWrapOfTheTable) {
  struct Case {
    const char* name;
    std::int32_t levelCount;
    std::int32_t levelPower;
    std::size_t rows;
    std::int32_t number;
    std::int32_t completed;
  };
  const std::int32_t most = std::numeric_limits<std::int32_t>::max();
  // The number is level power x rows + LevelCount: row 2 on the third pass is 2 x 3 + 2 = 8.
  // Completed is one less, but not below 0. In the last case the product is far beyond an int, so
  // the result has to stop at the maximum instead of wrapping round.
  const std::vector<Case> cases = {
      {"before the first level", 0, 0, 3, 0, 0},
      {"a run that ends at once has completed none", 1, 0, 3, 1, 0},
      {"the last row of the first pass", 3, 0, 3, 3, 2},
      {"row 1 again is the fourth level", 1, 1, 3, 4, 3},
      {"the third pass", 2, 2, 3, 8, 7},
      {"a table of one row", 1, 5, 1, 6, 5},
      {"a run beyond counting stops at the largest int", 7, most, 7, most, most - 1},
  };
  for (const Case& c : cases) {
    torchfall::BattleData battle;
    battle.LevelCount = c.levelCount;
    battle.LevelPowerValue = c.levelPower;
    EXPECT_EQ(RunLevelNumber(battle, c.rows), c.number) << c.name;
    EXPECT_EQ(LevelsCompleted(battle, c.rows), c.completed) << c.name;
    // The banner shows the running number and not the table row, so it keeps rising after the
    // table starts again.
    EXPECT_EQ(LevelBanner(battle, c.rows), "第 " + std::to_string(c.number) + " 关") << c.name;
  }
}

TEST(RunLevelNumber, FollowsLevelNextThroughTheWrap) {
  const LevelDataContainer table = Levels({Row(1, {}, {}, 50), Row(2, {}, {}, 51), Row(3, {}, {}, 52)});
  torchfall::BattleData battle;
  // Ten calls over three rows pass the wrap three times, at calls 4, 7 and 10, and the number must
  // still rise by exactly one each time.
  for (std::int32_t level = 1; level <= 10; ++level) {
    (void)LevelNext(battle, table);
    EXPECT_EQ(RunLevelNumber(battle, table.dataDic.Count()), level);
  }
}

TEST(LevelNext, TheSpawnListOfARow) {
  struct Case {
    const char* name;
    LevelData row;
    std::vector<std::int32_t> picked;  // sorted
  };
  const std::vector<Case> cases = {
      {"two of 7 and one of 9", Row(1, {7, 9}, {2, 1}, 50), {7, 7, 9}},
      {"a count of 0 still spawns one", Row(1, {7}, {0}, 50), {7}},
      {"a negative count still spawns one", Row(1, {7}, {-4}, 50), {7}},
      {"an id without a count spawns one", Row(1, {7, 9}, {3}, 50), {7, 7, 7, 9}},
      {"no enemies, only the boss", Row(1, {}, {}, 50), {}},
  };
  for (const Case& c : cases) {
    torchfall::BattleData battle;
    const LevelPlan plan = LevelNext(battle, Levels({c.row}));
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
      SeedDraws(seed);
      std::vector<std::int32_t> picks = AllPicks(plan.m_LevelInsDatas);
      // The seed decides only the order of the picks. Sorted, they must be the same for each seed.
      std::sort(picks.begin(), picks.end());
      EXPECT_EQ(picks, c.picked) << c.name << ", seed " << seed;
    }
  }
}

TEST(LevelNext, TheSpawnOrderIsRandom) {
  torchfall::BattleData battle;
  const LevelPlan plan = LevelNext(battle, Levels({Row(1, {7, 9}, {2, 1}, 50)}));
  std::set<std::vector<std::int32_t>> orders;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SeedDraws(seed);
    orders.insert(AllPicks(plan.m_LevelInsDatas));
  }
  // Two 7s and one 9 have just three different orders. Thirty seeds must bring up all of them and
  // nothing else.
  EXPECT_EQ(orders, (std::set<std::vector<std::int32_t>>{{7, 7, 9}, {7, 9, 7}, {9, 7, 7}}));
}

TEST(LevelNext, EveryEntryHasTheSameChanceWhateverItsCount) {
  // A pick by remaining count would take the 9 about once in a hundred.
  SeedDraws(2024);
  int nines = 0;
  for (int i = 0; i < 2000; ++i) {
    std::vector<torchfall::LevelInsData> spawns = {{7, 99}, {9, 1}};
    nines += torchfall::PickLevelSpawn(spawns)->m_EnemyID == 9 ? 1 : 0;
  }
  // Two entries with equal chances give about 1000 nines in 2000 draws. The standard deviation is
  // about 22, so 150 either way leaves ample room, and the fixed seed repeats the same draws in
  // each run.
  EXPECT_GT(nines, 850);
  EXPECT_LT(nines, 1150);
}

TEST(LevelNext, AMissingRowIsAnErrorThatNamesIt) {
  const LevelDataContainer table = Levels({Row(1, {7}, {1}, 50), Row(3, {9}, {1}, 52)});
  torchfall::BattleData battle(0, 1, 0, 0, 0, 0);
  // The battle stands on row 1, so the next row is 2. LevelCount still moves on, and the plan
  // carries the error and no spawns instead of jumping to row 3.
  const LevelPlan plan = LevelNext(battle, table);
  EXPECT_EQ(battle.LevelCount, 2);
  EXPECT_EQ(plan.Error, "the level table has no row 2");
  EXPECT_TRUE(plan.m_LevelInsDatas.empty());
}

TEST(PickLevelSpawn, RemembersTheIndexItDrew) {
  SeedDraws(5);
  std::vector<torchfall::LevelInsData> spawns = {{7, 1}, {8, 2}, {9, 1}};
  // The index refers to the list as it was before the draw. PickLevelSpawn may change the list, so
  // the index is looked up in this copy.
  const std::vector<torchfall::LevelInsData> before = spawns;
  const auto pick = torchfall::PickLevelSpawn(spawns);
  ASSERT_TRUE(pick);
  EXPECT_EQ(before[static_cast<std::size_t>(pick->m_RandomID)].m_EnemyID, pick->m_EnemyID);
  std::vector<torchfall::LevelInsData> empty;
  // An empty list answers nullopt, which is what ends the loop in AllPicks.
  EXPECT_EQ(torchfall::PickLevelSpawn(empty), std::nullopt);
}

TEST(SoldierLevelCompute, TheLevelPowerScalesAnEnemy) {
  struct Case {
    const char* name;
    std::int32_t levelPower;
    std::int32_t atk, mag, def, hpMax, hp;
  };
  // Row: Atk 4 (+3 a level), Mag 1 (+0), Def 2 (+1), HpMax 20 (+5), Hp 12.
  const std::vector<Case> cases = {
      {"level power 2: 4 + 3 x 2 = 10, HpMax 30 and full", 2, 10, 1, 4, 30, 30},
      {"level power 0: the row stands and the enemy is at full HP", 0, 4, 1, 2, 20, 20},
      {"level power 5", 5, 19, 1, 7, 45, 45},
  };
  torchfall::EnemyData row;
  row.Atk = 4;
  row.LevelAtkRange = 3;
  row.Mag = 1;
  row.Def = 2;
  row.LevelDefRange = 1;
  row.HpMax = 20;
  row.LevelHpRange = 5;
  // Below HpMax, so an enemy that kept the row's Hp instead of starting full would fail in each
  // case.
  row.Hp = 12;
  // No case uses 9 as its level power, so the check on LevelLv shows that the spawned enemy gets
  // the power passed in and not the row's value.
  row.LevelLv = 9;
  for (const Case& c : cases) {
    const EnemyData enemy = SpawnedEnemyData(row, c.levelPower);
    EXPECT_EQ(enemy.LevelLv, c.levelPower) << c.name;
    EXPECT_EQ(enemy.Atk, c.atk) << c.name;
    EXPECT_EQ(enemy.Mag, c.mag) << c.name;
    EXPECT_EQ(enemy.Def, c.def) << c.name;
    EXPECT_EQ(enemy.HpMax, c.hpMax) << c.name;
    EXPECT_EQ(enemy.Hp, c.hp) << c.name;
  }
  EXPECT_EQ(row.Atk, 4) << "the table row itself never changes";
}
