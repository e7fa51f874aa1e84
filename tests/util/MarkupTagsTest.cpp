#include "util/MarkupTags.h"

#include <gtest/gtest.h>

namespace {

using Utility::TagAttributes;
using Utility::TagScanner;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The length of the tag at each "<" of `text`, in order.
std::vector<std::size_t> TagLengths(const std::string& text) {
  TagScanner tags(text);
  std::vector<std::size_t> lengths;
  for (std::size_t position = 0; position < text.size(); ++position)
    if (text[position] == '<') lengths.push_back(tags.TagLength(position));
  return lengths;
}

TEST(MarkupTagsTest, ATagEndsAtTheFirstClosingMarkOutsideNonEmptyQuotes) {
  const struct {
    std::string text;
    std::vector<std::size_t> lengths;
  } cases[] = {
      {"<br>", {4}},
      {"a<b>c<d>", {3, 3}},
      {"<<b>", {4, 3}},
      {"<>", {0}},
      {"<>>", {3}},
      {"<", {0}},
      {"<x a=\"1>2\">", {11}},
      {"<x a=\"1>", {0}},
      // An empty quoted stretch or an odd quote closes nothing after it.
      {"<x a=\"\">", {0}},
      {"<\"a\"\">", {0}},
      {"<\"<\">", {5, 0}},
      // A line feed is a byte like any other.
      {"<a\nb>", {5}},
      {"<\"a\n<br>", {0, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(TagLengths(c.text), c.lengths) << c.text;
}

TEST(MarkupTagsTest, LongLinesWithoutATagOpenNoneAndLongTagsCloseWhole) {
  const std::size_t size = 50000;
  EXPECT_EQ(TagLengths(std::string(size, '<')), std::vector<std::size_t>(size, 0));
  EXPECT_EQ(TagLengths("<" + std::string(size, 'a')), std::vector<std::size_t>{0});
  EXPECT_EQ(TagLengths("<" + std::string(size, ' ') + ">"), std::vector<std::size_t>{size + 2});
  EXPECT_EQ(TagLengths("<a b=\"" + std::string(size, '<')), std::vector<std::size_t>(size + 1, 0));
  // Quotes left open one after another: no "<" closes; with a quoted "x" and ">" after
  // them, every other "<" from the last back pairs its quotes up to the end.
  const std::size_t count = size / 2;
  std::string quotes;
  for (std::size_t i = 0; i < count; ++i) quotes += "<\"";
  EXPECT_EQ(TagLengths(quotes), std::vector<std::size_t>(count, 0));
  std::vector<std::size_t> closing(count, 0);
  for (std::size_t i = count % 2 == 0 ? 1 : 0; i < count; i += 2) closing[i] = 2 * count + 3 - 2 * i;
  EXPECT_EQ(TagLengths(quotes + "x\">"), closing);
}

TEST(MarkupTagsTest, AttributesAreNamesBeforeEqualsAndValuesInQuotes) {
  const struct {
    std::string text;
    Pairs pairs;
  } cases[] = {
      {" value=\"かんじ\"  size = \"28\"", {{"value", "かんじ"}, {"size", "28"}}},
      {"a=\"1\" a=\"2\"", {{"a", "1"}, {"a", "2"}}},
      {"a=1 b=\"2\"", {{"a=1 b", "2"}}},
      {"broken=x", {}},
      {"", {}},
      // A value holds at least one byte: its first may be a quote.
      {"a=\"\" b=\"c\"", {{"a", "\" b="}}},
      {"a=\"\"\"", {{"a", "\""}}},
      // Blanks before an "=" at the start make a name of the last blank.
      {"  =\"v\"", {{" ", "v"}}},
      {"x\n=\n\"y\nz\"", {{"x", "y\nz"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(TagAttributes(c.text), c.pairs) << c.text;
}

TEST(MarkupTagsTest, LongRunsOfBlanksOrOpenQuotesGiveNoAttributes) {
  const std::string blanks(50000, ' ');
  EXPECT_EQ(TagAttributes(" value" + std::string(100, ' ') + "x"), Pairs{});
  EXPECT_EQ(TagAttributes(blanks + "value\"x\""), Pairs{});
  EXPECT_EQ(TagAttributes("a=\"" + blanks), Pairs{});
  EXPECT_EQ(TagAttributes(std::string(50000, '=')), Pairs{});
  EXPECT_EQ(TagAttributes(blanks + "a" + blanks + "=" + blanks + "\"v\""), (Pairs{{"a", "v"}}));
}

}  // namespace
