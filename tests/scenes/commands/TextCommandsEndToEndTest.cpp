// A script of message and text-box commands run by the play screen on the sample game,
// page by page, on real pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "harness/SampleGame.h"
#include "objects/TextLetter.h"
#include "scenario/CommandManager.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "support/ScreenPixels.h"
#include "support/TestFolder.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"

namespace {

using Scenario::StateId;
using TestSupport::Rgb;

const Rgb kFrame{30, 30, 70};

// The script's lines, handed to the script writer in UTF-8.
const std::vector<std::string> kTextScript = {
    "＠案内人",
    "ようこそ<color value=\"ff0000\">赤い</color>文字<pb>",
    "<ruby value=\"そら\">空</ruby>の下<pb>",
    "<tips name=\"TIPS_青\">青</tips>い空<wait key=\"true\" time=\"500\">",
    "<monologue background=\"off\">",
    "心の声<pb>",
    "</monologue>",
    "<textbox visible=\"off\">",
    "<wait time=\"300\">",
    "<textbox>",
    "終わり<pb>",
};

// A key wait without a time limit in the middle of a page.
const std::vector<std::string> kKeyWaitScript = {
    "＠案内人",
    "待って<wait key=\"true\">",
    "続き<pb>",
};

class TextCommandsEndToEndTest : public testing::Test {
protected:
  void SetUp() override {
    folder = scratch.Path() + "commands-game";
    ASSERT_TRUE(BuildSampleGame(folder, {{"commands.qz", kTextScript}, {"keywait.qz", kKeyWaitScript}}));
    harness = std::make_unique<Harness>(folder + "/Program");
    ASSERT_TRUE(harness->Start());
    Variable::Preference::GetInstance()->messagespeed = 2;
  }

  void TearDown() override { harness.reset(); }

  Scenario::ScenarioConductor& Conductor() { return play->conductor; }
  Objects::TextBox& Box() { return *play->GetCurrentTextBox(); }

  // Frames until the page waits with every letter shown.
  bool UntilPageShown(StateId wait = StateId::TextWait) {
    return harness->RunUntil([&] {
      return Conductor().stateId == wait && play->GetCurrentTextBox() && Box().message.IsComplete() == 1;
    });
  }
  void Look() { ASSERT_TRUE(harness->ReadScreen(screen.pixels, screen.width, screen.height)); }
  void Click() { harness->Click(500, 500); }

  const TestSupport::TestFolder scratch{"text-commands"};
  std::string folder;
  std::unique_ptr<Harness> harness;
  Scenes::ScenarioScene* play = nullptr;
  TestSupport::ScreenPixels screen;
};

TEST_F(TextCommandsEndToEndTest, PagesShowTheirLettersColoursRubyAndGlossaryWordsAndTheBoxesOpenAndClose) {
  play = dynamic_cast<Scenes::ScenarioScene*>(MakeSceneCurrent("ScenarioScene"));
  ASSERT_NE(play, nullptr);
  play->conductor.Start("commands");
  // A speaker and a red word.
  ASSERT_TRUE(UntilPageShown());
  EXPECT_EQ(Box().speakerName, "案内人");
  EXPECT_EQ(Box().sourceLine, 0);
  harness->RunFrames(1);
  Look();
  EXPECT_EQ(screen.At(500, 417), kFrame);
  EXPECT_GT(screen.Count(160, 430, 300, 460, [](const Rgb& p) { return p.r > 200 && p.g > 180 && p.b < 200; }), 20);
  EXPECT_GT(screen.Count(180, 470, 500, 500, [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 40);
  EXPECT_GT(screen.Count(180, 470, 500, 500, [](const Rgb& p) { return p.r > 200 && p.g < 60 && p.b < 60; }), 20);

  // A click passes the page; the reading is laid out over its base.
  Click();
  ASSERT_TRUE(UntilPageShown());
  ASSERT_EQ(Box().message.rubies.size(), 1u);
  const Objects::Ruby& ruby = *Box().message.rubies[0];
  EXPECT_EQ(ruby.laidOut, 1);
  EXPECT_EQ(ruby.text.letters.size(), 2u);
  // On screen the reading's small letters stand above the line's letters, centred over
  // their base: above the top of the plain letter "下" there is ink only over "空".
  harness->RunFrames(1);
  Look();
  const auto lit = [](const Rgb& p) { return p.r > 90 && p.g > 90; };  // over the box's dark blue
  const Objects::TextLetter& base = *Box().message.letters[ruby.firstLetterIndex];
  const Objects::TextLetter& plain = *Box().message.letters.back();
  const int originX = static_cast<int>(Box().x + Box().message.x);
  const int top = static_cast<int>(Box().y + Box().message.y) + base.y;
  const int left = originX + base.x, right = left + base.GetWidth();
  const int plainLeft = originX + plain.x, plainRight = plainLeft + plain.GetWidth();
  int lineTop = top;
  while (lineTop < top + plain.GetHeight() && screen.Count(plainLeft, lineTop, plainRight, lineTop + 1, lit) == 0)
    ++lineTop;
  ASSERT_LT(lineTop, top + plain.GetHeight()) << "the plain letter shows";
  EXPECT_GT(screen.Count(left - 4, top - 16, right + 4, lineTop - 1, lit), 15);
  EXPECT_EQ(screen.Count(plainLeft, top - 16, plainRight, lineTop - 1, lit), 0);
  int sumX = 0, count = 0;
  for (int y = top - 16; y < lineTop - 1; ++y)
    for (int x = left - 4; x < right + 4; ++x)
      if (lit(screen.At(x, y))) {
        sumX += x;
        ++count;
      }
  ASSERT_GT(count, 0);
  EXPECT_NEAR(static_cast<double>(sumX) / count, (left + right) / 2.0, 3.0);

  // A glossary word in its colour, as a link, on the page's second line (the line feed
  // of the last page's line comes first); the key wait ends by its time.
  Click();
  ASSERT_TRUE(UntilPageShown(StateId::KeyWait));
  EXPECT_EQ(Box().links.size(), 1u);
  harness->RunFrames(1);
  Look();
  EXPECT_GT(screen.Count(180, 470, 260, 540, [](const Rgb& p) { return p.b > 200 && p.r < 100; }), 20);

  // The monologue box takes the text without its base picture.
  ASSERT_TRUE(UntilPageShown());
  EXPECT_EQ(play->currentTextBoxName, "monologue");
  EXPECT_NE(Box().message.text.find("心の声"), std::string::npos);

  // The script hides the box: the player cannot bring it back until the script does.
  Click();
  ASSERT_TRUE(harness->RunUntil([&] { return Conductor().stateId == StateId::TimeWait; }));
  EXPECT_EQ(play->scriptTextBoxVisible, 0);
  harness->RunFrames(1);
  Look();
  EXPECT_NE(screen.At(500, 417), kFrame);
  ASSERT_TRUE(UntilPageShown());
  EXPECT_EQ(play->currentTextBoxName, "dialogue");
  EXPECT_EQ(play->scriptTextBoxVisible, 1);
  harness->RunFrames(1);
  Look();
  EXPECT_EQ(screen.At(500, 417), kFrame);

  // A click on the last page ends the script: the play screen, opened without a parent,
  // gives way to the title screen.
  Click();
  auto* manager = Scenes::SceneManager::GetInstance();
  ASSERT_TRUE(harness->RunUntil([&] { return manager->currentScene && manager->currentScene->name == "TitleScene"; }));
}

// The test screen opens the play screen on the sample game's start script.
TEST_F(TextCommandsEndToEndTest, TheTestScreenStartsTheSampleScriptAndAClickAdvancesItsPages) {
  ASSERT_NE(MakeSceneCurrent("TestScene"), nullptr);
  ASSERT_TRUE(harness->RunUntil([&] {
    play = dynamic_cast<Scenes::ScenarioScene*>(Scenes::SceneManager::GetInstance()->currentScene);
    return play != nullptr;
  }));
  EXPECT_EQ(Conductor().scriptName, "sample");
  ASSERT_TRUE(UntilPageShown());
  const std::string first = Box().message.text;
  Click();
  ASSERT_TRUE(UntilPageShown());
  EXPECT_NE(Box().message.text, first);
  EXPECT_EQ(Box().links.size(), 1u);
}

TEST_F(TextCommandsEndToEndTest, AKeyWaitWithoutATimeHoldsUntilAClickWhileTheClockRunsOn) {
  play = dynamic_cast<Scenes::ScenarioScene*>(MakeSceneCurrent("ScenarioScene"));
  ASSERT_NE(play, nullptr);
  play->conductor.Start("keywait");
  ASSERT_TRUE(UntilPageShown(StateId::KeyWait));
  harness->RunFrames(10, 1000);  // ten seconds
  EXPECT_EQ(Conductor().stateId, StateId::KeyWait);
  EXPECT_EQ(Box().message.text.find("続き"), std::string::npos);

  Click();
  ASSERT_TRUE(UntilPageShown());
  EXPECT_NE(Box().message.text.find("続き"), std::string::npos);
}

}  // namespace
