#include <gtest/gtest.h>

#include <string>

#include "controls/Button.h"
#include "game/scenes/GameScreensTest.h"
#include "game/scenes/ScenarioSelectScene.h"

namespace {

using namespace GameScreensTest;

class ScenarioSelectSceneEndToEndTest : public GameScreenTest<Scenes::ScenarioSelectScene> {
protected:
  static void SetUpTestSuite() { BuildGame("route-choice-game", kGame); }
  Controls::Button& Route(int n) {
    return *dynamic_cast<Controls::Button*>(screen->layout.Find("sel_route" + std::to_string(n)));
  }
};

TEST_F(ScenarioSelectSceneEndToEndTest, ARouteWithAFlagOpensOnlyWhileTheFlagIsSetAndNotZero) {
  struct Lock {
    const char* what;
    int value;
    const char* flag;
    int enabled;
  };
  const Lock locks[] = {
      {"flag at 0", 0, "route3_open", 0},
      {"flag at 2", 2, "route3_open", 1},
      {"flag at -1", -1, "route3_open", 1},
      {"flag never defined", 2, "never_defined", 0},
  };
  StartEngine(2);
  for (const Lock& lock : locks) {
    SCOPED_TRACE(lock.what);
    System().SetValue("route3_open", lock.value);
    EditGameData(std::string("update scenarioselect set flag = '") + lock.flag + "' where button = 'sel_route3'");
    Push("ScenarioSelectScene");
    EXPECT_EQ(Route(1).enabled, 1);
    EXPECT_EQ(Route(3).enabled, lock.enabled);
    Back();
  }
}

TEST_F(ScenarioSelectSceneEndToEndTest, EnteringAButtonSoundsUnlessItIsLocked) {
  Open("ScenarioSelectScene");
  ASSERT_EQ(Route(3).enabled, 0);
  Sounds().UnloadChannel(Audio::Se);
  MoveTo(RouteButton(3).x, RouteButton(3).y);
  EXPECT_FALSE(Loaded("S_se_022"));
  ClickSpot(RouteButton(3));
  EXPECT_TRUE(Current());
  MoveTo(RouteButton(1).x, RouteButton(1).y);
  EXPECT_TRUE(Loaded("S_se_022"));
  Shoot("route-choice");
}

TEST_F(ScenarioSelectSceneEndToEndTest, ARouteStartsThePlayScreenOnItsScriptWithItsVoice) {
  Open("ScenarioSelectScene");
  ClickSpot(RouteButton(2));
  auto* play = dynamic_cast<Scenes::ScenarioScene*>(Manager().currentScene);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->parent, nullptr);
  EXPECT_TRUE(Loaded("sel_voice2"));
  EXPECT_EQ(Play().scriptFile, "route_b");
  ASSERT_TRUE(PageShown(*play));
  EXPECT_EQ(play->conductor.scriptName, "route_b");
}

TEST_F(ScenarioSelectSceneEndToEndTest, AScriptOutsideTheScenarioFolderStartsNothing) {
  StartEngine(2);
  EditGameData("update scenarioselect set scenario = '..\\..\\Program\\settings' where button = 'sel_route1'");
  Push("ScenarioSelectScene");
  ClickSpot(RouteButton(1));
  EXPECT_TRUE(Current());
  EXPECT_NE(Log().find("outside the scenario folder"), std::string::npos);
}

}  // namespace
