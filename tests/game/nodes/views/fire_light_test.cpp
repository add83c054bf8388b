// The fire's light on the battle's own board: the rows below FireLevel lit, the rest dark.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/battle_fixture.h"
#include "game/battle/fire_manager.h"

using namespace torchfall;

namespace {

using FireLight = BattleFixture;

// The cases share one battle and run in order, so each starts from the power the last one left.
// The final case checks that rows which went dark at 0 light up again.
TEST_F(FireLight, LightsTheRowsBelowTheFireLevelAndDarkensTheRest) {
  Level(1, {}, {}, 999);
  BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  FireManager& fire = *battle->FireMgr;
  const std::int32_t rows = battle->MapMgr->MapSizeY;
  struct Case {
    const char* name;
    std::int32_t power;
  };
  const std::vector<Case> cases = {
      {"full: every row lit", 100},
      {"57: five rows", 57},
      {"14: one row", 14},
      {"9: none", 9},
      {"0: none", 0},
      {"back to 73 with fuel", 73},
  };
  for (const Case& c : cases) {
    // FireChange takes a difference, not a target, so the current power is subtracted: going from
    // 100 to 57 passes -43.
    fire.FireChange(c.power - fire.GetFireData().FirePower);
    const std::int32_t level = fire.GetFireData().FireLevel;
    // The level is the power divided by ten, rounded down: 57 gives 5 and lights rows 0 to 4,
    // while 9 gives 0 and lights none.
    ASSERT_EQ(level, c.power / 10) << c.name;
    for (std::int32_t row = 0; row < rows; ++row) {
      for (std::int32_t column : {0, 3, battle->MapMgr->MapSizeX - 1}) {
        const float light = fire.CellLight(column, row);
        if (row < level) {
          EXPECT_NEAR(light, 1, 1e-4) << c.name << ": cell " << column << "," << row << " should be lit";
        } else {
          EXPECT_NEAR(light, 0, 1e-4) << c.name << ": cell " << column << "," << row << " should be dark";
        }
      }
    }
  }
}

}  // namespace
