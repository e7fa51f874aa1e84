/*
 * Drives a pan-and-zoom camera frame by frame on a 1024 by 576 screen and checks the matrices it
 * builds. MoveTo, ZoomTo and ResetView only set a target and a frame count, and nothing changes
 * until UpdateMove or UpdateZoom is called. A move of f frames settles after f + 1 updates. The
 * tests read the projection and view matrices directly, or use them through the scene to draw a
 * board, where a pan shows as the picture shifting by minus the camera position.
 */
#include "graphics/MovableCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/GraphicsTestBase.h"

namespace {

class MovableCameraTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(1024, 576);
    // Reset runs after Start so every test begins at zoom 1 at the origin, whatever the camera
    // object held before.
    camera.Reset();
  }

  // Where a game point lands in normalised device coordinates.
  static void Project(const Platform::Matrix& m, float x, float y, float& outX, float& outY) {
    // Row-vector convention: x feeds through m[0][*], y through m[1][*], and the translation sits
    // in row 3; z is taken as zero.
    outX = x * m.m[0][0] + y * m.m[1][0] + m.m[3][0];
    outY = x * m.m[0][1] + y * m.m[1][1] + m.m[3][1];
  }

  Drawing::MovableCamera camera;
};

TEST_F(MovableCameraTest, PanEasesOutOfTheStartAndLandsOnTheTarget) {
  camera.MoveTo({100, 0}, 10);
  std::vector<float> positions;
  for (int i = 0; i < 12; ++i) {
    camera.UpdateMove();
    positions.push_back(camera.positionX);
  }
  EXPECT_FLOAT_EQ(positions[0], 0.0f);
  // 19 is 100 × (1 − 0.9²), the second update being one tenth of the way along.
  EXPECT_FLOAT_EQ(positions[1], 19.0f);
  EXPECT_FLOAT_EQ(positions[10], 100.0f);
  EXPECT_FLOAT_EQ(positions[11], 100.0f);  // idle after f + 1 updates
  EXPECT_EQ(camera.moveFramesLeft, -1);
  // The picture moves by minus the position.
  EXPECT_FLOAT_EQ(camera.view.m[3][0], -100.0f);
}

TEST_F(MovableCameraTest, FrameCountsOfZeroJumpAndNegativeOnesNeverMove) {
  // A frame count of zero applies the target in full on the next update.
  camera.MoveTo({30, 40}, 0);
  camera.UpdateMove();
  EXPECT_FLOAT_EQ(camera.positionX, 30.0f);
  EXPECT_FLOAT_EQ(camera.positionY, 40.0f);

  // A negative count leaves the position where it is but still records the target.
  camera.MoveTo({90, 90}, -2);
  camera.UpdateMove();
  EXPECT_FLOAT_EQ(camera.positionX, 30.0f);
  EXPECT_FLOAT_EQ(camera.moveTargetX, 90.0f);
}

TEST_F(MovableCameraTest, ZoomNarrowsTheProjectionAboutTheCentre) {
  // Thirty frames need 31 updates to land.
  camera.ZoomTo(2.0f, 30);
  for (int i = 0; i < 31; ++i) camera.UpdateZoom();
  EXPECT_FLOAT_EQ(camera.zoom, 2.0f);
  float x, y;
  // At zoom 2 about the centre the visible area is the middle half, 256 to 768 across and 144 to
  // 432 down, so those corners map to the device corners with y pointing up.
  Project(camera.projection, 256.0f, 144.0f, x, y);
  EXPECT_FLOAT_EQ(x, -1.0f);
  EXPECT_FLOAT_EQ(y, 1.0f);
  Project(camera.projection, 768.0f, 432.0f, x, y);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, -1.0f);
}

TEST_F(MovableCameraTest, ResetViewAndResetReturnToThePlainCamera) {
  const Platform::Matrix plainProjection = camera.projection;
  const Platform::Matrix plainView = camera.view;
  camera.ZoomTo(3.0f, 0);
  camera.MoveTo({50, 60}, 0);
  camera.UpdateZoom();
  camera.UpdateMove();
  // ResetView undoes the zoom and the pan together, and still needs both updates to apply.
  camera.ResetView(0);
  camera.UpdateZoom();
  camera.UpdateMove();
  EXPECT_FLOAT_EQ(camera.zoom, 1.0f);
  EXPECT_FLOAT_EQ(camera.positionX, 0.0f);
  EXPECT_EQ(camera.projection, plainProjection);

  camera.MoveTo({100, 0}, 10);
  camera.UpdateMove();
  camera.UpdateMove();
  // Reset cancels a pan two steps in: moveFramesLeft returns to -1 and the position to 0.
  camera.Reset();
  camera.UpdateMove();
  EXPECT_EQ(camera.moveFramesLeft, -1);
  EXPECT_FLOAT_EQ(camera.positionX, 0.0f);
  EXPECT_EQ(camera.view, plainView);
}

TEST_F(MovableCameraTest, ZoomOfZeroNegativeOrNotANumberIsRefused) {
  // Each refused value, infinity included, is logged and leaves the target at 1 with no zoom
  // pending.
  for (float scale : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    ClearLog();
    camera.ZoomTo(scale, 5);
    EXPECT_EQ(camera.zoomFramesLeft, -1) << scale;
    EXPECT_FLOAT_EQ(camera.zoomTarget, 1.0f);
    EXPECT_NE(Log().find("Camera: zoom"), std::string::npos) << scale;
  }
  camera.UpdateZoom();
  EXPECT_FLOAT_EQ(camera.zoom, 1.0f);
}

TEST_F(MovableCameraTest, PannedCameraMovesThePicture) {
  Drawing::TextureBoard* board = Boards().CreateBlankBoard(4, 4, 0);
  ASSERT_NE(board, nullptr);
  board->vertex->colorLeftTop = board->vertex->colorLeftBottom = 0xFF0000FFu;
  board->vertex->colorRightTop = board->vertex->colorRightBottom = 0xFF0000FFu;
  board->x = 100;
  board->y = 50;
  camera.MoveTo({30, 20}, 0);
  camera.UpdateMove();
  // With the camera at (30, 20), the 4 by 4 board at (100, 50) lands on pixels 70–73 by 30–33. The
  // pixels beside it and the board's unpanned spot stay white.
  DrawFrame([&] {
    auto* scene = Scenes::SceneManager::GetInstance()->currentScene;
    scene->ApplyCamera(camera, &Device());
    board->Draw(nullptr);
  });
  auto pixels = ReadTarget();
  EXPECT_EQ(TargetAt(pixels, 70, 30).r, 0);
  EXPECT_EQ(TargetAt(pixels, 73, 33).r, 0);
  EXPECT_EQ(TargetAt(pixels, 74, 33).r, 255);
  EXPECT_EQ(TargetAt(pixels, 69, 30).r, 255);
  EXPECT_EQ(TargetAt(pixels, 100, 50).r, 255);
}

}  // namespace
