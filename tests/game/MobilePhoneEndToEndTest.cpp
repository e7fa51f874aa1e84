// Mails on the product's play screen of the sample game, headless with real clicks and
// pixels: the phone box's two lines over a mail's pages, the tags' failures, saving and
// loading in the phone box, and the test start that opens the product's play screen.
#include "game/commands/MobilePhoneCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/TestScene.h"
#include "game/WVTScenarioScene.h"
#include "game/objects/MobilePhoneTextBox.h"
#include "harness/PlayScreenGame.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "scenario/CommandManager.h"
#include "scenario/ElementParser.h"
#include "scenes/SceneManager.h"
#include "sqlite/PreparedStatement.h"
#include "support/LogText.h"
#include "variables/PlayData.h"

namespace {

using Scenario::PlayMode;
using Scenario::StateId;
using TestSupport::Rgb;

// A page of the dialogue box, a mail of two pages, the dialogue box again.
const std::vector<std::string> kMail = {
    "＠案内人",
    "前のページです。<pb>",
    "<mobilephone title=\"件名です\" from=\"差出人です\">",
    "一ページ目の一行目です。",
    "一ページ目の二行目です。<pb>",
    "二ページ目です。<pb>",
    "</mobilephone>",
    "<textbox>",
    "＠案内人",
    "あとのページです。<pb>",
};
constexpr int kMailLine = 2;
// The log's lines as the terminal shows them, in UTF-8.
const char* const kTitleMissing = reinterpret_cast<const char*>(u8"mobilephone: titleを指定する必要があります");
const char* const kSenderMissing = reinterpret_cast<const char*>(u8"mobilephone: fromを指定する必要があります");

// The sample phone's screen: its header strip under the title and sender, and the letters'
// dark ink.
constexpr int kHeaderLeft = 352, kHeaderTop = 80, kHeaderRight = 672, kHeaderBottom = 156;
bool Ink(const Rgb& p) { return p.r < 120 && p.g < 120 && p.b < 140; }

// The middle of a button of the sample game's menu row: 64 x 20 each, from (184, 550)
// every 70 pixels.
int MenuButtonX(const std::string& button) {
  const std::vector<std::string> row = {"tbD_SAVE",  "tbD_LOAD",  "tbD_WORDS", "tbD_HISTORY",
                                        "tbD_STATUS", "tbD_CONFIG", "tbU_QSAVE", "tbU_QLOAD",
                                        "tbU_AUTO",   "tbU_SKIP",  "tbU_JUMP",  "tbU_x"};
  for (std::size_t i = 0; i < row.size(); ++i)
    if (row[i] == button) return 184 + 70 * static_cast<int>(i) + 32;
  ADD_FAILURE() << button;
  return 0;
}

class MobilePhoneEndToEndTest : public PlayScreenGame {
protected:
  static void SetUpTestSuite() { BuildSuiteGame("phone-game", {{"mail.qz", kMail}}); }
  void SetUp() override { StartPlayScreen(Scenes::WVTScenarioScene::kSceneName); }

  Objects::MobilePhoneTextBox& Phone() {
    return *dynamic_cast<Objects::MobilePhoneTextBox*>(play->textBoxes.at("mobilephone").get());
  }
  // The script from the line on, until the current box shows its page whole.
  void PlayUntilPage(int line) {
    play->conductor.JumpToLine("mail", static_cast<std::uint32_t>(line));
    ASSERT_TRUE(WaitForPage());
  }
  bool WaitForPage() {
    return harness->RunUntil([&] {
      Objects::TextBox* box = play->GetCurrentTextBox();
      return play->conductor.stateId == StateId::TextWait && box && box->state == Objects::Shown &&
             box->message.IsComplete() == 1;
    });
  }
  // A click on the phone's screen: the next page.
  void NextPage() {
    Click(500, 300);
    ASSERT_TRUE(WaitForPage());
  }
  int HeaderInk() { return Screen().Count(kHeaderLeft, kHeaderTop, kHeaderRight, kHeaderBottom, Ink); }
  // The tags of the line, each run by its command on the play screen; the last one's result.
  StateId RunTags(const std::string& line) {
    std::vector<std::unique_ptr<Scenario::Element>> elements;
    Scenario::ElementParser().Parse(line, elements);
    StateId result = StateId::Playing;
    for (const auto& element : elements)
      result = Scenario::CommandManager::GetInstance()->Find(element->name)->Execute(play, *element);
    return result;
  }
  static std::string SavedBoxName(int slot) {
    auto select = IO::DataBaseManager::GetInstance()->saveData.Prepare("SELECT textboxname FROM playdata WHERE id = ?");
    std::string name = "(none)";
    if (select && select->BindInt(1, slot) && select->Step()) select->GetText(0, name);
    return name;
  }
};

// The lines are drawn only once the phone is fully shown, stay over the mail's pages while
// each page starts on an empty message, and the dialogue box comes back after the mail.
TEST_F(MobilePhoneEndToEndTest, AMailOfTwoPagesKeepsItsTitleAndSenderOnEveryPage) {
  PlayUntilPage(0);
  Click(500, 300);
  ASSERT_TRUE(harness->RunUntil([&] { return play->currentTextBoxName == "mobilephone"; }));
  ASSERT_TRUE(harness->RunUntil([&] { return Phone().state == Objects::Opening && Phone().alpha > 0; }));
  EXPECT_EQ(HeaderInk(), 0) << "only the frame while the phone opens";
  ASSERT_TRUE(WaitForPage());
  EXPECT_EQ(Phone().titleText.text, "件名です");
  EXPECT_EQ(Phone().senderText.text, "差出人です");
  EXPECT_NE(Phone().message.text.find("一行目"), std::string::npos);
  EXPECT_NE(Phone().message.text.find("二行目"), std::string::npos);
  EXPECT_GT(HeaderInk(), 100) << "the title and sender on the phone's header";
  EXPECT_EQ(Variable::PlayData::GetInstance()->scriptLine, kMailLine);

  NextPage();
  EXPECT_EQ(Phone().message.text.find("一行目"), std::string::npos) << "a new page starts empty";
  EXPECT_NE(Phone().message.text.find("二ページ目"), std::string::npos);
  EXPECT_EQ(Phone().titleText.text, "件名です");
  EXPECT_EQ(Phone().senderText.text, "差出人です");
  EXPECT_GT(HeaderInk(), 100);

  NextPage();
  EXPECT_EQ(play->currentTextBoxName, "dialogue");
  EXPECT_EQ(Phone().state, Objects::Hidden);
  EXPECT_EQ(HeaderInk(), 0);
}

struct TagCase {
  const char* line;
  PlayMode mode;
  const char* log;  // empty: the phone opens
};

TEST_F(MobilePhoneEndToEndTest, AMailWithoutTitleOrSenderOrWhileJumpingOpensNothing) {
  PlayUntilPage(0);
  const TagCase cases[] = {
      {"<mobilephone from=\"差出人\">", PlayMode::Normal, kTitleMissing},
      {"<mobilephone title=\"件名\">", PlayMode::Normal, kSenderMissing},
      {"<mobilephone title=\"件名\" from=\"差出人\">", PlayMode::Jump, ""},
      {"</mobilephone>", PlayMode::Jump, ""},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.line);
    play->conductor.mode = c.mode;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunTags(c.line), StateId::Playing);
    const std::string log = testing::internal::GetCapturedStderr();
    if (*c.log) {
      EXPECT_NE(log.find(c.log), std::string::npos) << log;
    }
    EXPECT_EQ(play->currentTextBoxName, "dialogue");
    EXPECT_EQ(Phone().state, Objects::Hidden);
    EXPECT_TRUE(Phone().titleText.text.empty());
  }
  play->conductor.mode = PlayMode::Normal;
}

// A play screen without a phone box: the name becomes current with no box under it, and
// the commands after it cope with none.
TEST_F(MobilePhoneEndToEndTest, WithoutAPhoneBoxTheMailGoesNowhereAndPlayGoesOn) {
  PlayUntilPage(0);
  play->textBoxes.erase("mobilephone");
  EXPECT_EQ(RunTags("<mobilephone title=\"件名\" from=\"差出人\">"), StateId::TextBoxWait);
  EXPECT_EQ(play->currentTextBoxName, "mobilephone");
  EXPECT_EQ(play->GetCurrentTextBox(), nullptr);
  EXPECT_EQ(RunTags("</mobilephone>"), StateId::Playing);
  harness->RunFrames(3);
  EXPECT_EQ(Scenes::SceneManager::GetInstance()->currentScene, play);
}

// The saved box is the play screen's current one, whichever screen is over it; loading
// brings the phone back, and a saved name that names no box of the screen shows the page in
// the dialogue box, with a line that says so.
TEST_F(MobilePhoneEndToEndTest, ASaveInThePhoneBoxLoadsBackIntoIt) {
  auto& saves = *IO::SaveManager::GetInstance();
  PlayUntilPage(kMailLine);
  ASSERT_EQ(play->currentTextBoxName, "mobilephone");
  ASSERT_TRUE(saves.Save(0, *play));
  EXPECT_EQ(SavedBoxName(0), "mobilephone");

  play->pendingMenuButton = "tbD_CONFIG";
  harness->RunFrames(2);
  ASSERT_NE(Scenes::SceneManager::GetInstance()->currentScene, play) << "the options over the play screen";
  ASSERT_TRUE(saves.Save(1, *play));
  EXPECT_EQ(SavedBoxName(1), "mobilephone");
  Scenes::SceneManager::GetInstance()->BackScene(Scenes::SceneManager::GetInstance()->currentScene);
  harness->RunFrames(2);

  play->currentTextBoxName = "nosuchbox";
  ASSERT_TRUE(saves.Save(2, *play));
  EXPECT_EQ(SavedBoxName(2), "");
  play->currentTextBoxName = "mobilephone";

  PlayUntilPage(7);
  ASSERT_EQ(play->currentTextBoxName, "dialogue");
  ASSERT_TRUE(saves.Load(*play, 0));
  ASSERT_TRUE(WaitForPage());
  EXPECT_EQ(play->currentTextBoxName, "mobilephone");
  EXPECT_EQ(Phone().titleText.text, "件名です");
  EXPECT_GT(HeaderInk(), 100);

  ASSERT_TRUE(IO::DataBaseManager::GetInstance()->saveData.Execute(
      "UPDATE playdata SET textboxname = 'nosuchbox' WHERE id = 2"));
  harness->log.Clear();
  ASSERT_TRUE(saves.Load(*play, 2));
  EXPECT_EQ(play->currentTextBoxName, "dialogue");
  EXPECT_EQ(play->GetCurrentTextBox()->state, Objects::Shown);
  EXPECT_EQ(Phone().state, Objects::Hidden);
  EXPECT_TRUE(Variable::PlayData::GetInstance()->stringValues["textboxname"].empty());
  EXPECT_NE(TestSupport::LogText(harness->log).find("names the text box \"nosuchbox\""), std::string::npos)
      << TestSupport::LogText(harness->log);
}

// The saved script is file content: a name that leaves the scenario folder opens nothing.
TEST_F(MobilePhoneEndToEndTest, ASavedScriptOutsideTheScenarioFolderIsRefused) {
  auto& saves = *IO::SaveManager::GetInstance();
  PlayUntilPage(kMailLine);
  ASSERT_TRUE(saves.Save(4, *play));
  ASSERT_TRUE(IO::DataBaseManager::GetInstance()->saveData.Execute(
      "UPDATE playdata SET scriptfile = '../Scenario/mail' WHERE id = 4"));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(saves.Load(*play, 4));
  harness->RunFrames(5);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("save slot 005 cannot be loaded: its script name \"../Scenario/mail\" leaves the scenario folder"),
            std::string::npos)
      << log;
  EXPECT_EQ(Scenes::SceneManager::GetInstance()->currentScene, play);
}

// The play screen releases its boxes before it deletes them, and may release them twice.
TEST_F(MobilePhoneEndToEndTest, ThePhoneBoxMayBeReleasedTwiceAndThenDeleted) {
  PlayUntilPage(kMailLine);
  Phone().Release();
  EXPECT_TRUE(Phone().titleText.letters.empty());
  EXPECT_TRUE(Phone().senderText.letters.empty());
  Phone().Release();
  play->textBoxes.erase("mobilephone");
  harness->RunFrames(2);
  EXPECT_EQ(play->GetCurrentTextBox(), nullptr);
}

// The test screen opens the product's play screen on the start script in its first frame.
TEST_F(MobilePhoneEndToEndTest, TheTestStartOpensTheProductsPlayScreenOnTheStartScript) {
  Scenes::Scene* start = MakeSceneCurrent("TestScene");
  ASSERT_NE(start, nullptr);
  harness->RunFrames(1);
  auto* opened = dynamic_cast<Scenes::WVTScenarioScene*>(Scenes::SceneManager::GetInstance()->currentScene);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->conductor.scriptName, "sample");
  EXPECT_EQ(Variable::PlayData::GetInstance()->scriptFile, "sample");
  EXPECT_EQ(opened->parent, nullptr);
  EXPECT_NE(opened->textBoxes.count("mobilephone"), 0u);
}

// The sample script's own mail, reached through the test start, with every menu button of
// the phone box and a save and load in it; the screens are written to the test output.
TEST_F(MobilePhoneEndToEndTest, TheSampleMailThroughTheTestStartWithEveryMenuButton) {
  MakeSceneCurrent("TestScene");
  harness->RunFrames(1);
  play = dynamic_cast<Scenes::ScenarioScene*>(Scenes::SceneManager::GetInstance()->currentScene);
  ASSERT_NE(play, nullptr);
  std::ifstream script(folder + "/Resource/Scenario/sample.qz", std::ios::binary);
  int mailLine = 0;
  for (std::string line; std::getline(script, line) && line.rfind("<mobilephone", 0) != 0;) ++mailLine;
  play->conductor.JumpToLine("sample", static_cast<std::uint32_t>(mailLine));
  ASSERT_TRUE(WaitForPage());
  ASSERT_EQ(play->currentTextBoxName, "mobilephone");
  EXPECT_GT(HeaderInk(), 100);
  std::filesystem::create_directories(ORVANE_TEST_OUTPUT);
  const auto shoot = [&](const std::string& name) {
    EXPECT_TRUE(harness->SaveScreenPng(ORVANE_TEST_OUTPUT "/phone-" + name + ".png"));
  };
  shoot("mail");

  // The mode buttons would play the mail on; their modes are the engine's.
  const std::vector<std::string> menu = {"tbD_SAVE",   "tbD_LOAD",   "tbD_WORDS", "tbD_HISTORY",
                                         "tbD_STATUS", "tbD_CONFIG", "tbU_QSAVE", "tbU_QLOAD", "tbU_x"};
  auto* manager = Scenes::SceneManager::GetInstance();
  for (std::size_t i = 0; i < menu.size(); ++i) {
    SCOPED_TRACE(menu[i]);
    Click(MenuButtonX(menu[i]), 560);
    harness->RunUntil([&] { return play->pendingMenuButton.empty(); }, 60);
    harness->RunFrames(20);
    shoot(std::to_string(i) + "-" + menu[i]);
    if (manager->currentScene != play) {
      EXPECT_EQ(manager->currentScene->parent, play);
      manager->BackScene(manager->currentScene);
      harness->RunFrames(20);
    }
    ASSERT_EQ(manager->currentScene, play);
  }
  EXPECT_EQ(SavedBoxName(IO::SaveManager::kFirstQuickSave), "mobilephone") << "the quick save";
  EXPECT_EQ(Phone().state, Objects::Hidden) << "the X button hides the phone";
  Click(500, 300);
  ASSERT_TRUE(WaitForPage());
  EXPECT_EQ(play->currentTextBoxName, "mobilephone");

  auto& saves = *IO::SaveManager::GetInstance();
  ASSERT_TRUE(saves.Save(3, *play));
  NextPage();
  NextPage();
  shoot("after-mail");
  ASSERT_NE(play->currentTextBoxName, "mobilephone");
  ASSERT_TRUE(saves.Load(*play, 3));
  ASSERT_TRUE(WaitForPage());
  EXPECT_EQ(play->currentTextBoxName, "mobilephone");
  EXPECT_GT(HeaderInk(), 100);
  shoot("loaded");
}

}  // namespace
