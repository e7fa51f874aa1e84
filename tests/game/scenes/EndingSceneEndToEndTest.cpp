// The ending of the sample game (tools/orvtools/sampleending.py: the opening movie for
// 3 s, a night picture, a touch area around its moon) opened by the ending tag of a
// script, on real pixels and the stepped clock: each phase, the clicks and keys each phase
// takes or ignores, the burst and the return to the waiting script; the tag's errors.
#include "game/scenes/EndingScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effects/glitter/GlitterFlower.h"
#include "harness/PlayScreenGame.h"
#include "input/KeyCode.h"
#include "scenario/CommandManager.h"
#include "scenario/ElementParser.h"
#include "scenario/ScriptCommand.h"
#include "io/DataBaseManager.h"
#include "scenes/SceneManager.h"
#include "sqlite/Connection.h"
#include "support/LogText.h"
#include "variables/Preference.h"

namespace {

using Scenario::PlayMode;
using Scenario::StateId;
using Scenes::EndingScene;
using TestSupport::Rgb;

// The sample ending's touch area and the colours of its picture.
constexpr int kTouchX = 432, kTouchY = 108, kTouchSize = 160;
constexpr int kMoonX = kTouchX + kTouchSize / 2, kMoonY = kTouchY + kTouchSize / 2;
const Rgb kMoon{255, 240, 180};

const ExtraScript kScript{"ending_test.qz", {"<ending name=\"sample_end\">", "おかえりなさい。<pb>"}};

class EndingSceneEndToEndTest : public PlayScreenGame {
protected:
  static void SetUpTestSuite() { BuildSuiteGame("ending-screen", {kScript}); }
  void SetUp() override { StartPlayScreen(); }

  Scenes::Scene* Current() { return Scenes::SceneManager::GetInstance()->currentScene; }
  EndingScene* Ending() { return dynamic_cast<EndingScene*>(Current()); }
  // The script started; the ending screen current over the waiting play screen.
  EndingScene* OpenEnding() {
    play->conductor.Start("ending_test");
    EXPECT_TRUE(harness->RunUntil([this] { return Ending() != nullptr; }));
    EXPECT_EQ(play->conductor.stateId, StateId::SceneWait);
    return Ending();
  }
  bool BackOnPlay() {
    return harness->RunUntil([this] { return Current() == play && play->conductor.stateId == StateId::TextWait; });
  }
  StateId RunTag(const std::string& line) {
    std::vector<std::unique_ptr<Scenario::Element>> elements;
    Scenario::ElementParser().Parse(line, elements);
    return Scenario::CommandManager::GetInstance()->Find(elements.front()->name)->Execute(play, *elements.front());
  }
  static bool Colourful(const Rgb& p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 80; }
};

TEST_F(EndingSceneEndToEndTest, MovieThenPictureThenTouchThenSparklesThenTheScriptGoesOn) {
  EndingScene* ending = OpenEnding();
  ASSERT_NE(ending, nullptr);
  EXPECT_EQ(ending->phase, EndingScene::Movie);
  EXPECT_EQ(ending->movieTime, 3000);
  ASSERT_TRUE(harness->RunUntil([&] { return Screen().Count(0, 0, 1024, 576, Colourful) > 100000; }))
      << "the opening over the screen";

  harness->RunFrames(1, 3000);
  ASSERT_EQ(ending->phase, EndingScene::PictureFading);
  Click(kMoonX, kMoonY);
  Key(Input::kKeyEnter);
  EXPECT_EQ(ending->phase, EndingScene::PictureFading) << "neither a click nor Enter skips the picture";
  EXPECT_EQ(Screen().Count(0, 0, 1024, 576, Colourful), 0) << "the movie is gone";
  ASSERT_TRUE(harness->RunUntil([&] { return ending->phase == EndingScene::PictureHeld; }));
  EXPECT_EQ(ending->pictureAlpha, 255);
  EXPECT_EQ(Screen().At(kMoonX, kMoonY), kMoon);

  harness->RunFrames(1, 2001);
  ASSERT_EQ(ending->phase, EndingScene::WaitingForTouch);
  ASSERT_NE(ending->touchMarker, nullptr);
  EXPECT_EQ(ending->touchMarker->anchorX, kMoonX);
  EXPECT_EQ(ending->touchMarker->anchorY, kMoonY);
  EXPECT_EQ(Screen().Count(0, 0, 128, 128, [](const Rgb& p) { return p.r > 200 && p.g > 200; }), 0)
      << "from its first frame the marker stands around the moon, none of it in the corner";
  Key(Input::kKeyEnter);
  Click(kTouchX - 5, kMoonY);
  Click(kMoonX, kTouchY + kTouchSize);
  EXPECT_EQ(ending->phase, EndingScene::WaitingForTouch) << "Enter and clicks outside the area";
  Click(kMoonX, kMoonY);
  ASSERT_EQ(ending->phase, EndingScene::Sparkles);
  EXPECT_EQ(ending->glitter.mode, Effects::GlitterFlower::Emitting);
  EXPECT_EQ(ending->glitter.originX, kMoonX - 32.0f);
  harness->RunFrames(5);
  EXPECT_FALSE(ending->glitter.sparkles.empty());

  harness->RunFrames(1, 2001);
  ASSERT_EQ(ending->phase, EndingScene::SparklesEnding);
  EXPECT_EQ(Current(), ending) << "the last sparkles fade first";
  Click(kMoonX, kMoonY);
  EXPECT_EQ(Current(), ending);
  ASSERT_TRUE(BackOnPlay());
}

// A click or Enter while the movie plays skips the whole ending; the streaming stops and
// its thread is joined before the screen goes.
TEST_F(EndingSceneEndToEndTest, AClickOrEnterDuringTheMovieSkipsTheEnding) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Enter" : "click");
    ASSERT_NE(OpenEnding(), nullptr);
    harness->RunFrames(10);
    if (byKey)
      Key(Input::kKeyPadEnter);
    else
      Click(kMoonX, kMoonY);
    ASSERT_TRUE(BackOnPlay());
    harness->RunFrames(2);
  }
}

TEST_F(EndingSceneEndToEndTest, TheTagNeedsAKnownNameAndEndsAJump) {
  Variable::Preference::GetInstance()->selectstop = 0;
  play->conductor.mode = PlayMode::Auto;
  EXPECT_EQ(RunTag("<ending>"), StateId::Playing);
  EXPECT_EQ(play->conductor.mode, PlayMode::Auto) << "auto goes on without the select-stop option";
  EXPECT_EQ(RunTag("<ending name=\"no_such_end\">"), StateId::Playing);
  EXPECT_EQ(Current(), play);
  const std::string log = TestSupport::LogText(harness->log);
  EXPECT_NE(log.find("<ending>：nameを指定してください。"), std::string::npos);
  EXPECT_NE(log.find("<ending>：存在しないエンディングです。"), std::string::npos);

  play->StartJump();
  ASSERT_EQ(play->conductor.mode, PlayMode::Jump);
  EXPECT_EQ(RunTag("<ending name=\"sample_end\">"), StateId::SceneWait);
  EXPECT_EQ(play->conductor.mode, PlayMode::Normal);
  EXPECT_NE(Ending(), nullptr);
}

// An empty touch area is the whole screen; the movie time stays within 0 and an hour.
TEST_F(EndingSceneEndToEndTest, AnEmptyTouchAreaIsTheWholeScreenAndTheMovieTimeIsHeldInRange) {
  auto* ending =
      dynamic_cast<EndingScene*>(Scenes::SceneManager::GetInstance()->CreateScene(EndingScene::kSceneName));
  ASSERT_NE(ending, nullptr);
  EndingScene::Ending row;
  row.pictureName = "ending_night";
  row.touchX = 100;
  row.touchWidth = 0;
  row.touchHeight = 50;
  row.movieTime = -5;
  ending->Setup(row);
  EXPECT_EQ(ending->movieTime, 0);
  EXPECT_TRUE(ending->InTouchArea({0, 0}));
  EXPECT_TRUE(ending->InTouchArea({1023, 575}));
  EXPECT_FALSE(ending->InTouchArea({1024, 100}));
  ASSERT_NE(ending->touchMarker, nullptr);
  EXPECT_EQ(ending->touchMarker->anchorX, 512);
  EXPECT_EQ(ending->touchMarker->anchorY, 288);
  EXPECT_EQ(EndingScene::ClampMovieTime(-1), 0);
  EXPECT_EQ(EndingScene::ClampMovieTime(5000), 5000);
  EXPECT_EQ(EndingScene::ClampMovieTime(1LL << 40), EndingScene::kMaxMovieTime);
  row.pictureName = "../../Program/gamedata";
  ending->Release();
  ending->Setup(row);
  EXPECT_EQ(ending->imageBoard, nullptr) << "a picture name never leaves its folder";
}

// Without an ending screen nothing would ever end the wait: the script goes on.
TEST_F(EndingSceneEndToEndTest, WithoutAnEndingScreenTheScriptGoesOnAndSaysSo) {
  {
    const Scenes::SceneRegistry::Hidden unregistered(EndingScene::kSceneName);
    EXPECT_EQ(RunTag("<ending name=\"sample_end\">"), StateId::Playing);
  }
  EXPECT_EQ(Current(), play);
  EXPECT_NE(TestSupport::LogText(harness->log).find("<ending>: the ending screen cannot be made; the script goes on"),
            std::string::npos)
      << TestSupport::LogText(harness->log);
}

// A game database whose ending table is gone: the tag names the table and the cause.
TEST_F(EndingSceneEndToEndTest, AnEndingTableThatCannotBeReadIsNamedWithItsCause) {
  auto& gameData = IO::DataBaseManager::GetInstance()->gameData;
  SQLite::Connection copy;
  ASSERT_TRUE(copy.Open(":memory:") && copy.CopyFrom(gameData));
  gameData.Close();
  ASSERT_TRUE(gameData.Open(":memory:") && gameData.CopyFrom(copy));
  ASSERT_TRUE(gameData.Execute("drop table ending"));
  EXPECT_EQ(RunTag("<ending name=\"sample_end\">"), StateId::Playing);
  EXPECT_EQ(Current(), play);
  EXPECT_NE(TestSupport::LogText(harness->log).find("<ending>: the table ending cannot be read: no such table: ending"),
            std::string::npos)
      << TestSupport::LogText(harness->log);
}

}  // namespace
