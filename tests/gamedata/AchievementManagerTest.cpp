/*
 * Drives the achievement notice queue on the headless graphics fixture. SetUp opens an in-memory
 * game database whose sub-scenario rows map flags to picture names, copies two test images into
 * the texture folder's Adv folder, and adds each flag as a system variable at 0. Each test sets
 * flags through OnFlagSet, steps the queue with Update, and then checks the front notice's
 * position, width, alpha and state, or the pixels Draw leaves in the screen target. A notice's
 * state goes from 0 to 1 to 2 across slide-in, hold and fade, and a queued second notice stays put
 * until the first has gone.
 */
#include "gamedata/AchievementManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/GraphicsTestBase.h"
#include "io/DataBaseManager.h"
#include "variables/SystemVariableManager.h"

namespace {

using GameData::AchievementManager;

// Sub-scenario flags of a game database in memory; the pictures in the texture folder's
// "Adv" folder.
class AchievementManagerTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(1024, 576);
    auto& gameData = IO::DataBaseManager::GetInstance()->gameData;
    gameData.Close();
    ASSERT_TRUE(gameData.Open(":memory:"));
    // Each row is a case for the tests below: sub03 is marked as a recollection, sub04 has no
    // picture name, sub05 has two rows, sub06 names a picture that is never installed, and sub07
    // gives a path that climbs out of the Adv folder.
    ASSERT_TRUE(gameData.Execute(
        "CREATE TABLE special_subscenario_item (flag_name TEXT, is_memory INTEGER, achivement TEXT);"
        "INSERT INTO special_subscenario_item VALUES ('sub01', 0, 'first'), ('sub02', 0, 'second'),"
        " ('sub03', 1, 'first'), ('sub04', 0, ''), ('sub05', 0, 'first'), ('sub05', 0, 'second'),"
        " ('sub06', 0, 'missing'), ('sub07', 0, '..\\..\\Program\\first');"));
    InstallTexture(Image("picture.png"), "Adv/first.png");
    InstallTexture(Image("sheet.png"), "Adv/second.png");
    auto& flags = Variable::SystemVariableManager::GetInstance()->variables;
    for (const char* flag : {"sub01", "sub02", "sub03", "sub04", "sub05", "sub06", "sub07"}) flags.Add(flag, 0);
    // Cleared after setup, so Log() holds only what the notices write.
    ClearLog();
  }

  AchievementManager& Notices() { return *AchievementManager::GetInstance(); }
  // Valid only while the queue is non-empty and its front has a board; the sub06 and sub07 notices
  // have a null board.
  const Drawing::TextureBoard& Front() { return *Notices().queue.front()->board; }
};

TEST_F(AchievementManagerTest, ANoticeSlidesInHoldsAndFadesOverOneHundredAndSixUpdates) {
  Notices().OnFlagSet("sub01", 1);
  ASSERT_EQ(Notices().queue.size(), 1u);
  // A new notice starts just off the right edge of the 1024-wide game, and its board takes the
  // width of first.png.
  EXPECT_EQ(Front().x, 1024);
  EXPECT_EQ(Front().y, 64);
  EXPECT_EQ(Front().vertex->width, 300);
  std::vector<int> xs;
  for (int update = 0; update < 32; ++update) {
    Notices().Update();
    xs.push_back(Front().x);
  }
  EXPECT_EQ(xs.front(), 1024);
  // Slide-in: by the 31st update the notice has come 296 pixels in, to x 728, and the 32nd update
  // settles it one pixel back at 729.
  EXPECT_EQ(xs[30], 1024 - 296);
  EXPECT_EQ(xs.back(), 729);
  EXPECT_TRUE(std::is_sorted(xs.rbegin() + 1, xs.rend()));  // then one pixel back
  EXPECT_EQ(Notices().queue.front()->state, 1);
  // The hold lasts 61 updates at full alpha, and then state 2 begins the fade.
  for (int update = 0; update < 61; ++update) {
    EXPECT_EQ(Front().vertex->alpha, 255);
    Notices().Update();
  }
  EXPECT_EQ(Notices().queue.front()->state, 2);
  std::vector<int> alphas;
  for (int update = 0; update < 12; ++update) {
    Notices().Update();
    alphas.push_back(Front().vertex->alpha);
  }
  // Alpha falls by 20 per update from 255, and the update after 15 empties the queue. In all, 32 +
  // 61 + 12 + 1 = 106 updates, as the test name says.
  EXPECT_EQ(alphas, (std::vector<int>{235, 215, 195, 175, 155, 135, 115, 95, 75, 55, 35, 15}));
  Notices().Update();
  EXPECT_TRUE(Notices().queue.empty());
}

TEST_F(AchievementManagerTest, ASecondNoticeWaitsUntilTheFirstHasFaded) {
  Notices().OnFlagSet("sub01", 1);
  Notices().OnFlagSet("sub02", 3);
  ASSERT_EQ(Notices().queue.size(), 2u);
  AchievementManager::Achievement* second = Notices().queue.back().get();
  // Runs the first notice's full 106 updates; through all of them the second board must not move
  // from x 1024.
  for (int update = 0; update < 106; ++update) {
    EXPECT_EQ(second->board->x, 1024) << update;
    Notices().Update();
  }
  ASSERT_EQ(Notices().queue.size(), 1u);
  EXPECT_EQ(Notices().queue.front().get(), second);
  // The waiting notice's counter stays 0 and only starts counting once it reaches the front.
  EXPECT_EQ(second->counter, 0);
  Notices().Update();
  EXPECT_EQ(second->counter, 1);
}

TEST_F(AchievementManagerTest, OnlyAFirstNonZeroValueOfAFlagWithAPictureGivesANotice) {
  // Presetting sub02 to 1 makes the later value 2 a change from non-zero, which gives no notice.
  Variable::SystemVariableManager::GetInstance()->SetValue("sub02", 1);
  Notices().OnFlagSet("sub01", 0);        // set to 0
  Notices().OnFlagSet("sub02", 2);        // already reached
  Notices().OnFlagSet("sub03", 1);        // a recollection
  Notices().OnFlagSet("sub04", 1);        // no picture
  Notices().OnFlagSet("unknown", 1);      // no row
  EXPECT_TRUE(Notices().queue.empty());
  // sub05 has two rows. Width 400 is second.png's, the later row's picture, and only one notice is
  // queued.
  Notices().OnFlagSet("sub05", 1);        // the last row's picture, once
  ASSERT_EQ(Notices().queue.size(), 1u);
  EXPECT_EQ(Front().vertex->width, 400);
  Notices().Clear();
  EXPECT_TRUE(Notices().queue.empty());
}

// Both bad pictures still queue a notice, but with a null board and a log message. Draw runs with
// that null board in front, and a single Update removes the notice.
TEST_F(AchievementManagerTest, APictureThatCannotBeLoadedOrLeavesItsFolderDrawsNothingAndGoesAtOnce) {
  for (const char* flag : {"sub06", "sub07"}) {
    ClearLog();
    Notices().OnFlagSet(flag, 1);
    ASSERT_EQ(Notices().queue.size(), 1u);
    EXPECT_EQ(Notices().queue.front()->board, nullptr);
    EXPECT_NE(Log(), "") << flag;
    Notices().Draw();
    Notices().Update();
    EXPECT_TRUE(Notices().queue.empty());
  }
}

TEST_F(AchievementManagerTest, TheFrontNoticeIsDrawnWithoutAParentTransform) {
  Notices().OnFlagSet("sub01", 1);
  for (int update = 0; update < 40; ++update) Notices().Update();
  // 40 updates means 32 to settle at x 729 plus 8 of the hold, so alpha is still 255.
  const auto pixels = Drawn([&] { Notices().Draw(); });
  // Column 728 lies just left of the settled notice, so it keeps the target's white clear colour.
  EXPECT_TRUE(IsClear(TargetAt(pixels, 728, 100)));
  // A point inside the picture shows the picture's own colour, which shows the board is drawn at
  // its own x and y with nothing added.
  const Rgba inside = TargetAt(pixels, 729 + 10, 64 + 20);
  EXPECT_EQ(inside.r, 10);
  EXPECT_EQ(inside.g, 20);
  EXPECT_EQ(inside.b, 50);
  // 200 rows down is below the picture, so the target is clear there again.
  EXPECT_TRUE(IsClear(TargetAt(pixels, 729 + 10, 64 + 200)));
}

}  // namespace
