/*
 * Checks how a weapon's numbers come about and what they do to a player: level gains, rolled
 * stats, weighted entries, smelting and equipping. Tests whose result depends on the draws call
 * SeedDraws first, some over a run of seeds to gather the possible outcomes, one replaying a seed
 * to compare two sequences. The rules without chance run through tables of cases, whose names are
 * printed on failure. Small builders supply the player, the weapon to smelt and the entries, and
 * leave the fields they do not set at their defaults.
 */
#include "game/battle/rules/weapon_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "game/battle/board_fixture.h"

using namespace torchfall;

namespace {

// The smelting and equipping tests count their expected totals from these fixed stats, so a change
// to 10, 5 or 2 shifts their numbers.
EnemyData Player(std::int32_t hp, std::int32_t hpMax) {
  EnemyData d;
  d.Atk = 10;
  d.Def = 5;
  d.Mag = 2;
  d.Hp = hp;
  d.HpMax = hpMax;
  return d;
}

WeaponData Smeltable(WeaponQuality quality, std::int32_t level, std::int32_t eatAtk, std::int32_t eatDef,
                     std::int32_t eatHp, std::int32_t eatMag) {
  WeaponData w;
  w.Quality = quality;
  w.LevelLv = level;
  w.EatAtk = eatAtk;
  w.EatDef = eatDef;
  w.EatHp = eatHp;
  w.EatMag = eatMag;
  return w;
}

// The weight goes into EntryRange, which PickEntryIndex takes as the entry's share of the draw.
// The stat ranges keep their defaults unless a test sets them.
EntryData Entry(const char* name, float weight) {
  EntryData e;
  e.EntryName = name;
  e.EntryRange = weight;
  return e;
}

}  // namespace

TEST(WeaponLevelCompute, EachStatGainsTheLevelTimesOneRoll) {
  torchfall::WeaponData row;
  row.Atk = 10;
  row.Def = 1;
  row.Hp = 3;
  row.Mag = 0;
  row.LevelAtkRange = {3, 3};
  // The upper bound is left out of a roll: {1, 4} gives 1, 2 or 3, and {2, 3} below can only give
  // 2.
  row.LevelDefRange = {1, 4};
  row.LevelHpRange = {2, 3};
  row.LevelMagRange = {0, 0};
  // A decoy: if the row's own level were used, the attack would be 10 + 7 x 3 = 31 and not 16.
  row.LevelLv = 7;
  std::set<std::int32_t> defGains;
  // All three defence rolls have to turn up at least once within these seeds, because the whole
  // set is compared afterwards.
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SeedDraws(seed);
    const WeaponState weapon = SpawnedWeaponState(row, 2);
    EXPECT_EQ(weapon.m_Data.LevelLv, 2) << "the level power replaces the row's level";
    EXPECT_EQ(weapon.m_Data.Atk, 16) << "equal bounds roll the lower one: 10 + 2 x 3";
    EXPECT_EQ(weapon.m_Data.Hp, 7);
    EXPECT_EQ(weapon.m_Data.Mag, 0);
    defGains.insert(weapon.m_Data.Def - 1);
  }
  EXPECT_EQ(defGains, (std::set<std::int32_t>{2, 4, 6})) << "one roll of 1 to 3, times 2";
  EXPECT_EQ(torchfall::SpawnedWeaponState(row, 0).m_Data.Def, 1) << "level power 0 adds nothing";
}

TEST(WeaponLevelCompute, RollsAtkDefHpMagInThatOrder) {
  torchfall::WeaponData row;
  // The four ranges share no value, so a stat that was rolled from the wrong range is noticed.
  row.LevelAtkRange = {0, 1000};
  row.LevelDefRange = {1000, 2000};
  row.LevelHpRange = {2000, 3000};
  row.LevelMagRange = {3000, 4000};
  SeedDraws(77);
  // Level power 1 leaves each roll unmultiplied, so the stats can be compared with the bare draws.
  const WeaponState weapon = SpawnedWeaponState(row, 1);
  // The same seed starts the same sequence again, so the four draws below must stay in the order
  // in which the rule makes them.
  SeedDraws(77);
  EXPECT_EQ(weapon.m_Data.Atk, engine::Random::Range(0, 1000));
  EXPECT_EQ(weapon.m_Data.Def, engine::Random::Range(1000, 2000));
  EXPECT_EQ(weapon.m_Data.Hp, engine::Random::Range(2000, 3000));
  EXPECT_EQ(weapon.m_Data.Mag, engine::Random::Range(3000, 4000));
}

TEST(RollStat, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    const char* name;
    std::int32_t roll;
    float factor;
    std::int32_t stat;
  };
  // 1.5 and 0.5 are exact in a float, so the halves here are true ties. Rounding them away from
  // zero would give 5 for 4.5, 3 for 2.5 and -3 for -2.5.
  const std::vector<Case> cases = {
      {"3 x 1.5 = 4.5 becomes 4", 3, 1.5f, 4},
      {"4 x 1.5 = 6", 4, 1.5f, 6},
      {"5 x 1.5 = 7.5 becomes 8", 5, 1.5f, 8},
      {"5 x 0.5 = 2.5 becomes 2", 5, 0.5f, 2},
      {"-5 x 0.5 = -2.5 becomes -2", -5, 0.5f, -2},
      {"7 x 1.3 = 9.1 becomes 9", 7, 1.3f, 9},
      {"a product past int32 stops at its bound", INT_MAX, 4.0f, INT_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(torchfall::RollStat(c.roll, c.factor), c.stat) << c.name;
  }
}

TEST(RandomWeaponData, ReplacesTheStatsWithRollsTimesTheFactor) {
  torchfall::WeaponState weapon;
  weapon.m_Data.Atk = 99;
  weapon.m_Data.AtkRange = {3, 6};
  weapon.m_Data.DefRange = {2, 2};
  std::set<std::int32_t> attacks;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SeedDraws(seed);
    // The same weapon is rolled again on each pass, so stats that added up instead of being
    // replaced would leave the expected values.
    torchfall::RandomWeaponData(weapon, 1.5f);
    attacks.insert(weapon.m_Data.Atk);
    EXPECT_EQ(weapon.m_Data.Def, 3);
    EXPECT_EQ(weapon.m_Data.Hp, 0);
    EXPECT_FLOAT_EQ(weapon.m_Data.RandomAttributeValue, 1.5f);
  }
  // The rolls 3, 4 and 5 become 4.5, 6 and 7.5, which round to 4, 6 and 8.
  EXPECT_EQ(attacks, (std::set<std::int32_t>{4, 6, 8}));
}

TEST(PickEntryIndex, TheFirstEntryThatUsesUpTheDraw) {
  // Weights use up the draw in list order: a draw of 1.001 has 0.001 left after the first entry
  // and so falls to the second.
  const std::vector<torchfall::EntryData> weights = {Entry("a", 1), Entry("b", 3)};
  const std::vector<torchfall::EntryData> zeros = {Entry("a", 0), Entry("b", 0)};
  struct Case {
    const char* name;
    const std::vector<torchfall::EntryData>* list;
    float r;
    // Set unlike the expected index wherever an entry should be found, so that returning the
    // previous choice passes only for the draw past the total.
    std::size_t previous;
    std::optional<std::size_t> chosen;
  };
  const std::vector<Case> cases = {
      {"a draw of 0 takes the first", &weights, 0.0f, 1, 0},
      {"a draw equal to the first weight takes the first", &weights, 1.0f, 1, 0},
      {"just past it takes the second", &weights, 1.001f, 0, 1},
      {"the total takes the last", &weights, 4.0f, 0, 1},
      {"a draw past the total keeps the previous choice", &weights, 4.5f, 0, 0},
      {"weights all 0 still give the first", &zeros, 0.0f, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(torchfall::PickEntryIndex(c.r, *c.list, c.previous), c.chosen) << c.name;
  }
  EXPECT_EQ(torchfall::PickEntryIndex(0.0f, {}, 0), std::nullopt);
}

TEST(RandomEntryData, EachEntryPrefixesTheNameAndRollsWithTheFactor) {
  torchfall::EntryData sharp = Entry("锋利的", 1);
  sharp.AtkRange = {2, 2};
  sharp.HpRange = {3, 4};
  torchfall::EntryData hard = Entry("坚固的", 3);
  hard.DefRange = {5, 5};
  const std::vector<torchfall::EntryData> table = {sharp, hard};
  SeedDraws(9);
  torchfall::WeaponState weapon;
  weapon.m_Data.WeaponName = "长剑";
  // The two picks may give the same entry twice, so the checks below go by each entry's name and
  // not by its position.
  torchfall::RandomEntryData(weapon, table, 2, 1.5f);
  ASSERT_EQ(weapon.l_EntryDatas.size(), 2u);
  EXPECT_EQ(weapon.m_Data.WeaponName,
            weapon.l_EntryDatas[1].EntryName + weapon.l_EntryDatas[0].EntryName + "长剑")
      << "the later entry stands first";
  for (const EntryData& entry : weapon.l_EntryDatas) {
    if (entry.EntryName == "锋利的") {
      EXPECT_EQ(entry.Atk, 3);
      EXPECT_EQ(entry.Hp, 4) << "3 x 1.5 = 4.5 rounds to 4";
    } else {
      EXPECT_EQ(entry.Def, 8) << "5 x 1.5 = 7.5 rounds to 8";
    }
  }
  EXPECT_EQ(table[0].Atk, 0) << "the entry table is never changed";
}

TEST(RandomEntryData, WeightsOneAndThreePickTheSecondThreeTimesInFour) {
  const std::vector<torchfall::EntryData> table = {Entry("a", 1), Entry("b", 3)};
  SeedDraws(31);
  torchfall::WeaponState weapon;
  torchfall::RandomEntryData(weapon, table, 200, 1.0f);
  int seconds = 0;
  for (const EntryData& entry : weapon.l_EntryDatas) {
    seconds += entry.EntryName == "b" ? 1 : 0;
  }
  ASSERT_EQ(weapon.l_EntryDatas.size(), 200u);
  // The expected count is 200 x 3 / 4 = 150 with a standard deviation of about 6, and the fixed
  // seed makes the result repeat.
  EXPECT_GT(seconds, 130);
  EXPECT_LT(seconds, 170);
}

TEST(RandomEntryData, CountsOutsideReasonGiveNoneOrTheCap) {
  const std::vector<torchfall::EntryData> table = {Entry("a", 1)};
  struct Case {
    const char* name;
    const std::vector<torchfall::EntryData>* list;
    std::int32_t count;
    std::size_t entries;
  };
  const std::vector<torchfall::EntryData> none;
  const std::vector<Case> cases = {
      {"a negative count", &table, -3, 0},
      {"an empty entry table", &none, 2, 0},
      {"a count of 2^31 - 1", &table, INT_MAX, static_cast<std::size_t>(torchfall::kMaxWeaponEntries)},
  };
  for (const Case& c : cases) {
    torchfall::WeaponState weapon;
    // No seed is needed, since only the number of entries is checked and not which ones were
    // picked.
    torchfall::RandomEntryData(weapon, *c.list, c.count, 1.0f);
    EXPECT_EQ(weapon.l_EntryDatas.size(), c.entries) << c.name;
  }
}

TEST(EatWeapon, SmeltingGivesTheFactorTimesEachValueAndHeals) {
  struct Case {
    const char* name;
    WeaponData weapon;
    EnemyData player;
    float factor;
    std::int32_t atk, def, hpMax, mag, hp;
  };
  // The factors fit 1 + 0.25 x quality + 0.5 x level, and the heals fit a tenth of the maximum
  // times quality + 1. Quality 4 at level 2 gives 1 + 1 + 1 = 3.0 and heals 50 of 100.
  const std::vector<Case> cases = {
      {"quality 2, level 1: factor 2.0, +6 attack, heals 30 of 100",
       Smeltable(WeaponQuality::稀有, 1, 3, 0, 0, 0), Player(50, 100), 2.0f, 16, 5, 100, 2, 80},
      {"quality 0, level 0, EatHp 5: the heal is a tenth of the new maximum",
       Smeltable(WeaponQuality::普通, 0, 0, 0, 5, 0), Player(50, 100), 1.0f, 10, 5, 105, 2, 60},
      {"the heal stops at the maximum", Smeltable(WeaponQuality::稀有, 1, 0, 0, 0, 0), Player(95, 100), 2.0f,
       10, 5, 100, 2, 100},
      {"values of 0 and below give nothing", Smeltable(WeaponQuality::普通, 0, -3, 0, -1, 0), Player(10, 100),
       1.0f, 10, 5, 100, 2, 20},
      {"fractions are cut towards zero", Smeltable(WeaponQuality::精良, 0, 3, 1, 0, 2), Player(10, 100),
       1.25f, 13, 6, 100, 4, 30},
      {"quality 4, level 2: factor 3.0 and half the maximum", Smeltable(WeaponQuality::传说, 2, 0, 0, 0, 1),
       Player(1, 100), 3.0f, 10, 5, 100, 5, 51},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(torchfall::EatWeaponFactor(c.weapon), c.factor) << c.name;
    torchfall::EnemyData player = c.player;
    // The maximum is raised before the heal. With EatHp 5 it becomes 105, a tenth is 10.5, cut to
    // 10, and the HP goes from 50 to 60.
    torchfall::EatWeapon(c.weapon, player);
    EXPECT_EQ(player.Atk, c.atk) << c.name;
    EXPECT_EQ(player.Def, c.def) << c.name;
    EXPECT_EQ(player.HpMax, c.hpMax) << c.name;
    EXPECT_EQ(player.Mag, c.mag) << c.name;
    EXPECT_EQ(player.Hp, c.hp) << c.name;
  }
}

TEST(EatWeaponIntroduce, PreviewsEveryValueThatIsNotZeroAndTheHealOnTheCurrentMaximum) {
  struct Case {
    const char* name;
    WeaponData weapon;
    std::string text;
  };
  // Values are multiplied by the factor as in the smelt, but a negative one is printed (-2 x 2.0 =
  // -4) where EatWeapon ignores it. The heal stands last.
  const std::vector<Case> cases = {
      {"quality 2, level 1, EatAtk 3", Smeltable(WeaponQuality::稀有, 1, 3, 0, 0, 0),
       "攻击力 + 6\n生命值回复30"},
      {"every value, in order", Smeltable(WeaponQuality::普通, 0, 1, 2, 3, 4),
       "攻击力 + 1\n防御力 + 2\n生命值 + 3\n魔法攻击力 + 4\n生命值回复10"},
      // The preview heals on today's maximum, the smelt on the raised one.
      {"the heal before the raise", Smeltable(WeaponQuality::普通, 0, 0, 0, 10, 0),
       "生命值 + 10\n生命值回复10"},
      {"a negative value is shown too", Smeltable(WeaponQuality::稀有, 1, 0, 0, 0, -2),
       "魔法攻击力 + -4\n生命值回复30"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(torchfall::EatWeaponIntroduce(c.weapon, Player(50, 100)), c.text) << c.name;
  }
}

TEST(WeaponEquip, UnequipRestoresTheStatsExactlyWithEntries) {
  torchfall::WeaponState weapon;
  weapon.m_Data.Atk = 7;
  weapon.m_Data.Def = -2;
  weapon.m_Data.Hp = 30;
  weapon.m_Data.Mag = 1;
  torchfall::EntryData a;
  a.Atk = 3;
  a.Hp = 12;
  torchfall::EntryData b;
  b.Def = 4;
  // 2 + 1 + INT_MAX does not fit an int32, so this tests that unequipping undoes the sum exactly.
  // A sum held at the bound would come back as -1 and not as 2.
  b.Mag = INT_MAX;
  weapon.l_EntryDatas = {a, b};
  const EnemyData before = Player(40, 100);
  torchfall::EnemyData player = before;
  torchfall::WeaponEquip(player, weapon);
  // The weapon and its entries add up: 10 + 7 + 3 for attack, 5 - 2 + 4 for defence and 100 + 30 +
  // 12 for the maximum.
  EXPECT_EQ(player.Atk, 20);
  EXPECT_EQ(player.Def, 7);
  EXPECT_EQ(player.HpMax, 142);
  EXPECT_EQ(player.Hp, 40) << "equipping raises the maximum, not the HP";
  torchfall::WeaponUnEquip(player, weapon);
  EXPECT_EQ(player, before);
}
