/*
 * Checks that FireChange adds a change to the fire's power, holds the result between 0 and 100,
 * and derives both the lit rows and the returned light from it.
 */
#include "game/battle/rules/fire_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace torchfall;

TEST(FireChange, ClampsThePowerAndLightsRowsByTenths) {
  struct Case {
    const char* name;
    std::int32_t power;
    std::int32_t change;
    std::int32_t powerAfter;
    std::int32_t levelAfter;
    float light;
  };
  const std::vector<Case> cases = {
      {"fuel past the top stops at 100", 95, 30, 100, 10, 10.0f},
      {"burning past the bottom stops at 0", 3, -5, 0, 0, 0.0f},
      {"57 lights 5 rows and a light of 5.7", 100, -43, 57, 5, 5.7f},
      {"an empty fire stays empty", 0, -1, 0, 0, 0.0f},
      {"a whole tenth", 31, -1, 30, 3, 3.0f},
      {"9 lights no row", 10, -1, 9, 0, 0.9f},
      {"a huge fuel fills the fire", 50, INT_MAX, 100, 10, 10.0f},
      {"a huge drain empties it", 50, INT_MIN, 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    // The level starts at 0 whatever the power, so the expected level must come from FireChange
    // itself: 57 / 10 gives 5 rows, while the light keeps the fraction, 5.7. The INT_MAX row needs
    // a sum that cannot overflow before it is clamped.
    torchfall::FireData fire(c.power, 0);
    const float light = torchfall::FireChange(fire, c.change);
    EXPECT_EQ(fire.FirePower, c.powerAfter) << c.name;
    EXPECT_EQ(fire.FireLevel, c.levelAfter) << c.name;
    EXPECT_FLOAT_EQ(light, c.light) << c.name;
  }
}

TEST(FireChange, TenRoundsWithoutFuelLeaveNinetyAndNineRows) {
  torchfall::FireData fire;
  EXPECT_EQ(fire, torchfall::FireData(100, 10));
  for (int round = 0; round < 10; ++round) {
    torchfall::FireChange(fire, -1);
  }
  EXPECT_EQ(fire, torchfall::FireData(90, 9));
}
