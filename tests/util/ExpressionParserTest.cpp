/*
 * Checks ExpressionParser against tables of cases. Evaluate is checked on whole comparisons and
 * its well-formed flag. Split and FindOperator are checked on which operator is chosen and where.
 * ReadInt is checked on reading numbers and saturating at the int range.
 */
#include "util/ExpressionParser.h"

#include <gtest/gtest.h>

#include <climits>

using Utility::ExpressionParser;

TEST(ExpressionParser, EvaluatesOneComparisonReadingEachSideAsANumber) {
  const struct {
    const char* text;
    bool result;
    bool wellFormed;
  } cases[] = {
      {"3<=4", true, true},    {"4<=3", false, true},  {"5>4", true, true},     {"10==10abc", true, true},
      {"abc==0", true, true},  {" 7 != 8 ", true, true}, {"-2<-1", true, true},  {"x<>1", false, true},
      {"a", false, false},     {"==3", false, false},    {"x=1", false, false},  {"xy<", false, false},
      {"x<a>b", false, false}, {"2==2==2", false, false},
  };
  const ExpressionParser parser;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.text);
    // Starting the flag at the opposite of the expected value proves that Evaluate sets it in
    // every case, rather than leaving it as it was.
    bool wellFormed = !test.wellFormed;
    EXPECT_EQ(parser.Evaluate(test.text, wellFormed), test.result);
    EXPECT_EQ(wellFormed, test.wellFormed);
  }
}

// The first operator of the table that qualifies wins, not the leftmost one, and one at
// the very start does not qualify.
TEST(ExpressionParser, SplitsAtTheFirstQualifyingOperatorOfTheTable) {
  const ExpressionParser parser;
  std::string left, op, right;
  // The split is at "<" alone, so the right side keeps the ">".
  ASSERT_TRUE(parser.Split("x<>1", left, op, right));
  EXPECT_EQ(left, "x");
  EXPECT_EQ(op, "<");
  EXPECT_EQ(right, ">1");
  ASSERT_TRUE(parser.Split(" 残り >= 10 ", left, op, right));
  EXPECT_EQ(left, "残り");
  EXPECT_EQ(op, ">=");
  EXPECT_EQ(right, "10");
  std::string found = "unchanged";
  // An operator at index 0 does not qualify, and the out-parameter is left as it was.
  EXPECT_EQ(parser.FindOperator("<a", found), -1);
  EXPECT_EQ(found, "unchanged");
  // In "a<b==c", "==" at index 3 is returned although "<" lies further left, so "==" comes before
  // "<" in the table.
  EXPECT_EQ(parser.FindOperator("a<b==c", found), 3);
  EXPECT_EQ(found, "==");
}

TEST(ExpressionParser, ReadsNumbersAsPercentDWouldAndSaturatesThoseOutOfRange) {
  const struct {
    const char* text;
    int value;
    ExpressionParser::NumberRead read;
  } cases[] = {
      {"42", 42, ExpressionParser::NumberRead::Read},
      {"  -7xyz", -7, ExpressionParser::NumberRead::Read},
      {"+3", 3, ExpressionParser::NumberRead::Read},
      {"abc", 0, ExpressionParser::NumberRead::NoNumber},
      {"", 0, ExpressionParser::NumberRead::NoNumber},
      {"2147483647", INT_MAX, ExpressionParser::NumberRead::Read},
      {"2147483648", INT_MAX, ExpressionParser::NumberRead::Saturated},
      {"-2147483649", INT_MIN, ExpressionParser::NumberRead::Saturated},
      {"99999999999999999999999", INT_MAX, ExpressionParser::NumberRead::Saturated},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.text);
    // The sentinel shows that ReadInt writes 0 even when it finds no number.
    int value = 12345;
    EXPECT_EQ(ExpressionParser::ReadInt(test.text, value), test.read);
    EXPECT_EQ(value, test.value);
  }
}
