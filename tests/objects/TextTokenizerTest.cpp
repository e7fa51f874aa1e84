#include "objects/TextTokenizer.h"

#include <gtest/gtest.h>

namespace {

using Objects::TextTokenizer;
using Tokens = std::vector<std::string>;

TEST(TextTokenizerTest, SplitsIntoTagsAndWholeCharacters) {
  struct Case {
    std::string text;
    Tokens tokens;
  };
  const Case cases[] = {
      {"", {}},
      {"a<br>b", {"a", "br", "b"}},
      {"漢字", {"漢", "字"}},
      // A ">" inside double quotes does not end the tag.
      {"<ruby value=\"a>b\">x", {"ruby value=\"a>b\"", "x"}},
      // A "<" that begins no complete tag is a character of its own.
      {"a<b", {"a", "<", "b"}},
      {"<\"unpaired>x", {"<", "\"", "u", "n", "p", "a", "i", "r", "e", "d", ">", "x"}},
      {"<>", {"<", ">"}},
      // A tag further on, after a line feed, does not make this "<" a tag.
      {"<\"a\n<br>", {"<", "\"", "a", "\n", "br"}},
      // A lone lead byte at the end is one character.
      {std::string("a\x88"), {"a", "\x88"}},
  };
  for (const Case& c : cases) {
    Tokens tokens{"before"};
    TextTokenizer::Split(c.text, tokens);
    Tokens expected{"before"};
    expected.insert(expected.end(), c.tokens.begin(), c.tokens.end());
    EXPECT_EQ(tokens, expected) << c.text;
  }
}

TEST(TextTokenizerTest, MatchTagMovesPastTheWholeTagOnly) {
  const std::string text = "ab<color value=\"赤\">c";
  std::size_t position = 0;
  std::string token = "untouched";
  EXPECT_FALSE(TextTokenizer::MatchTag(text, position, token));
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(token, "untouched");
  position = 2;
  ASSERT_TRUE(TextTokenizer::MatchTag(text, position, token));
  EXPECT_EQ(token, "color value=\"赤\"");
  EXPECT_EQ(text.substr(position), "c");
  position = text.size();
  EXPECT_FALSE(TextTokenizer::MatchTag(text, position, token));
}

TEST(TextTokenizerTest, AttributesAreNameValuePairs) {
  std::map<std::string, std::string> attributes{{"kept", "1"}};
  TextTokenizer::ParseAttributes(" value=\"かんじ\"  size = \"28\" value=\"後\" broken=x", attributes);
  const std::map<std::string, std::string> expected{{"kept", "1"}, {"value", "後"}, {"size", "28"}};
  EXPECT_EQ(attributes, expected);
}

TEST(TextTokenizerTest, LongUnclosedMarkupIsReadAsLettersWithoutThrowing) {
  const std::string letters(50000, 'a');
  Tokens tokens;
  TextTokenizer::Split("<" + letters, tokens);
  Tokens expected(letters.size() + 1, "a");
  expected[0] = "<";
  EXPECT_EQ(tokens, expected);

  // The first "<" opens a tag that runs to the only ">".
  tokens.clear();
  TextTokenizer::Split(std::string(50000, '<') + "<b>", tokens);
  EXPECT_EQ(tokens, Tokens{std::string(50000, '<') + "b"});

  // A ruby tag whose attributes are a run of blanks and no "=".
  std::map<std::string, std::string> attributes;
  TextTokenizer::ParseAttributes(" value" + std::string(100, ' ') + "x", attributes);
  TextTokenizer::ParseAttributes(std::string(100, ' ') + "value\"x\"", attributes);
  EXPECT_TRUE(attributes.empty());
}

}  // namespace
