/*
 * Checks the easing curves by value alone: EaseValue is sampled at the ends, around the middle, at
 * known points and on a grid, with EaseName labelling the failures. The first test holds for every
 * curve, the second pins the formulas, and the third confirms that the curves meant to leave the 0
 * to 1 range do so.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace engine {
namespace {

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHasNoJumps) {
  // Walking the enum by number relies on its values running from 0 to kEaseCount - 1 without gaps;
  // a curve outside that range would go untested.
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(ease)));
    EXPECT_FLOAT_EQ(EaseValue(ease, 0), 0);
    EXPECT_FLOAT_EQ(EaseValue(ease, 1), 1);
    // A slip in a constant shows as a jump at the ends or where an in-out curve changes half.
    EXPECT_NEAR(EaseValue(ease, 1e-6f), 0, 0.01);
    EXPECT_NEAR(EaseValue(ease, 1 - 1e-6f), 1, 0.01);
    EXPECT_NEAR(EaseValue(ease, 0.5f - 1e-6f), EaseValue(ease, 0.5f + 1e-6f), 0.01);
    // Times outside the tween are held at the ends.
    EXPECT_FLOAT_EQ(EaseValue(ease, -0.5f), 0);
    EXPECT_FLOAT_EQ(EaseValue(ease, 1.5f), 1);
    // NaN fails every ordered comparison, so a plain range check can let it through; it has to
    // come out as the start value.
    EXPECT_FLOAT_EQ(EaseValue(ease, std::nanf("")), 0);
  }
}

TEST(Ease, MidValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // For example, InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and InBounce at 0.5 is 1 - 0.765625,
  // the mirror of OutBounce.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 0.29289322f}, {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InExpo, 0.5f, 0.03125f},    {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.5f, 0.13397460f}, {Ease::OutCirc, 0.5f, 0.86602540f},
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutQuad, 0.5f, 0.5f},     {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InOutCirc, 0.5f, 0.5f},     {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InOutElastic, 0.5f, 0.5f},  {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5) << EaseName(c.ease) << " at " << c.t;
  }
}

TEST(Ease, BackAndElasticOvershoot) {
  struct Case {
    Ease ease;
    bool below_zero;  // overshoots below 0 (else above 1)
  };
  const Case cases[] = {{Ease::InBack, true},      {Ease::OutBack, false},  {Ease::InElastic, true},
                        {Ease::OutElastic, false}, {Ease::InOutBack, true}, {Ease::InOutElastic, true}};
  for (const Case& c : cases) {
    bool found = false;
    // Samples 0.01 to 0.99 and stops at the first overshoot found.
    for (int i = 1; i < 100 && !found; ++i) {
      const float v = EaseValue(c.ease, static_cast<float>(i) / 100);
      found = c.below_zero ? v < 0 : v > 1;
    }
    EXPECT_TRUE(found) << EaseName(c.ease);
  }
}

}  // namespace
}  // namespace engine
