/*
 * Checks that a board object draws its sheet rectangle at position plus offset, under an optional
 * parent transform, with corner tints and alpha applied. It also checks that image names outside
 * the content folders are refused with a log entry. The setup installs the sheet under a slash
 * path and names it with a backslash, and the object finds it by that form.
 */
#include "objects/BoardObject.h"

#include "graphics/GraphicsTestBase.h"

namespace {

// sheet.png: texel (x, y) is (x % 256, y, x / 256 * 100 + 7).
class BoardObjectTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(160, 120);
    InstallTexture(Image("sheet.png"), "UI/sheet.png");
    object.image = "UI\\sheet.png";
    object.rect = {100, 10, 20, 10};
    object.alpha = 255;
    object.Initialize();
    ASSERT_NE(object.board, nullptr);
  }

  std::vector<std::uint8_t> Draw(const Platform::Matrix* parent = nullptr) {
    return Drawn([&] { object.Draw(parent); });
  }

  static bool Same(Rgba pixel, int r, int g, int b) { return pixel.r == r && pixel.g == g && pixel.b == b; }

  Objects::BoardObject object;
};

}  // namespace

TEST_F(BoardObjectTest, DrawsItsRectangleAtPositionPlusOffsetAfterTheParent) {
  object.x = 30;
  object.y = 40;
  object.offsetX = 2;
  object.offsetY = 3;
  EXPECT_EQ(object.GetWidth(), 20);
  EXPECT_EQ(object.GetHeight(), 10);
  auto pixels = Draw();
  // Point (32, 43) is x 30 + 2 and y 40 + 3 and shows the rectangle's top-left texel (100, 10);
  // point (51, 52) shows its last texel (119, 19).
  EXPECT_TRUE(Same(TargetAt(pixels, 32, 43), 100, 10, 7));
  EXPECT_TRUE(Same(TargetAt(pixels, 51, 52), 119, 19, 7));
  EXPECT_TRUE(Same(TargetAt(pixels, 31, 43), 255, 255, 255));
  EXPECT_TRUE(Same(TargetAt(pixels, 52, 43), 255, 255, 255));

  const Platform::Matrix parent = Platform::Matrix::Translation(50, 20, 0);
  pixels = Draw(&parent);
  // The parent translation moves the same top-left corner by (50, 20).
  EXPECT_TRUE(Same(TargetAt(pixels, 82, 63), 100, 10, 7));
  EXPECT_TRUE(Same(TargetAt(pixels, 81, 63), 255, 255, 255));
}

TEST_F(BoardObjectTest, CornerColoursTintWithoutTheirAlphaAndOnlyTheLowByteOfAlphaCounts) {
  object.colorLeftTop = object.colorLeftBottom = object.colorRightTop = object.colorRightBottom = 0x00FF0000u;
  auto pixels = Draw();
  // Pixel (5, 5) shows texel (105, 15); a red tint keeps red and zeroes green and blue, and the
  // tint's zero alpha does not hide the object.
  EXPECT_TRUE(Same(TargetAt(pixels, 5, 5), 105, 0, 0));

  // 256 has a low byte of 0, so the object vanishes and the white background shows.
  object.alpha = 256;
  pixels = Draw();
  EXPECT_TRUE(Same(TargetAt(pixels, 5, 5), 255, 255, 255));
}

TEST_F(BoardObjectTest, AnImageOutsideTheContentFoldersIsRefused) {
  Objects::BoardObject outside;
  outside.rect = {0, 0, 4, 4};
  // A relative climb with backslashes, an absolute path, and a slash path climbing out of UI are
  // each refused.
  for (const char* name : {"..\\..\\sheet.png", "/etc/passwd", "UI/../../x.png"}) {
    ClearLog();
    outside.image = name;
    outside.Initialize();
    EXPECT_EQ(outside.board, nullptr) << name;
    EXPECT_NE(Log().find("Content name refused"), std::string::npos) << name;
  }
}
