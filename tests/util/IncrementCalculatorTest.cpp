#include "util/IncrementCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Utility::IncrementCalculator;

struct TweenCase {
  int type;
  float amount;
  std::vector<std::pair<int, float>> values;  // frame, value
  friend void PrintTo(const TweenCase& c, std::ostream* os) { *os << "type " << c.type << " amount " << c.amount; }
};

class IncrementCalculatorTest : public ::testing::TestWithParam<TweenCase> {};

TEST_P(IncrementCalculatorTest, ValuesOverFourFrames) {
  IncrementCalculator calculator;
  calculator.Set(GetParam().type, GetParam().amount, 4);
  for (auto [t, expected] : GetParam().values) EXPECT_FLOAT_EQ(calculator.Value(t), expected) << "t = " << t;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, IncrementCalculatorTest,
    ::testing::Values(TweenCase{IncrementCalculator::Linear, 100.0f, {{0, 0}, {1, 25}, {4, 100}, {6, 150}}},
                      TweenCase{IncrementCalculator::EaseIn, 100.0f, {{1, 6.25f}, {2, 25}, {4, 100}}},
                      TweenCase{IncrementCalculator::EaseOut, 100.0f, {{1, 43.75f}, {2, 75}, {4, 100}, {5, 93.75f}}},
                      TweenCase{IncrementCalculator::Linear, -100.0f, {{0, 0}, {1, -25}, {4, -100}}},
                      TweenCase{IncrementCalculator::EaseOut, -100.0f, {{-3, 0}, {2, -75}}},
                      TweenCase{3, 100.0f, {{0, 0}, {1, 0}, {4, 0}, {9, 0}}},
                      TweenCase{IncrementCalculator::EaseIn, 100.0f, {{-1, 0}, {-100, 0}}}));

TEST(IncrementCalculatorFieldsTest, SetRecordsSignMagnitudeAndCoefficient) {
  IncrementCalculator calculator;
  calculator.Set(IncrementCalculator::EaseOut, -100.0f, 4);
  EXPECT_EQ(calculator.negative, 1);
  EXPECT_FLOAT_EQ(calculator.magnitude, 100.0f);
  EXPECT_FLOAT_EQ(calculator.coefficient, -6.25f);
  calculator.Set(IncrementCalculator::Linear, std::nanf(""), 4);
  EXPECT_EQ(calculator.negative, 0);
}

}  // namespace
