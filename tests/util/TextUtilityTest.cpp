#include "util/TextUtility.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// Folders the system names hold any bytes: each comes back whole from its cp932 form, in
// which a "/" still separates exactly where it did and no byte reads as a separator.
TEST(TextConversion, AFolderTheSystemNamesComesBackByteForByte) {
  const std::string names[] = {
      "/home/j\xC3\xB6rg/.local/share/",  // ö
      "T\xC3\xA9l\xC3\xA9" "chargements/x",  // é
      "/Spiele \xF0\x9F\x8E\xAE/Program/",  // an emoji, whose bytes include lead bytes
      "/caf\xE9/\xE9",  // not UTF-8
      "/a\\b/",  // a backslash inside a name
      "/\xC2\xA5/\xE2\x80\xBE/",  // yen sign and overline, which cp932 lacks
      "/\xE3\x83\x80\xE3\x82\xA6\xE3\x83\xB3/",  // ダウン
      "/\xFD\x80\xBF/",  // bytes that start no character
  };
  for (const std::string& name : names) {
    const std::string kept = FromFileSystem(name);
    EXPECT_EQ(ToUtf8(kept), name) << kept;
    std::string separators;
    for (std::size_t pos = 0; pos < kept.size(); pos += CharLength(kept, pos))
      if (kept[pos] == '/' || kept[pos] == '\\') separators += kept[pos];
    EXPECT_EQ(separators, std::string(std::count(name.begin(), name.end(), '/'), '/')) << kept;
  }
  EXPECT_EQ(FromFileSystem("/\xE3\x83\x80\xE3\x82\xA6\xE3\x83\xB3/"), "/ダウン/") << "letters cp932 holds";
}

// Text that is not a folder the system named cannot spell a separator, a dot or a NUL.
TEST(TextConversion, TextCannotSpellAFileSystemByteThatIsNotKept) {
  for (const char* text : {"\xFD" "2F", "\xFD" "2E\xFD" "2E", "\xFD" "00", "\xFD" "41", "\xFD" "G0", "\xFD" "8"}) {
    const std::string converted = ToUtf8(text);
    EXPECT_EQ(converted.find_first_of(std::string("/.\0A", 4)), std::string::npos) << converted;
  }
  EXPECT_EQ(ToUtf8("a\xFD" "E9b"), "a\xE9" "b");
}

TEST(TextConversion, Cp932OffsetCountsBytesOfLeadingCharacters) {
  EXPECT_EQ(Cp932Offset("a\xE3\x81\x82" "b", 0), 0);
  EXPECT_EQ(Cp932Offset("a\xE3\x81\x82" "b", 2), 3);
  EXPECT_EQ(Cp932Offset("a\xE3\x81\x82" "b", 9), 4);
  // A letter cp932 cannot hold takes no bytes.
  EXPECT_EQ(Cp932Offset("a\xF0\x9F\x98\x80\xE3\x81\x82", 2), 1);
  EXPECT_EQ(Cp932Offset("a\xF0\x9F\x98\x80\xE3\x81\x82", 3), 3);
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
