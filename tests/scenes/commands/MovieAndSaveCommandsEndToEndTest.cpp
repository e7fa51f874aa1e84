// The movie, save-place, save and touch-area commands on the sample game's play screen:
// the movie screen pushed over play, which waits under it, a save made at
// a save place loading back onto the next page, the system variables written (also past
// another program's lock on the save database), and the touch-area wait prepared.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "harness/SceneGameTest.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "scenario/CommandManager.h"
#include "scenario/states/SkinshipState.h"
#include "controls/Button.h"
#include "scenes/MovieScene.h"
#include "scenes/ScenarioScene.h"
#include "sqlite/PreparedStatement.h"
#include "support/FaultyDisk.h"
#include "support/ScriptFiles.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

namespace {

using Scenario::PlayMode;
using Scenario::StateId;

class MovieAndSaveCommandsEndToEndTest : public SceneGameTest<Scenes::ScenarioScene> {
protected:
  static void SetUpTestSuite() {
    BuildGame("movie-save-commands", kSamplePlayScreenGame);
    ASSERT_TRUE(TestSupport::WriteScripts(
        folder + "/Resource/Scenario",
        {{"movie", {"<bgm name=\"bgm01\">", "<movie file=\"Morvel_logo\">", "<value name=\"route\" value=\"+1\">", "<test>"}},
         {"saveplace", {"＠案内人", "一ページ目です。<pb>", "<asksave>", "＠案内人", "二ページ目です。<pb>", "<test>"}},
         {"lastsaveplace", {"＠案内人", "一ページ目です。<pb>", "<asksave>"}},
         {"pagesaves",
          {"＠案内人", "一ページ目です。<pb>", "<save>", "＠案内人", "二ページ目です。<pb>", "<save>", "＠案内人",
           "三ページ目です。<pb>", "<save>", "＠案内人", "四ページ目です。<pb>", "<save>", "＠案内人",
           "五ページ目です。<pb>", "<test>"}}}));
  }
  void SetUp() override { StartEngine(2); }

  Scenes::Scene* Current() const { return Scenes::SceneManager::GetInstance()->currentScene; }
  Objects::TextBox& Box() { return *scene->GetCurrentTextBox(); }
  bool UntilPageShown() {
    return harness->RunUntil([&] {
      return scene->conductor.stateId == StateId::TextWait && Box().message.IsComplete() == 1;
    });
  }
  // Until the page whose speaker is named on the 0-based line is shown whole.
  bool UntilPageShownAt(int line) {
    return harness->RunUntil([&] {
      return scene->conductor.stateId == StateId::TextWait && Box().message.IsComplete() == 1 &&
             Box().sourceLine == line;
    });
  }
};

TEST_F(MovieAndSaveCommandsEndToEndTest, TheMovieScreenIsPushedOverPlayWhichWaitsUnderIt) {
  Variable::VariableManager::GetInstance()->SetValue("route", 0);
  scene->conductor.Start("movie");
  ASSERT_TRUE(harness->RunUntil([&] { return dynamic_cast<Scenes::MovieScene*>(Current()) != nullptr; }));
  auto* movie = dynamic_cast<Scenes::MovieScene*>(Current());
  EXPECT_EQ(movie->movieName, "Morvel_logo");
  EXPECT_EQ(scene->conductor.stateId, StateId::SceneWait);
  EXPECT_EQ(Audio::SoundManager::GetInstance()->GetSound("bgm01"), nullptr);
}

TEST_F(MovieAndSaveCommandsEndToEndTest, TheMovieIsLeftOutWhileJumpingAndNeedsAFile) {
  ClearLog();
  scene->conductor.mode = PlayMode::Jump;
  EXPECT_EQ(RunTags("<movie file=\"opening\">"), StateId::Playing);
  scene->conductor.mode = PlayMode::Normal;
  EXPECT_EQ(RunTags("<movie>"), StateId::Playing);
  EXPECT_EQ(Log(), "<movie>：fileの指定が必要です。\r\n");
  harness->RunFrames(2);
  EXPECT_EQ(Current(), scene);
}

TEST_F(MovieAndSaveCommandsEndToEndTest, ASaveMadeAtASavePlaceLoadsBackOntoTheNextPage) {
  scene->conductor.Start("saveplace");
  ASSERT_TRUE(UntilPageShown());
  Click(500, 300);
  ASSERT_TRUE(UntilPageShown());
  EXPECT_NE(Box().message.text.find("二ページ目"), std::string::npos);
  EXPECT_EQ(Variable::PlayData::GetInstance()->scriptLine, 3);

  auto* saves = IO::SaveManager::GetInstance();
  ASSERT_TRUE(saves->Save(4, *scene));
  scene->conductor.Start("saveplace");
  ASSERT_TRUE(UntilPageShown());
  ASSERT_EQ(Box().message.text.find("二ページ目"), std::string::npos);
  ASSERT_TRUE(saves->Load(*scene, 4));
  ASSERT_TRUE(UntilPageShown());
  EXPECT_NE(Box().message.text.find("二ページ目"), std::string::npos);
  EXPECT_EQ(scene->conductor.scriptName, "saveplace");
}

// A save place on a script's last line saves the line after it, one past the last: the
// save loads.
TEST_F(MovieAndSaveCommandsEndToEndTest, ASaveMadeAtASavePlaceOnTheLastLineLoads) {
  scene->conductor.Start("lastsaveplace");
  ASSERT_TRUE(UntilPageShown());
  Click(500, 300);
  ASSERT_TRUE(harness->RunUntil([&] { return scene->conductor.stateId == StateId::SceneWait; }));
  ASSERT_EQ(Variable::PlayData::GetInstance()->scriptLine, 3);

  auto* saves = IO::SaveManager::GetInstance();
  ASSERT_TRUE(saves->Save(4, *scene));
  scene->conductor.Start("saveplace");
  ASSERT_TRUE(UntilPageShown());
  ClearLog();
  EXPECT_TRUE(saves->Load(*scene, 4)) << Log();
  EXPECT_EQ(scene->conductor.scriptName, "lastsaveplace");
}

TEST_F(MovieAndSaveCommandsEndToEndTest, ASavePlaceEndsAJumpAndPausesPlayWhileSoundsFade) {
  RunTags("<bgm name=\"bgm01\">");
  scene->conductor.mode = PlayMode::Jump;
  Scenario::Element element;
  element.name = "asksave";
  element.line = 41;
  EXPECT_EQ(Scenario::CommandManager::GetInstance()->Find("asksave")->Execute(scene, element), StateId::SceneWait);
  EXPECT_EQ(Variable::PlayData::GetInstance()->scriptLine, 42);
  EXPECT_EQ(scene->conductor.mode, PlayMode::Normal);
  EXPECT_EQ(Box().state, Objects::Hidden);
  auto* sounds = Audio::SoundManager::GetInstance();
  ASSERT_TRUE(sounds->GetSoundStatus("bgm01"));
  EXPECT_EQ(sounds->GetSoundStatus("bgm01")->state, Audio::Sound::FadingOut);
  // The fade runs on the sound timer by the engine clock: two ticks down to -3000, forty
  // more at 50 a tick down to -5000, where it stops, and one to unload it.
  constexpr std::uint32_t kFadeTicks = 2 + 40 + 1;
  harness->RunFrames((kFadeTicks * Audio::SoundManager::kTimerPeriod + 16) / 17);
  EXPECT_EQ(sounds->GetSound("bgm01"), nullptr);
}

TEST_F(MovieAndSaveCommandsEndToEndTest, SaveWritesTheSystemVariablesNow) {
  Variable::SystemVariableManager::GetInstance()->SetValue("ED_A", 3);
  EXPECT_EQ(RunTags("<save>"), StateId::Playing);
  auto statement =
      IO::DataBaseManager::GetInstance()->saveData.Prepare("SELECT value FROM systemvariable WHERE name = 'ED_A'");
  ASSERT_TRUE(statement);
  ASSERT_TRUE(statement->Step());
  int value = 0;
  statement->GetInt(0, value);
  EXPECT_EQ(value, 3);
}

// Auto mode runs the script's <save> at each page end, with no press of the player's. Another
// program (the sqlite3 shell in BEGIN EXCLUSIVE) holds the save database past the wait over
// two page ends: the first save waits for it once and says so in one line, the second neither
// waits nor says it again. The other program lets go, and the next save gets through; then it
// takes the file again: the save after that waits for the lock and writes once it passes, or
// says so in its one line when it outlasts the wait.
TEST_F(MovieAndSaveCommandsEndToEndTest, ASaveInAutoModeWaitsForALockTakenAfterAnotherSaveGotThrough) {
  const struct {
    const char* what;
    bool outlasts;
  } cases[] = {{"a short second lock", false}, {"a second lock past the wait", true}};
  const std::string notSaved = "The system variables were not saved: database is locked";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    harness.reset();
    TestSupport::FaultyDisk disk;
    SQLite::Connection other;
    bool letGo = false;
    int waits = 0;
    disk.CountLockWaits(waits, [&] {
      if (letGo) other.Execute("ROLLBACK");
    });
    StartEngine(2);
    auto* system = Variable::SystemVariableManager::GetInstance();
    const auto saved = [&] {
      auto statement = other.Prepare("SELECT value FROM systemvariable WHERE name = 'ED_A'");
      int value = -1;
      if (statement && statement->Step()) statement->GetInt(0, value);
      return value;
    };
    const auto told = [&] {
      const std::vector<std::string> lines = harness->log.Lines();
      return std::count(lines.begin(), lines.end(), notSaved);
    };
    ASSERT_TRUE(other.Open(IO::DataBaseManager::GetInstance()->saveData.FileName().c_str(),
                           SQLite::Connection::kReadWrite));
    ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
    ClearLog();
    waits = 0;
    scene->conductor.Start("pagesaves");
    scene->conductor.mode = PlayMode::Auto;
    ASSERT_TRUE(UntilPageShownAt(6)) << "two saves under the lock";
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(told(), 1) << Log();

    ASSERT_TRUE(other.Execute("ROLLBACK"));
    system->SetValue("ED_A", 3);
    ASSERT_TRUE(UntilPageShownAt(9));
    EXPECT_EQ(saved(), 3) << "the save got through";
    system->SetValue("ED_A", 4);
    ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
    letGo = !c.outlasts;
    ASSERT_TRUE(UntilPageShownAt(12));
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(told(), c.outlasts ? 2 : 1) << Log();
    if (c.outlasts) {
      ASSERT_TRUE(other.Execute("ROLLBACK"));
    }
    EXPECT_EQ(saved(), c.outlasts ? 3 : 4);
    scene->conductor.mode = PlayMode::Normal;
    other.Close();
    harness.reset();  // the database closes before the disk under it goes
  }
}

TEST_F(MovieAndSaveCommandsEndToEndTest, TheTouchAreaCommandPreparesItsStateAndStopsAutoAndJump) {
  auto* state = dynamic_cast<Scenario::SkinshipState*>(scene->conductor.states.at(StateId::Skinship).get());
  ASSERT_NE(state, nullptr);
  auto* options = Variable::Preference::GetInstance();
  const struct {
    const char* line;
    PlayMode mode;
    int inSelectItem, selectStop;
    StateId result;
    int noThankYou;
    PlayMode after;
  } cases[] = {
      {"<skinship name=\"頭\" nothankyou=\"off\">", PlayMode::Auto, 0, 1, StateId::Skinship, 0, PlayMode::Normal},
      {"<skinship name=\"頭\">", PlayMode::Auto, 0, 0, StateId::Skinship, 1, PlayMode::Auto},
      {"<skinship name=\"頭\" nothankyou=\"OFF\">", PlayMode::Jump, 1, 0, StateId::Skinship, 1, PlayMode::Normal},
      {"<skinship name=\"頭\" nothankyou=\"off\">", PlayMode::Normal, 1, 1, StateId::Playing, 1, PlayMode::Normal},
      {"<skinship name=\"頭\" nothankyou=\"off\">", PlayMode::Jump, 0, 1, StateId::Playing, 1, PlayMode::Jump},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.line);
    state->noThankYou = 1;
    state->skinshipName.clear();
    options->selectstop = test.selectStop;
    scene->conductor.mode = test.mode;
    scene->conductor.inSelectItem = test.inSelectItem;
    EXPECT_EQ(RunTags(test.line), test.result);
    EXPECT_EQ(state->noThankYou, test.noThankYou);
    EXPECT_EQ(state->skinshipName, test.result == StateId::Skinship ? "頭" : "");
    EXPECT_EQ(scene->conductor.mode, test.after);
  }
  scene->conductor.mode = PlayMode::Normal;
  scene->conductor.inSelectItem = 0;
  ClearLog();
  EXPECT_EQ(RunTags("<skinship>"), StateId::Playing);
  EXPECT_EQ(Log(), "<skinship>：nameの指定が必要です。\r\n");
}

// A movie and a save place hand the script to the scene-wait state, which ends auto and the
// skips (and unpresses their buttons) only where the player chose to stop at choices.
TEST_F(MovieAndSaveCommandsEndToEndTest, AMovieOrASavePlaceEndsAutoAndSkipOnlyWhereThePlayerStopsAtChoices) {
  scene->conductor.Start("saveplace");
  ASSERT_TRUE(UntilPageShown());
  Controls::Button* autoButton = Box().FindButton("tbU_AUTO");
  ASSERT_NE(autoButton, nullptr);
  Scenario::IScenarioState& sceneWait = *scene->conductor.states.at(StateId::SceneWait);
  for (const int stop : {0, 1})
    for (const PlayMode mode : {PlayMode::Auto, PlayMode::SkipRead}) {
      SCOPED_TRACE("selectstop " + std::to_string(stop) + ", mode " + std::to_string(static_cast<int>(mode)));
      Variable::Preference::GetInstance()->selectstop = stop;
      scene->conductor.mode = mode;
      autoButton->selected = 1;
      EXPECT_EQ(sceneWait.Update(*scene), StateId::Playing);
      EXPECT_EQ(scene->conductor.mode, stop ? PlayMode::Normal : mode);
      EXPECT_EQ(autoButton->selected, stop ? 0 : 1);
    }
  scene->conductor.mode = PlayMode::Normal;
}

}  // namespace
