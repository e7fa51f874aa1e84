#include "util/TextUtility.h"

#include <gtest/gtest.h>

using namespace Utility;

TEST(TextConversion, RoundTripsThroughUtf16AndUtf8) {
  // ～ ① half-width kana, and ソ whose trail byte is 0x5C.
  const std::string samples[] = {"～", "①", "ｱｲｳｴｵ", "ソ表", "背景下", "abc\\def"};
  for (const std::string& text : samples) {
    EXPECT_EQ(ToMultiByte(ToWideChar(text)), text);
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  }
}

TEST(TextConversion, MapsTheCodePageCharactersToTheirUnicodeForms) {
  EXPECT_EQ(ToWideChar("～"), std::u16string(u"\uFF5E"));
  EXPECT_EQ(ToWideChar("①"), std::u16string(u"\u2460"));
  EXPECT_EQ(ToWideChar("\\"), std::u16string(u"\\"));
  EXPECT_EQ(std::string("ソ"), std::string("\x83\x5C"));
  EXPECT_EQ(ToUtf8("ｱ"), std::string("\xEF\xBD\xB1"));
}

TEST(TextConversion, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(ToMultiByte(u"a\u00E9b"), "a?b");
  EXPECT_EQ(FromUtf8("x\xF0\x9F\x98\x80y"), "x?y");
}

TEST(TextConversion, Cp932OffsetCountsBytesOfLeadingCharacters) {
  EXPECT_EQ(Cp932Offset("a\xE3\x81\x82" "b", 0), 0);
  EXPECT_EQ(Cp932Offset("a\xE3\x81\x82" "b", 2), 3);
  EXPECT_EQ(Cp932Offset("a\xE3\x81\x82" "b", 9), 4);
}

TEST(Split, AppendsNonEmptyPiecesWithoutCuttingDoubleByteCharacters) {
  struct Case {
    std::string text, delimiters;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {",a,,b,", ",", {"a", "b"}},
      {"a;b c", "; ", {"a", "b", "c"}},
      {"", ";", {}},
      {";;;", ";", {}},
      // The trail byte of ソ is 0x5C and of 表 is 0x5C: neither is a delimiter.
      {"ソ\\表", "\\", {"ソ", "表"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> pieces;
    Split(c.text, c.delimiters, pieces);
    EXPECT_EQ(pieces, c.expected) << c.text;
  }
  std::vector<std::string> kept = {"x"};
  Split("y", ",", kept);
  EXPECT_EQ(kept, (std::vector<std::string>{"x", "y"}));
}

TEST(NameRewrites, NumbersAndPhotoFlagsAndTrailingNumbers) {
  EXPECT_EQ(AppendTwoDigits("bg", 7), "bg07");
  EXPECT_EQ(AppendTwoDigits("bg", 123), "bg123");
  EXPECT_EQ(AppendNumber("メイリオ", 22), "メイリオ22");

  struct Case {
    std::string in, out;
  };
  const Case photo[] = {{"フォト01", "フォトS01"}, {"abcフォトx", "abcフォトSx"}, {"フォトフォト", "フォトSフォト"},
                        {"フォ", ""},           {"", ""},                 {"写真", ""}};
  for (const Case& c : photo) EXPECT_EQ(ToPhotoFlagName(c.in), c.out) << c.in;

  const Case trailing[] = {{"Font24", "Font"}, {"24", "2"}, {"Font", ""},
                           {"A1B2", "A"},      {"", ""},    {"メイリオ22", "メイリオ"}};
  for (const Case& c : trailing) EXPECT_EQ(RemoveTrailingNumber(c.in), c.out) << c.in;
}
