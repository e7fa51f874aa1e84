/*
 * Tests Screen::Place's arithmetic for fitting the game picture onto a display. On the headless
 * graphics fixture it also tests how the scene manager's Draw and DirectXGraphics reset the device
 * on the first frame and after mode switches, copy the screen target to the back buffer, and
 * refuse full screen on a desktop smaller than the game. The placement tests are plain calls. The
 * others start the engine with Start, draw through DrawFrame, and read pixels back with ReadTarget
 * and ReadBackBuffer.
 */
#include <gtest/gtest.h>

#include "graphics/GraphicsTestBase.h"

namespace {

using Drawing::Screen;

// The display size goes in and the expected placement comes out.
struct PlacementCase {
  int displayWidth, displayHeight;
  int width, height, x, y;
  // Names each case by its display size in gtest output.
  friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.displayWidth << "x" << c.displayHeight; }
};

class FullScreenPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(FullScreenPlacementTest, ScalesByTheWidthRatioAndCentres) {
  const PlacementCase& c = GetParam();
  // Full screen scales by displayWidth / 1024 and centres vertically. For example, 1280x1024 gives
  // 1280x720 and y = (1024 − 720) / 2 = 152.
  Screen::Placement placement = Screen::Place(true, c.displayWidth, c.displayHeight, 1024, 576);
  EXPECT_EQ(placement.width, c.width);
  EXPECT_EQ(placement.height, c.height);
  EXPECT_EQ(placement.x, c.x);
  EXPECT_EQ(placement.y, c.y);
}

// In the 2560x1080 case the width ratio still decides: the 1440-row picture is taller than the
// display, so y = (1080 − 1440) / 2 = −180.
INSTANTIATE_TEST_SUITE_P(Desktops, FullScreenPlacementTest,
                         ::testing::Values(PlacementCase{1280, 1024, 1280, 720, 0, 152},
                                           PlacementCase{1920, 1080, 1920, 1080, 0, 0},
                                           PlacementCase{2560, 1080, 2560, 1440, 0, -180},
                                           PlacementCase{1024, 768, 1024, 576, 0, 96}));

TEST(ScreenPlacementTest, DisplayPointMapsBackToTheGamePoint) {
  Screen::Placement placement = Screen::Place(true, 1920, 1080, 1024, 576);
  const float scale = static_cast<float>(placement.width) / 1024.0f;
  // Inverting the placement, the display centre (960, 540) minus the offset, divided by the 1.875
  // scale, lands on the game's centre (512, 288).
  EXPECT_FLOAT_EQ((960 - placement.x) / scale, 512.0f);
  EXPECT_FLOAT_EQ((540 - placement.y) / scale, 288.0f);
}

TEST(ScreenPlacementTest, WindowIsOneToOne) {
  // A window ignores the display size: the picture stays one to one at the origin.
  Screen::Placement placement = Screen::Place(false, 1920, 1080, 1024, 576);
  EXPECT_EQ(placement.width, 1024);
  EXPECT_EQ(placement.height, 576);
  EXPECT_EQ(placement.x, 0);
  EXPECT_EQ(placement.y, 0);
}

class DirectXGraphicsTest : public GraphicsTestBase {
protected:
  // The offscreen desktop is 1024 x 768.
  static constexpr int kDesktopWidth = 1024;
  static constexpr int kDesktopHeight = 768;

  // A 10x10 blank board with all four corner colours set to `colour`, so it draws a flat square at
  // (x, y); 0xFFFF0000 reads back as red.
  Drawing::TextureBoard* Square(int x, int y, std::uint32_t colour) {
    Drawing::TextureBoard* board = Boards().CreateBlankBoard(10, 10, 0);
    board->vertex->colorLeftTop = board->vertex->colorLeftBottom = colour;
    board->vertex->colorRightTop = board->vertex->colorRightBottom = colour;
    board->x = x;
    board->y = y;
    return board;
  }
};

TEST_F(DirectXGraphicsTest, FirstFrameOnlyResetsAndSizesTheWindow) {
  Start(800, 450);
  ClearLog();
  auto* scenes = Scenes::SceneManager::GetInstance();
  ASSERT_EQ(scenes->deviceReady, 0);
  testing::internal::CaptureStderr();
  // The first Draw only resets the device and sets deviceReady, returning 0 without drawing a
  // frame. The reset goes to the log and not to stderr, and the window and back buffer take the
  // 800x450 game size.
  EXPECT_EQ(scenes->Draw(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the reset's result is no news for the terminal";
  EXPECT_EQ(scenes->deviceReady, 1);
  EXPECT_NE(Log().find("reset:OK\n"), std::string::npos);
  int width = 0, height = 0;
  window.GetClientSize(width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 450);
  EXPECT_EQ(Graphics().presentParameters.Windowed, 1);
  EXPECT_EQ(Device().GetBackBuffer()->Width(), 800);
}

TEST_F(DirectXGraphicsTest, WindowFrameCopiesTheTargetOneToOne) {
  Start(320, 180);
  Drawing::TextureBoard* red = Square(5, 7, 0xFFFF0000u);
  DrawFrame([&] { red->Draw(nullptr); });
  auto target = ReadTarget();
  auto back = ReadBackBuffer();
  ASSERT_EQ(target.size(), back.size());
  // Only the three colour bytes of each 4-byte pixel are compared; the alpha byte is not.
  for (std::size_t i = 0; i < target.size(); i += 4)
    for (int c = 0; c < 3; ++c) ASSERT_EQ(back[i + c], target[i + c]) << i / 4;
  EXPECT_EQ(At(back, 320, 5, 7).r, 255);
  EXPECT_EQ(At(back, 320, 5, 7).g, 0);
}

TEST_F(DirectXGraphicsTest, WithNoSceneNothingIsDrawnAndTheDeviceIsNotReset) {
  Start(320, 180);
  auto* scenes = Scenes::SceneManager::GetInstance();
  Scenes::Scene* scene = scenes->currentScene;
  // With no current scene, Draw returns 0 and deviceReady stays 0, so no reset happens. The scene
  // is put back so that TearDown and the final frame still work.
  scenes->currentScene = nullptr;
  EXPECT_EQ(scenes->Draw(), 0);
  EXPECT_EQ(scenes->deviceReady, 0);
  scenes->currentScene = scene;
  DrawFrame([] {});
}

TEST_F(DirectXGraphicsTest, FullScreenCopyIsScaledAndCentred) {
  // A 512x256 game on the 1024x768 desktop doubles to 1024x512 at y = (768 − 512) / 2 = 128. Rows
  // 128 to 639 hold the picture and its white clear colour, and the rows outside are bars.
  Start(512, 256, 1);
  Drawing::TextureBoard* red = Square(0, 0, 0xFFFF0000u);
  DrawFrame([&] { red->Draw(nullptr); });
  EXPECT_EQ(Graphics().presentParameters.Windowed, 0);
  EXPECT_EQ(Graphics().displayWidth, kDesktopWidth);
  EXPECT_EQ(Graphics().displayHeight, kDesktopHeight);
  auto back = ReadBackBuffer();
  ASSERT_EQ(back.size(), static_cast<std::size_t>(kDesktopWidth) * kDesktopHeight * 4);
  auto at = [&](int x, int y) { return At(back, kDesktopWidth, x, y); };
  // 1024 x 512 at (0, 128): bars above and below.
  EXPECT_EQ(at(100, 127).r, 0);
  EXPECT_EQ(at(100, 128).r, 255);
  EXPECT_EQ(at(100, 128).g, 255);
  EXPECT_EQ(at(100, 639).g, 255);
  EXPECT_EQ(at(100, 640).g, 0);
  // The 10 x 10 square doubles.
  for (auto [x, y] : {std::pair{1, 129}, {17, 129}, {1, 145}, {17, 145}}) {
    EXPECT_EQ(at(x, y).r, 255) << x << "," << y;
    EXPECT_EQ(at(x, y).g, 0) << x << "," << y;
  }
  EXPECT_EQ(at(22, 129).g, 255);
  EXPECT_EQ(at(1, 150).g, 255);
}

TEST_F(DirectXGraphicsTest, FullScreenIsRefusedWhenTheDesktopIsSmallerThanTheGame) {
  // The 1280-wide game is wider than the 1024-wide desktop, so SetFullscreenParameters returns
  // false, logs the refusal and keeps the windowed game size, yet still marks a reset as pending.
  Start(1280, 720);
  ClearLog();
  EXPECT_FALSE(Graphics().SetFullscreenParameters());
  EXPECT_NE(Log().find("フルスクリーン化できません"), std::string::npos);
  EXPECT_EQ(Graphics().presentParameters.Windowed, 1);
  EXPECT_EQ(Graphics().displayWidth, 1280);
  EXPECT_EQ(Graphics().displayHeight, 720);
  EXPECT_TRUE(Graphics().resetPending);

  // With the option on, a reset keeps the window and still draws.
  SetFullscreenOption(1);
  DrawFrame([] {});
  EXPECT_EQ(Graphics().presentParameters.Windowed, 1);
  EXPECT_EQ(Device().GetBackBuffer()->Width(), 1280);
}

TEST_F(DirectXGraphicsTest, SwitchingModesClearsDeviceReadyAndTheNextFrameResets) {
  Start(512, 256);
  DrawFrame([] {});
  auto* scenes = Scenes::SceneManager::GetInstance();
  // Full-screen parameters take the desktop width for the back buffer and set resetPending. The
  // next Draw performs the reset, returns 0 and clears the flag, and only the frame after that
  // draws at the new size.
  EXPECT_TRUE(Graphics().SetFullscreenParameters());
  EXPECT_EQ(Graphics().presentParameters.BackBufferWidth, kDesktopWidth);
  EXPECT_TRUE(Graphics().resetPending);
  SetFullscreenOption(1);
  EXPECT_EQ(scenes->Draw(), 0);
  EXPECT_FALSE(Graphics().resetPending);
  DrawFrame([] {});
  EXPECT_EQ(Device().GetBackBuffer()->Width(), kDesktopWidth);

  // Going back to a window resets to the game's 512 width, and displayWidth follows.
  Graphics().SetWindowedParameters();
  EXPECT_TRUE(Graphics().resetPending);
  SetFullscreenOption(0);
  DrawFrame([] {});
  EXPECT_EQ(Device().GetBackBuffer()->Width(), 512);
  EXPECT_EQ(Graphics().displayWidth, 512);
}

TEST_F(DirectXGraphicsTest, BoardsSurviveAReset) {
  Start(320, 180);
  Drawing::TextureBoard* red = Square(0, 0, 0xFFFF0000u);
  Drawing::TextureBoard* picture = Boards().CreateBoardFromImage(Image("solid.png"));
  ASSERT_NE(picture, nullptr);
  picture->x = 50;
  DrawFrame([] {});
  // Windowed parameters set between frames force a device reset. Both the blank board and the
  // image board must still draw afterwards; EXPECT_NEAR allows the picture's red one step of
  // difference.
  Graphics().SetWindowedParameters();
  DrawFrame([&] {
    red->Draw(nullptr);
    picture->Draw(nullptr);
  });
  auto target = ReadTarget();
  EXPECT_EQ(TargetAt(target, 3, 3).r, 255);
  EXPECT_NEAR(TargetAt(target, 53, 3).r, 227, 1);
}

}  // namespace
