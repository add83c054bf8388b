/*
 * Checks the arithmetic of table attributes with values worked out by hand. The constructors take
 * the base value, percentage, flat bonus, addend, lock flag and locked value in that order and
 * compute DataCurrent at once, and DataSetUp computes it again with a coefficient. The operators
 * work on the stored fields and leave DataCurrent uncomputed.
 */
#include "game/tables/attribute_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/tables/int_two.h"

using namespace torchfall;

TEST(IntTwo, ArithmeticIsPartWise) {
  EXPECT_EQ(IntTwo(1, 2) + IntTwo(3, -5), IntTwo(4, -3));
  EXPECT_EQ(IntTwo(1, 2) - IntTwo(3, -5), IntTwo(-2, 7));
  EXPECT_EQ(IntTwo(1, -2) * 3, IntTwo(3, -6));
  EXPECT_EQ(3 * IntTwo(1, -2), IntTwo(3, -6));
}

TEST(AttributeData, DataSetUpFormulas) {
  // The flat bonus joins the base before the percentage applies: (10 + 1) * 1.5 = 16.5.
  IntData i(10, 0.5f, 1, 2, false, 0);
  EXPECT_EQ(i.DataCurrent, 18);  // 16.5 + 2 = 18.5, truncated

  // A rate per minute becomes a period in seconds: 60 / 30 = 2. Coefficient 2 doubles the rate and
  // halves the period to 1.
  TimeFloatData t(30, 0, 0, 0, false, 0);
  EXPECT_FLOAT_EQ(t.DataCurrent, 2.0f);
  t.DataSetUp(2);
  EXPECT_FLOAT_EQ(t.DataCurrent, 1.0f);

  FloatData f(4, 0.25f, 2, 3, false, 0);
  EXPECT_FLOAT_EQ(f.DataCurrent, 10.5f);
  // The coefficient acts on the addend alone: (4 + 2) * 1.25 = 7.5, then 7.5 + 3 * 2 = 13.5.
  f.DataSetUp(2);
  EXPECT_FLOAT_EQ(f.DataCurrent, 13.5f);

  // Each axis follows the same formula by itself: x is (1 + 1) * 1.5 + 1 = 4 and y is (2 + 0) * 2
  // + 1 = 5.
  Vector2Data v({1, 2}, {0.5f, 1}, {1, 0}, {1, 1}, false, {});
  EXPECT_EQ(v.DataCurrent, (engine::Vector2{4, 5}));

  IntData negative(-10, 0.5f, 1, -2, false, 0);
  EXPECT_EQ(negative.DataCurrent, -15);  // -13.5 - 2 = -15.5 truncates towards zero
}

TEST(AttributeData, LockedValuesIgnoreEveryOtherField) {
  // Unlocked, the same numbers would give 18.
  EXPECT_EQ(IntData(10, 0.5f, 1, 2, true, 7).DataCurrent, 7);
  EXPECT_FLOAT_EQ(FloatData(10, 0.5f, 1, 2, true, 7.5f).DataCurrent, 7.5f);
  EXPECT_FLOAT_EQ(TimeFloatData(30, 0, 0, 0, true, 9).DataCurrent, 9.0f);
  EXPECT_EQ(Vector2Data({1, 1}, {1, 1}, {1, 1}, {1, 1}, true, {3, 4}).DataCurrent, (engine::Vector2{3, 4}));
  EXPECT_EQ(IntData().DataCurrent, 0);
}

TEST(AttributeData, ScalingMakesAFreshValue) {
  const IntData a(10, 0.5f, 1, 2, true, 7);
  // Scaling multiplies the four inputs but carries over neither the lock nor the current value, so
  // b shows 0 until DataSetUp is called on it.
  const IntData b = a * 3;
  EXPECT_EQ(b.Data, 30);
  EXPECT_FLOAT_EQ(b.Percentage, 1.5f);
  EXPECT_EQ(b.Fixedvalue, 3);
  EXPECT_EQ(b.additionalData, 6);
  EXPECT_EQ(b.DataCurrent, 0);
  EXPECT_FALSE(b.Islock);
  EXPECT_EQ(b.lockData, 0);
  EXPECT_EQ(2 * a, a * 2);
}

TEST(AttributeData, SumIsTheLeftOperandItself) {
  FloatData a(1, 0.1f, 2, 3, false, 0);
  const FloatData b(10, 0.2f, 20, 30, false, 0);
  const float before = a.DataCurrent;
  // The sum is written into a and returned by reference, so a + b changes its left operand. The
  // subtraction below does the same and brings Data back from 11 to 1.
  FloatData& sum = a + b;
  EXPECT_EQ(&sum, &a);
  EXPECT_FLOAT_EQ(a.Data, 11);
  EXPECT_FLOAT_EQ(a.Percentage, 0.3f);
  EXPECT_FLOAT_EQ(a.Fixedvalue, 22);
  EXPECT_FLOAT_EQ(a.additionalData, 33);
  EXPECT_FLOAT_EQ(a.DataCurrent, before);  // not recomputed
  FloatData& diff = a - b;
  EXPECT_EQ(&diff, &a);
  EXPECT_FLOAT_EQ(a.Data, 1);
}

// Every field of a rate per minute moves the period, each in its own way: a test with all but
// one field zero could not tell a misplaced one.
TEST(AttributeData, TimeFloatDataUsesEveryField) {
  // The members follow the constructor's argument order, then come the coefficient for DataSetUp
  // and the expected period.
  struct Case {
    const char* name;
    float data, percentage, fixed, additional;
    bool lock;
    float lock_data, coefficient;
    float period;  // by hand: 60 / coefficient / (additional + (data + fixed) * (1 + percentage))
  };
  const std::vector<Case> cases = {
      {"every field", 20, 0.5f, 10, 15, false, 7, 2, 0.5f},           // 60 / 2 / (15 + 30 * 1.5)
      {"more data", 40, 0.5f, 10, 15, false, 7, 2, 1.0f / 3},         // 60 / 2 / (15 + 50 * 1.5)
      {"a larger flat bonus", 20, 0.5f, 50, 15, false, 7, 2, 0.25f},  // 60 / 2 / (15 + 70 * 1.5)
      {"a larger percentage", 20, 1, 10, 15, false, 7, 2, 0.4f},      // 60 / 2 / (15 + 30 * 2)
      {"a larger addend", 20, 0.5f, 10, 75, false, 7, 2, 0.25f},      // 60 / 2 / (75 + 30 * 1.5)
      {"coefficient 1", 20, 0.5f, 10, 15, false, 7, 1, 1},            // 60 / 1 / (15 + 30 * 1.5)
      {"coefficient 4", 20, 0.5f, 10, 15, false, 7, 4, 0.25f},        // 60 / 4 / (15 + 30 * 1.5)
      {"a negative percentage", 20, -0.5f, 10, 15, false, 7, 2, 1},   // 60 / 2 / (15 + 30 * 0.5)
      {"locked", 20, 0.5f, 10, 15, true, 7, 2, 7},
  };
  for (const auto& c : cases) {
    TimeFloatData t(c.data, c.percentage, c.fixed, c.additional, c.lock, c.lock_data);
    // The stored fields are checked before DataSetUp, so a swapped constructor argument is told
    // apart from a wrong formula.
    EXPECT_FLOAT_EQ(t.Data, c.data) << c.name;
    EXPECT_FLOAT_EQ(t.Percentage, c.percentage) << c.name;
    EXPECT_FLOAT_EQ(t.Fixedvalue, c.fixed) << c.name;
    EXPECT_FLOAT_EQ(t.additionalData, c.additional) << c.name;
    EXPECT_EQ(t.Islock, c.lock) << c.name;
    EXPECT_FLOAT_EQ(t.lockData, c.lock_data) << c.name;
    t.DataSetUp(c.coefficient);
    EXPECT_FLOAT_EQ(t.DataCurrent, c.period) << c.name;
  }
  // The constructor sets the current value as DataSetUp(1) would.
  EXPECT_FLOAT_EQ(TimeFloatData(20, 0.5f, 10, 15, false, 7).DataCurrent, 1.0f);
}
