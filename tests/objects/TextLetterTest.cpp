#include "objects/TextLetter.h"

#include <gtest/gtest.h>

#include "graphics/GraphicsTestBase.h"
#include "platform/text/GlyphRasterizer.h"
#include "variables/Preference.h"

namespace {

using Platform::FontKey;
using Objects::TextLetter;

class TextLetterTest : public GraphicsTestBase {
protected:
  void SetUp() override { Start(160, 90); }
  void TearDown() override {
    Platform::GlyphRasterizer::Shared().SetFaceLookup(nullptr);  // back to the installed faces
    GraphicsTestBase::TearDown();
  }

  // The board a character gets: its extent, one-byte characters half as wide again, a
  // fifth of the extent wider, and a tenth taller.
  static void ExpectedBoard(const std::string& face, int size, const std::string& character, int& width,
                            int& height) {
    int cx = 0, cy = 0;
    Platform::GlyphRasterizer::Shared().MeasureText(face, size, character, cx, cy);
    width = cx + (character.size() == 1 ? cx / 2 : 0) + cx / 5;
    height = cy + cy / 10;
  }
  // A red letter outlined in blue, tinted white so that its own colours show.
  static void Create(TextLetter& letter, const FontKey& key, const std::string& character, bool withShadow = true) {
    letter.Create({.font = key,
                   .foreColour = 0xFF0000u,
                   .shadowColour = 0x000000u,
                   .lineColour = 0x0000FFu,
                   .withShadow = withShadow},
                  character);
    letter.SetColour(0xFFFFFFFFu);
  }
};

TEST_F(TextLetterTest, BoardIsTheMeasuredExtentWidenedForTheGlyphPath) {
  struct Case {
    std::string character;
    int size;
  };
  for (const Case& c : {Case{"W", 22}, Case{"漢", 22}, Case{"i", 9}, Case{"漢", 120}, Case{"ruby", 12}}) {
    TextLetter letter;
    Create(letter, FontKey("メイリオ", c.size), c.character);
    int width = 0, height = 0;
    ExpectedBoard("メイリオ", c.size, c.character, width, height);
    ASSERT_NE(letter.board, nullptr) << c.character;
    EXPECT_EQ(letter.GetWidth(), width) << c.character << c.size;
    EXPECT_EQ(letter.GetHeight(), height) << c.character << c.size;
    EXPECT_GT(width, 0);
    EXPECT_EQ(letter.GetAlpha(), 255);
  }
  // A kanji of the 22 point key is one em of 29 pixels, and a fifth of that wider.
  int width = 0, height = 0;
  ExpectedBoard("メイリオ", 22, "漢", width, height);
  EXPECT_EQ(width, 29 + 29 / 5);
}

TEST_F(TextLetterTest, WithoutTheDefaultFaceEveryKeyUsesTheFallbackFaceAtItsSize) {
  Variable::Preference::GetInstance()->defaultFontInstalled = 0;
  ClearLog();
  TextLetter letter;
  Create(letter, FontKey("メイリオ", 22), "W");
  int width = 0, height = 0, proportionalWidth = 0;
  ExpectedBoard("ＭＳ ゴシック", 22, "W", width, height);
  ExpectedBoard("メイリオ", 22, "W", proportionalWidth, height);
  ASSERT_NE(width, proportionalWidth);  // the two faces tell apart by their W
  EXPECT_EQ(letter.GetWidth(), width);
  EXPECT_EQ(Log(), "");
}

TEST_F(TextLetterTest, AFaceThatIsNotInstalledIsDrawnWithTheNearestOneAndSaidOnce) {
  ClearLog();
  TextLetter first, second;
  Create(first, FontKey("No Such Face", 22), "漢");
  Create(second, FontKey("No Such Face", 22), "字");
  ASSERT_NE(first.board, nullptr);
  EXPECT_EQ(first.GetWidth(), 29 + 29 / 5);
  EXPECT_EQ(Log(), "フォントがインストールされていません。代わりのフォントで表示します。(No Such Face)\r\n");
}

TEST_F(TextLetterTest, GlyphShowsAtItsPlaceUnderTheParentMatrixInItsColours) {
  TextLetter letter;
  Create(letter, FontKey("メイリオ", 30), "口", false);
  ASSERT_NE(letter.board, nullptr);
  letter.x = 40;
  letter.y = 20;
  const Platform::Matrix parent = Platform::Matrix::Translation(10.0f, 5.0f, 0.0f);
  const auto screen = Drawn([&] { letter.Draw(&parent); });
  int red = 0, blue = 0;
  for (int y = 0; y < gameHeight; ++y) {
    for (int x = 0; x < gameWidth; ++x) {
      const Rgba p = TargetAt(screen, x, y);
      if (p.r == 255 && p.g == 255 && p.b == 255) continue;
      ASSERT_GE(x, 50) << y;
      ASSERT_GE(y, 25) << x;
      ASSERT_LT(x, 50 + letter.GetWidth());
      ASSERT_LT(y, 25 + letter.GetHeight());
      if (p.r == 255 && p.g == 0 && p.b == 0) ++red;
      if (p.b > 200 && p.r < 100) ++blue;
    }
  }
  EXPECT_GT(red, 40);   // the fill
  EXPECT_GT(blue, 20);  // the outline around it

  // The corner colours tint the glyph; the opacity fades it.
  letter.SetColour(0xFF00FF00u);
  letter.SetAlpha(0);
  const auto faded = Drawn([&] { letter.Draw(&parent); });
  for (int y = 0; y < gameHeight; ++y)
    for (int x = 0; x < gameWidth; ++x) ASSERT_EQ(TargetAt(faded, x, y).g, 255) << x << "," << y;
}

TEST_F(TextLetterTest, ALetterWithoutABoardMeasuresNothingAndCountsAsShown) {
  TextLetter empty;
  Create(empty, FontKey("メイリオ", 22), "");
  EXPECT_EQ(empty.board, nullptr);

  // No font at all: nothing can be measured, the letter keeps no board, and says why.
  Platform::GlyphRasterizer::Shared().SetFaceLookup(
      [](const std::string&, Platform::FontFile&) { return Platform::FaceMatch::Missing; });
  ClearLog();
  TextLetter unmeasured;
  Create(unmeasured, FontKey("ＭＳ 明朝", 22), "漢");
  EXPECT_EQ(unmeasured.board, nullptr);
  EXPECT_EQ(Log(),
            "フォントがインストールされていません。文字を表示できません。(ＭＳ 明朝)\r\n"
            "TextLetter: create board failed.(漢)\r\n");

  for (TextLetter* letter : {&empty, &unmeasured}) {
    EXPECT_EQ(letter->GetWidth(), 0);
    EXPECT_EQ(letter->GetHeight(), 0);
    EXPECT_EQ(letter->GetAlpha(), 255);
    letter->SetAlpha(0);
    letter->SetColour(0);
    DrawFrame([&] { letter->Draw(nullptr); });
  }
}

}  // namespace
