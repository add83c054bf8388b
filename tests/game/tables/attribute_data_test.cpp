#include "game/tables/attribute_data.h"

#include <gtest/gtest.h>

#include "game/tables/int_two.h"

TEST(IntTwo, ArithmeticIsPartWise) {
  EXPECT_EQ(IntTwo(1, 2) + IntTwo(3, -5), IntTwo(4, -3));
  EXPECT_EQ(IntTwo(1, 2) - IntTwo(3, -5), IntTwo(-2, 7));
  EXPECT_EQ(IntTwo(1, -2) * 3, IntTwo(3, -6));
  EXPECT_EQ(3 * IntTwo(1, -2), IntTwo(3, -6));
}

TEST(AttributeData, DataSetUpFormulas) {
  IntData i(10, 0.5f, 1, 2, false, 0);
  EXPECT_EQ(i.DataCurrent, 18);  // 16.5 + 2 = 18.5, truncated

  TimeFloatData t(30, 0, 0, 0, false, 0);
  EXPECT_FLOAT_EQ(t.DataCurrent, 2.0f);
  t.DataSetUp(2);
  EXPECT_FLOAT_EQ(t.DataCurrent, 1.0f);

  FloatData f(4, 0.25f, 2, 3, false, 0);
  EXPECT_FLOAT_EQ(f.DataCurrent, 10.5f);
  f.DataSetUp(2);
  EXPECT_FLOAT_EQ(f.DataCurrent, 13.5f);

  Vector2Data v({1, 2}, {0.5f, 1}, {1, 0}, {1, 1}, false, {});
  EXPECT_EQ(v.DataCurrent, (engine::Vector2{4, 5}));

  IntData negative(-10, 0.5f, 1, -2, false, 0);
  EXPECT_EQ(negative.DataCurrent, -15);  // -13.5 - 2 = -15.5 truncates towards zero
}

TEST(AttributeData, LockedValuesIgnoreEveryOtherField) {
  EXPECT_EQ(IntData(10, 0.5f, 1, 2, true, 7).DataCurrent, 7);
  EXPECT_FLOAT_EQ(FloatData(10, 0.5f, 1, 2, true, 7.5f).DataCurrent, 7.5f);
  EXPECT_FLOAT_EQ(TimeFloatData(30, 0, 0, 0, true, 9).DataCurrent, 9.0f);
  EXPECT_EQ(Vector2Data({1, 1}, {1, 1}, {1, 1}, {1, 1}, true, {3, 4}).DataCurrent, (engine::Vector2{3, 4}));
  EXPECT_EQ(IntData().DataCurrent, 0);
}

TEST(AttributeData, ScalingMakesAFreshValue) {
  const IntData a(10, 0.5f, 1, 2, true, 7);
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
