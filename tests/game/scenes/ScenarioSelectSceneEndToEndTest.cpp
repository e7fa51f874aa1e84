/*
 * End-to-end tests of the route select screen on a sample game built once for the suite. The tests
 * cover a route button locked by a flag, the hover sound, a route starting the play screen, a
 * script path that leaves the scenario folder, and a truncated game database. Each test starts the
 * engine, rewrites the game database with SQL, then pushes the screen, which reads the table and
 * flags as it opens.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controls/Button.h"
#include "game/scenes/GameScreensTest.h"
#include "game/scenes/ScenarioSelectScene.h"
#include "support/TestFolder.h"

namespace {

using namespace GameScreensTest;

class ScenarioSelectSceneEndToEndTest : public GameScreenTest<Scenes::ScenarioSelectScene> {
protected:
  static void SetUpTestSuite() { BuildGame("route-choice-game", kGame); }
  Controls::Button& Route(int n) {
    // Dereferences the cast at once, so the layout must hold a Button named "sel_routeN".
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
  // A zero flag locks route 3 and any other value opens it, even -1; a flag name no variable
  // defines stays locked although route3_open is 2.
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
    // Going back lets the next case push a new screen that reads the edited row again.
    Back();
  }
}

TEST_F(ScenarioSelectSceneEndToEndTest, EnteringAButtonSoundsUnlessItIsLocked) {
  Open("ScenarioSelectScene");
  ASSERT_EQ(Route(3).enabled, 0);
  // With the sound effect channel emptied, Loaded reports only sounds played after this point.
  Sounds().UnloadChannel(Audio::Se);
  MoveTo(RouteButton(3).x, RouteButton(3).y);
  EXPECT_FALSE(Loaded("S_se_022"));
  // A click on the locked route leaves the select screen current.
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
  // The play screen replaces the select screen rather than opening over it.
  EXPECT_EQ(play->parent, nullptr);
  EXPECT_TRUE(Loaded("sel_voice2"));
  EXPECT_EQ(Play().scriptFile, "route_b");
  ASSERT_TRUE(PageShown(*play));
  EXPECT_EQ(play->conductor.scriptName, "route_b");
}

TEST_F(ScenarioSelectSceneEndToEndTest, AScriptOutsideTheScenarioFolderStartsNothing) {
  StartEngine(2);
  // The "..\.." climbs out of the scenario folder, so the click must refuse the route and log why.
  EditGameData("update scenarioselect set scenario = '..\\..\\Program\\settings' where button = 'sel_route1'");
  Push("ScenarioSelectScene");
  ClickSpot(RouteButton(1));
  EXPECT_TRUE(Current());
  EXPECT_NE(Log().find("outside the scenario folder"), std::string::npos);
}

// The game database cut short, as a damaged copy of the game would have it: the start names
// the file and what is wrong in one line, the only one about a database (the new save
// database's system variables come from it), and a route that cannot start says so.
TEST_F(ScenarioSelectSceneEndToEndTest, AGameDatabaseCutShortIsNamedOnceAndARouteThatCannotStartSaysSo) {
  const TestSupport::TestFolder damaged("damaged-game");
  const std::string game = damaged.Path() + "game";
  std::filesystem::copy(folder, game, std::filesystem::copy_options::recursive);
  const std::string database = game + "/Program/gamedata.qzed";
  // Halving the copied file's size leaves SQLite reading a malformed image.
  std::filesystem::resize_file(database, std::filesystem::file_size(database) / 2);
  StartEngine(2, game);
  EXPECT_EQ(LinesHolding("The game database " + database + " cannot be read"), 1) << Log();
  EXPECT_EQ(LinesHolding("database disk image is malformed"), 1) << Log();
  EXPECT_EQ(LinesHolding("open game db error"), 0) << Log();
  EXPECT_EQ(LinesHolding("variable initialize error"), 0) << Log();
  // Only that one line may mention a database at all.
  EXPECT_EQ(LinesHolding("database"), 1) << Log();
  Push("ScenarioSelectScene");
  // Clears the start's lines so only the click's message is counted.
  ClearLog();
  ClickSpot(RouteButton(2));
  EXPECT_TRUE(Current());
  EXPECT_EQ(LinesHolding("The route of the button sel_route2 cannot start: the table scenarioselect cannot be read"),
            1)
      << Log();
}

}  // namespace
