/*
 * Checks the font-face lookup: a Windows face name names an installed face, maps to an installed
 * Japanese face, or is absent. A face name also leads to a font file on disk or, failing that, to
 * the nearest Japanese face's file.
 */
#include "platform/text/FontFaces.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Platform;

TEST(FontFaces, WindowsFaceNamesResolveToAnInstalledJapaneseFace) {
  EXPECT_EQ(IsFontInstalled("メイリオ"), 1);
  EXPECT_EQ(IsFontInstalled("ＭＳ ゴシック"), 1);
  EXPECT_EQ(IsFontInstalled("IPAGothic"), 1);
  EXPECT_EQ(IsFontInstalled("No Such Face 123"), 0);
  EXPECT_EQ(IsFontInstalled(""), 0);
  EXPECT_EQ(ResolveFontFace("ＭＳ 明朝"), "IPAMincho");
}

TEST(FontFaces, AFaceNameLeadsToItsInstalledFontFile) {
  std::optional<FontFile> file = ResolveFontFile("ＭＳ ゴシック");
  ASSERT_TRUE(file.has_value());
  EXPECT_TRUE(std::filesystem::is_regular_file(file->path)) << file->path;
  // Index 0 means the face is the first one in its file.
  EXPECT_EQ(file->index, 0);
  EXPECT_FALSE(ResolveFontFile("No Such Face 123").has_value());
  EXPECT_FALSE(ResolveFontFile("").has_value());
}

TEST(FontFaces, AFaceThatIsNotInstalledIsDrawnWithTheNearestJapaneseFace) {
  std::optional<FontFile> nearest = NearestFontFile("No Such Face 123");
  ASSERT_TRUE(nearest.has_value());
  EXPECT_TRUE(std::filesystem::is_regular_file(nearest->path)) << nearest->path;
  // The path is made canonical first, so a link into the IPA font directory still counts.
  EXPECT_NE(std::filesystem::canonical(nearest->path).string().find("ipafont"), std::string::npos) << nearest->path;
  EXPECT_EQ(NearestFontFile("ＭＳ 明朝")->path, ResolveFontFile("ＭＳ 明朝")->path);
}
