/*
 * Follows a weapon drop through its stages: whether anything drops, at which quality, which weapon
 * row, with which rolled attributes, and on which cell. RollDrop joins the first two stages, and
 * the pure comparisons behind them, DropChancePasses and WalkDropQuality, are tested with fixed
 * draws so that their borders are exact. BuildWeaponDropLists must run before PickDropWeapon,
 * which draws from the lists it made. Tests that draw at random call SeedDraws first and so repeat
 * exactly; a change in the number or order of draws can change their results.
 */
#include "game/battle/rules/drop_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>
#include <vector>

#include "game/battle/board_fixture.h"
#include "game/battle/rules/map_rules.h"

using namespace torchfall;

namespace {

// Quality starts equal to BaseQuality, so the RollDroppedWeapon test can see it replaced: a row
// made as 普通 ends as 稀有.
WeaponData WeaponRow(std::int32_t id, WeaponQuality baseQuality) {
  WeaponData row;
  row.WeaponId = id;
  row.BaseQuality = baseQuality;
  row.Quality = baseQuality;
  return row;
}

WeaponDataContainer Weapons(std::vector<WeaponData> rows) {
  WeaponDataContainer table;
  for (WeaponData& row : rows) {
    // The key is copied out before the row is moved, so the call does not depend on the order in
    // which its arguments are evaluated.
    const std::int32_t key = row.WeaponId;
    table.dataDic.Add(key, std::move(row));
  }
  return table;
}

}  // namespace

// The comparison is strict, so chance 0 fails even on a draw of 0, while chance 1 passes for every
// draw below 1 and fails on exactly 1.
TEST(DropChancePasses, TheDrawMustBeBelowTheChance) {
  struct Case {
    const char* name;
    float r;
    float chance;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"chance 0 with a draw of 0", 0.0f, 0.0f, false},
      {"chance 0 with a draw of 1", 1.0f, 0.0f, false},
      {"chance 1 with a draw of 0", 0.0f, 1.0f, true},
      {"chance 1 just below the top", 0.9999999f, 1.0f, true},
      {"chance 1 with a draw of exactly 1", 1.0f, 1.0f, false},
      {"a draw equal to the chance", 0.5f, 0.5f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(torchfall::DropChancePasses(c.r, c.chance), c.passes) << c.name;
  }
}

TEST(RollDrop, ChanceZeroNeverDropsAndChanceOneAlwaysRollsAQuality) {
  const std::vector<float> allCommon = {1, 0, 0, 0, 0};
  SeedDraws(12);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_FALSE(torchfall::RollDrop(0.0f, allCommon).ChancePassed);
  }
  for (int i = 0; i < 1000; ++i) {
    const DropRoll roll = RollDrop(1.0f, allCommon);
    EXPECT_TRUE(roll.ChancePassed);
    EXPECT_EQ(roll.Quality, WeaponQuality::普通);
  }
}

// The walk adds up the first five weights and stops where the draw is at most the sum. With {0.5,
// 0.5, 0, 0, 0} a draw of 0.75 passes over 0.5 and stops at 1.0, the second quality. Weights that
// sum to less than the draw give no quality, which is a valid result and not an error.
TEST(WalkDropQuality, TheFirstQualityWhoseRunningSumReachesTheDraw) {
  struct Case {
    const char* name;
    std::vector<float> qualities;
    float s;
    std::optional<torchfall::WeaponQuality> quality;
  };
  const std::vector<Case> cases = {
      {"half and half, low draw", {0.5f, 0.5f, 0, 0, 0}, 0.25f, WeaponQuality::普通},
      {"half and half, the draw on the border", {0.5f, 0.5f, 0, 0, 0}, 0.5f, WeaponQuality::普通},
      {"half and half, high draw", {0.5f, 0.5f, 0, 0, 0}, 0.75f, WeaponQuality::精良},
      {"half and half, a draw of 1", {0.5f, 0.5f, 0, 0, 0}, 1.0f, WeaponQuality::精良},
      {"a fifth only: a higher draw yields nothing", {0.2f, 0, 0, 0, 0}, 0.5f, std::nullopt},
      {"a fifth only: a draw inside it", {0.2f, 0, 0, 0, 0}, 0.2f, WeaponQuality::普通},
      {"only legendary", {0, 0, 0, 0, 1}, 0.3f, WeaponQuality::传说},
      // The walk compares with "at most", so a draw of exactly 0 stops at the first quality.
      {"a draw of 0 takes quality 0 even at weight 0", {0, 1, 0, 0, 0}, 0.0f, WeaponQuality::普通},
      {"a short list ends the walk early", {0.5f}, 0.7f, std::nullopt},
      {"a sixth value is never read", {0, 0, 0, 0, 0, 1}, 0.5f, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(torchfall::WalkDropQuality(c.s, c.qualities), c.quality) << c.name;
  }
}

// ChancePassed and Quality are separate results: the chance can pass and still yield nothing when
// the weights sum to less than 1. Here 5000 x 0.2 = 1000 drops are expected, and the bounds leave
// 100 on either side.
TEST(RollDrop, AFifthOfQualityZeroDropsOnceInFiveAfterThePassedChance) {
  SeedDraws(4);
  int dropped = 0;
  for (int i = 0; i < 5000; ++i) {
    const DropRoll roll = RollDrop(1.0f, {0.2f, 0, 0, 0, 0});
    ASSERT_TRUE(roll.ChancePassed);
    dropped += roll.Quality ? 1 : 0;
  }
  EXPECT_GT(dropped, 900);
  EXPECT_LT(dropped, 1100);
}

TEST(BuildWeaponDropLists, ARowDropsAtItsBaseQualityAndAbove) {
  const WeaponDropLists lists =
      BuildWeaponDropLists(Weapons({WeaponRow(1, WeaponQuality::普通), WeaponRow(2, WeaponQuality::史诗),
                                    WeaponRow(3, WeaponQuality::传说), WeaponRow(4, WeaponQuality::精良)}));
  // List q holds the ids whose base quality is q or lower, in table order: id 4 (精良) joins from
  // list 1 on, id 2 (史诗) from list 3 on. The first element spells out its type because a bare {1}
  // would be taken as the braces of the array's inner storage.
  const std::array<std::vector<std::int32_t>, 5> expected = {
      std::vector<std::int32_t>{1}, {1, 4}, {1, 4}, {1, 2, 4}, {1, 2, 3, 4}};
  EXPECT_EQ(lists.m_WeaponDataDic, expected);
}

TEST(PickDropWeapon, BaseQuality3NeverDropsAtQuality0To2) {
  const WeaponDropLists lists =
      BuildWeaponDropLists(Weapons({WeaponRow(1, WeaponQuality::普通), WeaponRow(2, WeaponQuality::史诗)}));
  for (const WeaponQuality low : {WeaponQuality::普通, WeaponQuality::精良, WeaponQuality::稀有}) {
    SeedDraws(8);
    for (int i = 0; i < 200; ++i) {
      EXPECT_EQ(torchfall::PickDropWeapon(lists, low), 1) << "quality " << static_cast<int>(low);
    }
  }
  std::set<std::int32_t> epic;
  SeedDraws(8);
  for (int i = 0; i < 50; ++i) {
    // The dereference needs a non-empty list, which holds here because both rows are allowed at
    // 史诗.
    epic.insert(*torchfall::PickDropWeapon(lists, WeaponQuality::史诗));
  }
  EXPECT_EQ(epic, (std::set<std::int32_t>{1, 2}));
}

TEST(PickDropWeapon, NothingDropsAtAQualityWithoutRowsOrOutsideTheFive) {
  const WeaponDropLists lists = BuildWeaponDropLists(Weapons({WeaponRow(1, WeaponQuality::史诗)}));
  EXPECT_EQ(torchfall::PickDropWeapon(lists, WeaponQuality::普通), std::nullopt);
  // 5 and -1 lie just outside the five lists, so the quality must be checked before it is used as
  // an index.
  EXPECT_EQ(torchfall::PickDropWeapon(lists, static_cast<WeaponQuality>(5)), std::nullopt);
  EXPECT_EQ(torchfall::PickDropWeapon(lists, static_cast<WeaponQuality>(-1)), std::nullopt);
}

TEST(RollDroppedWeapon, TheQualityRowGivesTheFactorAndTheEntryCount) {
  torchfall::WeaponData row = WeaponRow(1, WeaponQuality::普通);
  row.WeaponName = "剑";
  row.AtkRange = {3, 6};
  torchfall::QualityData quality;
  quality.QualityId = WeaponQuality::稀有;
  quality.RangeAttribute = {1.5f, 1.5f};
  quality.EntryCount = 2;
  torchfall::EntryData entry;
  entry.EntryName = "锋利的";
  entry.EntryRange = 1;
  std::set<std::int32_t> attacks;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SeedDraws(seed);
    torchfall::WeaponState weapon = SpawnedWeaponState(row, 0);
    const float factor = torchfall::RollDroppedWeapon(weapon, WeaponQuality::稀有, quality, {entry});
    EXPECT_FLOAT_EQ(factor, 1.5f);
    EXPECT_EQ(weapon.m_Data.Quality, WeaponQuality::稀有) << "whatever the row says";
    EXPECT_EQ(weapon.l_EntryDatas.size(), 2u);
    // The single entry is drawn twice, so entries may repeat, and each one puts its name in front
    // of the weapon's.
    EXPECT_EQ(weapon.m_Data.WeaponName, "锋利的锋利的剑");
    attacks.insert(weapon.m_Data.Atk);
  }
  // These are the draws 3, 4 and 5 times 1.5: 4.5 goes to 4, 6 stays, 7.5 goes to 8. Halves
  // therefore round to the even number, and the upper end of AtkRange is not drawn, since 6 would
  // give 9.
  EXPECT_EQ(attacks, (std::set<std::int32_t>{4, 6, 8}));

  quality.RangeAttribute = {0.5f, 2.0f};
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SeedDraws(seed);
    torchfall::WeaponState weapon = SpawnedWeaponState(row, 0);
    // EntryCount is still 2 here, but an empty entry list must be accepted too.
    const float factor = torchfall::RollDroppedWeapon(weapon, WeaponQuality::稀有, quality, {});
    EXPECT_GE(factor, 0.5f);
    EXPECT_LE(factor, 2.0f);
    EXPECT_FLOAT_EQ(weapon.m_Data.RandomAttributeValue, factor);
  }
}

// Each cell of the source's shape, shifted by its anchor, is tried as the anchor of the weapon's
// shape, and one that fits is drawn. Wide at (2,0) offers (2,0) and (3,0); a wide weapon at (3,0)
// would need (4,0), where b stands.
TEST(PickDropLanding, TheWeaponLandsInOneOfTheCellsTheSourceCovered) {
  // The source covered (2,0) and (3,0) and has left the board.
  const BoardText board = Fixture(R"(
    . . . . .
    a . . . b
  )");
  const std::vector<torchfall::IntTwo> wide = {{0, 0}, {1, 0}};
  std::set<std::int32_t> columns;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SeedDraws(seed);
    const auto cell = torchfall::PickDropLanding(board.Board, wide, {2, 0}, {{0, 0}});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Y, 0);
    columns.insert(cell->X);
  }
  EXPECT_EQ(columns, (std::set<std::int32_t>{2, 3}));

  // A wide weapon fits only on the source's left cell: the right one would cover b.
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    SeedDraws(seed);
    EXPECT_EQ(torchfall::PickDropLanding(board.Board, wide, {2, 0}, wide), torchfall::IntTwo(2, 0))
        << "seed " << seed;
  }
  // A shape that fits on none of the cells lands nowhere.
  EXPECT_EQ(torchfall::PickDropLanding(board.Board, {{0, 0}}, {3, 0}, wide), std::nullopt);
}
