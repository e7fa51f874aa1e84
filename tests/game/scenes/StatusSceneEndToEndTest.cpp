/*
 * Tests the status screen, pushed over the opener scene, on the sample game. Each gauge counts
 * from zero toward its target by one a frame. Shown reads the three drawn digits from the screen's
 * pixels, so the tests check both the gauge values and what is actually painted.
 */
#include <gtest/gtest.h>

#include "game/scenes/GameScreensTest.h"
#include "game/scenes/StatusScene.h"
#include "objects/BoardObject.h"

namespace {

using namespace GameScreensTest;

class StatusSceneEndToEndTest : public GameScreenTest<Scenes::StatusScene> {
protected:
  static void SetUpTestSuite() { BuildGame("status-game", kGame); }
  // The three digits of the gauge as the screen shows them (tools/orvtools/sampletitle.py).
  std::string Shown(int gauge) {
    std::string shown;
    for (int place = 0; place < 3; ++place) {
      // Gauge g's digit at place p starts at x 36 + 122g + 34p and y 340; for gauge 1, place 2,
      // that is x 226.
      const int digit = DigitAt(36 + 122 * gauge + 34 * place, 340, 40, 48, 5);
      // An unrecognised digit becomes '?', so a bad draw shows up as a mismatch rather than a
      // crash.
      shown += digit < 0 ? '?' : static_cast<char>('0' + digit);
    }
    return shown;
  }
};

TEST_F(StatusSceneEndToEndTest, EachGaugeCountsUpToItsValueOneAFrame) {
  StartEngine(2);
  Variables().SetValue("HQNキャラA好感度", 50);
  Variables().SetValue("HQNキャラB好感度", 3);
  Variables().SetValue("HQNキャラC好感度", 5000);
  Variables().SetValue("HQNキャラD好感度", -7);
  auto& manager = Manager();
  manager.PushScene(manager.CreateScene("StatusScene"), scene);
  screen = dynamic_cast<Scenes::StatusScene*>(manager.currentScene);
  ASSERT_NE(screen, nullptr);
  // Wait until the first gauge starts moving, then count the remaining frames from that value.
  // This proves the step is exactly one a frame, reaching 49 and then 50.
  harness->RunUntil([&] { return screen->gauges[0].value > 0; });
  const int first = screen->gauges[0].value;
  harness->RunFrames(49 - first);
  EXPECT_EQ(screen->gauges[0].value, 49);
  Frames(1);
  EXPECT_EQ(screen->gauges[0].value, 50);
  EXPECT_EQ(Shown(0), "050");
  harness->RunFrames(5);
  EXPECT_EQ(screen->gauges[0].value, 50);
  EXPECT_EQ(screen->gauges[1].value, 3);
  // A value of 5000 gives a target of 999, and -7 gives 0.
  EXPECT_EQ(screen->gauges[2].target, 999);
  EXPECT_EQ(screen->gauges[3].target, 0);
  EXPECT_EQ(screen->gauges[4].value, 0);
  Frames(1);
  EXPECT_EQ(Shown(0), "050");
  EXPECT_EQ(Shown(1), "003");
  EXPECT_EQ(Shown(4), "000");
  Shoot("status");
  Back();
  EXPECT_EQ(manager.currentScene, scene);
}

TEST_F(StatusSceneEndToEndTest, VariablesThePlayDoesNotHaveShowZero) {
  StartEngine(2);
  EditGameData("delete from playvariable where name like 'HQN%'");
  // Reloading after the delete leaves no HQN variable in play, so every gauge has nothing to read.
  Variables().Initialize(IO::DataBaseManager::GetInstance()->gameData);
  Push("StatusScene");
  for (int gauge = 0; gauge < 8; ++gauge) {
    EXPECT_EQ(Shown(gauge), "000") << gauge;
    EXPECT_EQ(screen->gauges[static_cast<std::size_t>(gauge)].target, 0) << gauge;
    // A zero gauge's bar rests at y 320.
    EXPECT_EQ(screen->gauges[static_cast<std::size_t>(gauge)].bar->y, 320.0f) << gauge;
  }
}

}  // namespace
