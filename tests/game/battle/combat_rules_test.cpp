/*
 * Checks one exchange of blows, from the raw numbers to the HP that is left. BattleAtkCumpute
 * turns two parties into two blows, PlayerAtkCompute and SoldierAtkCompute each take one blow off
 * a target that they change in place, and PlayerStartBattle covers the whole exchange with the
 * player striking first. The two sides follow different floors and caps, so a rule that holds for
 * one must not be assumed for the other.
 */
#include "game/battle/rules/combat_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace torchfall;

namespace {

EnemyData Stats(std::int32_t atk, std::int32_t def, std::int32_t mag, std::int32_t hp, std::int32_t hpMax,
                const char* name = "") {
  EnemyData d;
  d.Atk = atk;
  d.Def = def;
  d.Mag = mag;
  d.Hp = hp;
  d.HpMax = hpMax;
  d.EnemyName = name;
  return d;
}

}  // namespace

// The blow on self is max(0, other.Atk - self.Def) + other.Mag with no lower limit; the blow on
// other is built the same way and then raised to at least 1. {12, 2, 1} against {9, 4, 3} gives 9
// - 2 + 3 = 10 and 12 - 4 + 1 = 9. In the last row INT_MAX - (-1) wraps to a negative number, so
// the physical part is 0 and the floor gives 1.
TEST(BattleAtkCumpute, TheCombatNumbers) {
  struct Case {
    const char* name;
    BattleParty self;
    BattleParty other;
    std::int32_t selfTakes;
    std::int32_t otherTakes;
  };
  const std::vector<Case> cases = {
      {"a defence above the attack takes no physical damage", {0, 10, 0, ""}, {5, 0, 0, ""}, 0, 1},
      {"the other party takes at least 1", {3, 0, 0, ""}, {0, 8, 0, ""}, 0, 1},
      {"player Atk 5 against Def 9 deals 1", {5, 0, 0, ""}, {0, 9, 0, ""}, 0, 1},
      {"Atk 3 and magic 2 against Def 10 deal 2", {0, 10, 0, ""}, {3, 0, 2, ""}, 2, 1},
      {"magic attack ignores defence", {10, 0, 4, ""}, {0, 8, 0, ""}, 0, 6},
      {"attack minus defence plus magic", {12, 2, 1, ""}, {9, 4, 3, ""}, 10, 9},
      {"attack equal to defence deals nothing physical", {6, 6, 0, ""}, {6, 6, 0, ""}, 0, 1},
      {"only the second blow has the floor of 1", {0, 0, 0, ""}, {0, 0, 0, ""}, 0, 1},
      {"a negative magic attack can make the first blow negative", {0, 0, -5, ""}, {2, 0, -3, ""}, -1, 1},
      {"numbers at the int32 edge wrap instead of overflowing", {INT_MAX, 0, 0, ""}, {0, -1, 0, ""}, 0, 1},
  };
  for (const Case& c : cases) {
    const BattleBlows blows = BattleAtkCumpute(c.self, c.other);
    EXPECT_EQ(blows.selfHp.Atk, c.selfTakes) << c.name;
    EXPECT_EQ(blows.otherHp.Atk, c.otherTakes) << c.name;
    EXPECT_FALSE(blows.selfHp.ISDeath || blows.otherHp.ISDeath) << c.name;
  }
}

TEST(BattleAtkCumpute, EachBlowCarriesTheStrikersNameAndTheLogShowsMagicThenPhysical) {
  const BattleBlows blows = BattleAtkCumpute({7, 2, 0, "勇者"}, {9, 3, 4, "史莱姆"});
  EXPECT_EQ(blows.selfHp.AtkName, "史莱姆");
  EXPECT_EQ(blows.otherHp.AtkName, "勇者");
  // The line describes the blow on self: magic 4, then 9 - 2 = 7 physical. The blow on other would
  // give 0 and 4.
  EXPECT_EQ(blows.LogLine, "4 | 7");
}

// A player's blow is raised to at least 0 and the HP is held at HpMax, so 17 of 10 ends at 10. An
// enemy has neither limit: 6 of 6 with a blow of -2 ends at 8.
TEST(AtkCompute, HowEachSideTakesABlow) {
  struct Case {
    const char* name;
    bool player;
    EnemyData target;
    std::int32_t blow;
    std::int32_t hpAfter;
    bool dead;
    std::int32_t appliedBlow;
  };
  const std::vector<Case> cases = {
      {"a player at 4 taking 4 dies", true, Stats(0, 0, 0, 4, 10), 4, 0, true, 4},
      {"a negative blow never heals the player", true, Stats(0, 0, 0, 5, 10), -3, 5, false, 0},
      {"a blow on a player above the maximum leaves the maximum at most", true, Stats(0, 0, 0, 17, 10), 0, 10,
       false, 0},
      {"the player's HP may go below 0", true, Stats(0, 0, 0, 3, 10), 8, -5, true, 8},
      {"a blow of exactly the remaining HP kills an enemy", false, Stats(0, 0, 0, 6, 6), 6, 0, true, 6},
      {"a negative blow heals an enemy, even past its maximum", false, Stats(0, 0, 0, 6, 6), -2, 8, false,
       -2},
      {"an enemy with HP left survives", false, Stats(0, 0, 0, 6, 6), 5, 1, false, 5},
  };
  for (const Case& c : cases) {
    torchfall::EnemyData target = c.target;
    const AtkAttributeData result = c.player ? PlayerAtkCompute(target, AtkAttributeData(c.blow, "x"))
                                             : SoldierAtkCompute(target, AtkAttributeData(c.blow, "x"));
    EXPECT_EQ(target.Hp, c.hpAfter) << c.name;
    EXPECT_EQ(result.ISDeath, c.dead) << c.name;
    EXPECT_EQ(result.Atk, c.appliedBlow) << c.name;
    // HitAtk is filled in by a deadly blow and stays 0 when the target survives.
    EXPECT_EQ(result.HitAtk, c.dead ? c.appliedBlow : 0) << c.name;
    EXPECT_EQ(result.AtkName, "x") << c.name;
  }
}

// The blow of 10 takes exactly the enemy's 10 HP, so its Atk of 5 never reaches the player.
TEST(PlayerStartBattle, AKillingBlowGetsNoAnswer) {
  torchfall::EnemyData player = Stats(10, 0, 0, 20, 20, "勇者");
  torchfall::EnemyData enemy = Stats(5, 0, 0, 10, 10, "史莱姆");
  const Exchange exchange = PlayerStartBattle(player, enemy);
  EXPECT_TRUE(exchange.ToEnemy.ISDeath);
  EXPECT_EQ(exchange.ToPlayer, std::nullopt);
  EXPECT_EQ(player.Hp, 20);
}

TEST(PlayerStartBattle, ASurvivorStrikesBack) {
  torchfall::EnemyData player = Stats(4, 1, 0, 20, 20);
  torchfall::EnemyData enemy = Stats(5, 2, 1, 10, 10);
  const Exchange exchange = PlayerStartBattle(player, enemy);
  // 4 - 2 = 2 comes off the enemy's 10 HP, and the answer is 5 - 1 + 1 = 5.
  EXPECT_EQ(enemy.Hp, 8);
  ASSERT_TRUE(exchange.ToPlayer);
  EXPECT_EQ(exchange.ToPlayer->Atk, 5);
  EXPECT_EQ(player.Hp, 15);
}
