/*
 * Tests loading, timing and drawing of the stop-motion animation against fixture files. Valid
 * files give frame durations, cell indices and a board one cell in size, while malformed files are
 * refused with a log line and leave the object empty. Update changes frames by a fake engine clock
 * in Loop and Once modes, and Draw picks each frame's cell from the sheet row by row, optionally
 * mirrored. The sheet's texel formula lets each drawn pixel's colour name the sheet texel it came
 * from.
 */
#include "objects/StopMotionAnimation.h"

#include <filesystem>

#include "graphics/GraphicsTestBase.h"
#include "platform/system/Clock.h"

namespace {

// The fixtures of tests/fixtures/frm in the texture folder's "Animation", with sheet.png
// (texel (x, y) = (x % 256, y, x / 256 * 100 + 7)) as their sheet "cells.png".
class StopMotionAnimationTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    // A 200 x 120 target holds a 100 x 50 cell drawn at (10, 20), whose far corner is (109, 69).
    Start(200, 120);
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ORVANE_FIXTURES) + "/frm"))
      InstallTexture(entry.path().string(), "Animation/" + entry.path().filename().string());
    // With this sheet, red is x % 256 and blue tells the half: x = 299 reads back as red 43 and
    // blue 107, and x = 200 as red 200 and blue 7.
    InstallTexture(Image("sheet.png"), "Animation/cells.png");
    // The installs above may log, so the log is emptied for the tests' Log() checks.
    ClearLog();
  }

  // Alpha is ignored; only the three colour channels are compared.
  bool Same(const std::vector<std::uint8_t>& pixels, int x, int y, int r, int g, int b) const {
    const Rgba p = TargetAt(pixels, x, y);
    return p.r == r && p.g == g && p.b == b;
  }

  // Update reads this clock, so the first update stamps lastChange with 5000.
  Platform::FakeClock clock{5000};
};

}  // namespace

TEST_F(StopMotionAnimationTest, AValidFileGivesItsFramesAndABoardOfOneCell) {
  Objects::StopMotionAnimation animation;
  // Load answers 1 when the file is taken and 0 when it is refused.
  ASSERT_EQ(animation.Load("valid"), 1);
  EXPECT_EQ(animation.frameCount, 4);
  EXPECT_EQ(animation.durations, (std::vector<int>{100, 50, 200, 0}));
  EXPECT_EQ(animation.cells, (std::vector<int>{0, 1, 2, 3}));
  ASSERT_NE(animation.board, nullptr);
  // The board is one cell in size, not the whole sheet.
  EXPECT_EQ(animation.board->vertex->width, 100);
  EXPECT_EQ(animation.board->vertex->height, 50);

  Objects::StopMotionAnimation empty;
  EXPECT_EQ(empty.Load("no-frames"), 1);
  EXPECT_EQ(empty.frameCount, 0);
  empty.playMode = Objects::StopMotionAnimation::Loop;
  // With no frames, Update must leave the index at 0 rather than step or wrap.
  empty.Update();
  EXPECT_EQ(empty.frameIndex, 0);

  Objects::StopMotionAnimation cut;
  EXPECT_EQ(cut.Load("name-with-zero"), 1);
  EXPECT_EQ(cut.frameCount, 1);
  // None of the three loads above writes to the log.
  EXPECT_EQ(Log(), "");
}

TEST_F(StopMotionAnimationTest, AMalformedFileIsRefusedWithALogLineAndLeavesNothing) {
  // The last name reaches the valid file through a parent-folder path and is refused all the same.
  for (const char* name : {"cut-in-frames", "cut-in-header", "empty", "negative-name", "name-past-end",
                           "count-past-end", "zero-cell", "cell-wider-than-sheet", "cell-larger-than-picture", "image-outside",
                           "image-absolute", "missing", "..\\Animation\\valid"}) {
    ClearLog();
    Objects::StopMotionAnimation animation;
    EXPECT_EQ(animation.Load(name), 0) << name;
    EXPECT_EQ(animation.board, nullptr) << name;
    EXPECT_EQ(animation.frameCount, 0) << name;
    EXPECT_TRUE(animation.durations.empty()) << name;
    EXPECT_NE(Log(), "") << name;
  }
  Objects::StopMotionAnimation unnamed;
  // An empty name is refused; the log is not checked here.
  EXPECT_EQ(unnamed.Load(""), 0);
}

TEST_F(StopMotionAnimationTest, FramesFollowTheEngineClockAndOnceEndsStoppedOnTheFirst) {
  Objects::StopMotionAnimation animation;
  ASSERT_EQ(animation.Load("valid"), 1);
  animation.playMode = Objects::StopMotionAnimation::Loop;
  // Never started on the clock: the first update moves on.
  animation.Update();
  EXPECT_EQ(animation.frameIndex, 1);
  EXPECT_EQ(animation.lastChange, 5000u);
  // Frame 1 shows for 50 ms, frame 2 for 200, frame 3 for 0.
  const struct {
    std::uint32_t advance;
    int frame;
  } steps[] = {{49, 1}, {1, 2}, {199, 2}, {1, 3}, {0, 0}, {99, 0}, {1, 1}};
  for (const auto& step : steps) {
    clock.Advance(step.advance);
    animation.Update();
    EXPECT_EQ(animation.frameIndex, step.frame) << "at " << clock.Now();
  }

  animation.playMode = Objects::StopMotionAnimation::Once;
  animation.frameIndex = 3;
  animation.lastChange = clock.Now();
  // In Once mode, leaving the last frame returns to frame 0 and switches the mode to Stopped.
  animation.Update();
  EXPECT_EQ(animation.frameIndex, 0);
  EXPECT_EQ(animation.playMode, Objects::StopMotionAnimation::Stopped);
  clock.Advance(1000);
  // Once Stopped, a second's worth of clock moves nothing.
  animation.Update();
  EXPECT_EQ(animation.frameIndex, 0);
}

TEST_F(StopMotionAnimationTest, EachFrameShowsItsCellAlongTheRowsMirroredOnRequest) {
  Objects::StopMotionAnimation animation;
  ASSERT_EQ(animation.Load("valid"), 1);
  // Four frames in a 300-wide sheet of 100 x 50 cells: frame 3 is the first of row 2.
  animation.frameIndex = 3;
  animation.x = 10;
  animation.y = 20;
  auto pixels = Drawn([&] { animation.Draw(); });
  // Frame 3's cell starts at sheet (0, 50), so the top-left pixel shows texel (0, 50).
  EXPECT_TRUE(Same(pixels, 10, 20, 0, 50, 7));
  // The bottom-right pixel of the cell is texel (99, 99).
  EXPECT_TRUE(Same(pixels, 109, 69, 99, 99, 7));

  animation.frameIndex = 2;
  animation.flipHorizontal = 1;
  animation.flipVertical = 1;
  pixels = Drawn([&] { animation.Draw(); });
  // Cell (200, 0) mirrored left to right: its last column first.
  EXPECT_TRUE(Same(pixels, 10, 20, 43, 0, 107));
  // The right edge shows the cell's first column, x = 200.
  EXPECT_TRUE(Same(pixels, 109, 20, 200, 0, 7));

  animation.flipHorizontal = 0;
  pixels = Drawn([&] { animation.Draw(); });
  // With only the vertical flip, the top row shows the cell's last row, y = 49.
  EXPECT_TRUE(Same(pixels, 10, 20, 200, 49, 7));
}

TEST_F(StopMotionAnimationTest, CellsFollowThePictureWhenTheSheetClaimsMore) {
  Objects::StopMotionAnimation animation;
  ASSERT_EQ(animation.Load("sheet-larger-than-picture"), 1);
  // Four cells to a row of the 400-wide picture, whatever the header claims; frame 8 would
  // lie below the 100-high picture and leaves the cell drawn before.
  const struct {
    int frame, red, green, blue;
  } cells[] = {{3, 44, 0, 107}, {5, 100, 50, 7}, {7, 44, 50, 107}, {8, 44, 50, 107}};
  for (const auto& cell : cells) {
    animation.frameIndex = cell.frame;
    const auto pixels = Drawn([&] { animation.Draw(); });
    EXPECT_TRUE(Same(pixels, 0, 0, cell.red, cell.green, cell.blue)) << "frame " << cell.frame;
  }
}
