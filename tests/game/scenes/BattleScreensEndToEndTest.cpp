// The battle list and the battle screen on the sample game, with the gauge's tags run on
// the battle screen and its pixels read from the screen.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/SoundManager.h"
#include "effects/Random.h"
#include "game/effects/BattleEffects.h"
#include "controls/Button.h"
#include "game/commands/VSPointCommand.h"
#include "game/scenes/SpecialVSScene.h"
#include "game/scenes/VSScene.h"
#include "harness/SceneGameTest.h"
#include "scenes/LayoutButtons.h"
#include "support/ScreenPixels.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

namespace {

using Scenes::SpecialVSScene;
using Scenes::VSScene;

// The sample game starting on the battle list, with the third battle's flag missing
// and a battle script that ends at once (the script is ASCII: its text is cp932 here).
constexpr const char* kBattleGame = R"(
import os, sqlite3, sys
sys.path.insert(0, sys.argv[1])
from orvtools import samplegame, script, settingsfile
program = os.path.join(sys.argv[2], samplegame.PROGRAM)
tree = samplegame.settings()
tree["System"]["StartSceneName"] = "SpecialVSScene"
tree["System"]["CompanyName"] = os.path.basename(sys.argv[2])
settingsfile.write(program, tree)
database = sqlite3.connect(os.path.join(program, "gamedata.qzed"))
database.execute("update special_vs set flag_name = 'VS\u672a\u5b9a\u7fa9' where id = 3")
database.commit()
database.close()
script.write(os.path.join(sys.argv[2], "Resource", "Scenario", "vs_short.qz"),
             ["<vsbar partner=\"\u30df\u30ca\">", "<vspoint target=\"\u4e3b\u4eba\u516c\" value=\"+1\">"])
)";

using TestSupport::Rgb;

// The sample gauge's colours.
constexpr Rgb kProtagonist{250, 120, 170};
// Gauge colours sampled by Shows, each within 2 per channel.
constexpr Rgb kMina{240, 80, 80};
constexpr Rgb kYui{80, 160, 240};
constexpr Rgb kBarBase{20, 20, 40};
constexpr Rgb kPinch{255, 230, 0};
constexpr Rgb kLost{0, 0, 0};
// The round's "LOVE APPEAL" banner.
constexpr Rgb kBanner{190, 50, 110};
// The empty screen, without the gauge.
constexpr Rgb kWhite{255, 255, 255};
// A point of the protagonist's face, of its lower band, and of the partner's.
constexpr int kProtagonistFaceX = 40;
// The partner's face is at x 250. Faces are sampled at y 40 and their lower bands at y 60.
constexpr int kPartnerFaceX = 250;
constexpr int kFaceY = 40;
constexpr int kBandY = 60;

// The suite builds the sample game once and changes it with the script above; SetUp then opens the
// battle list it starts on.
class BattleScreensTest : public SceneGameTest<Scenes::Scene> {
protected:
  static void SetUpTestSuite() {
    // The static folder object lives until the process ends, so the built game stays on disk for
    // every test.
    static const TestSupport::TestFolder scratch("battle-screens");
    folder = scratch.Path() + "battle";
    ASSERT_TRUE(BuildSampleGame(folder));
    ASSERT_TRUE(RunFolderScript(kBattleGame, folder));
  }
  void SetUp() override {
    StartEngine(2);
    list = dynamic_cast<SpecialVSScene*>(scene);
    ASSERT_NE(list, nullptr);
  }

  // A battle screen of its own, current, with no script started.
  VSScene* OpenBattle() {
    auto* battle = dynamic_cast<VSScene*>(MakeSceneCurrent(VSScene::kSceneName));
    scene = battle;
    return battle;
  }
  Controls::Button* Button(int row) const {
    // Rows are numbered from 1 and written with one zero in front, so only single-digit rows are
    // found.
    return Scenes::FindButton(list->layout, "sp_vs_select_chara0" + std::to_string(row));
  }
  static Audio::SoundManager& Sounds() { return *Audio::SoundManager::GetInstance(); }
  // Checks only that the sound is loaded, not that it is playing.
  static bool Loaded(const std::string& sound) { return Sounds().GetSound(sound) != nullptr; }
  static int PlayValue(const std::string& name) { return Variable::VariableManager::GetInstance()->GetValue(name); }

  // Each channel may differ by up to 2. A miss is reported with the actual colour, so callers can
  // ignore the return value.
  bool Shows(int x, int y, Rgb colour) {
    TestSupport::ScreenPixels screen;
    EXPECT_TRUE(harness->ReadScreen(screen.pixels, screen.width, screen.height));
    const Rgb shown = screen.At(x, y);
    const bool near =
        std::abs(shown.r - colour.r) <= 2 && std::abs(shown.g - colour.g) <= 2 && std::abs(shown.b - colour.b) <= 2;
    if (!near) ADD_FAILURE() << "(" << x << ", " << y << ") is " << shown.r << " " << shown.g << " " << shown.b;
    return near;
  }
  // The centre of a point slot (1 to 5).
  static int SlotX(int slot) { return 80 + 26 * (slot - 1) + 3; }
  static constexpr int kSlotY = 31;

  SpecialVSScene* list = nullptr;
};

TEST_F(BattleScreensTest, ABattleIsUnlockedByItsFlagAtOneOrMore) {
  EXPECT_EQ(Button(1)->enabled, 1);
  // Row 2's flag holds 2, and any value of 1 or more unlocks.
  EXPECT_EQ(Button(2)->enabled, 1) << "a flag of 2 unlocks too";
  EXPECT_EQ(Button(3)->enabled, 0) << "a missing flag keeps the battle locked";
  auto* flags = Variable::SystemVariableManager::GetInstance();
  flags->SetValue("VS解放01", 0);
  // The list must be rebuilt to read the flag again.
  list = dynamic_cast<SpecialVSScene*>(MakeSceneCurrent(SpecialVSScene::kSceneName));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Button(1)->enabled, 0);
  EXPECT_EQ(list->rows[0].script, "vs_battle01");
  EXPECT_EQ(list->rows[2].flagName, "VS未定義");
  // The flag is restored on the shared instance so that later tests find row 1 unlocked.
  flags->SetValue("VS解放01", 1);
}

TEST_F(BattleScreensTest, HoveringPlaysEachBattlesVoiceAloneAndALockedBattleStaysSilent) {
  // x 232, 512 and 792 at y 260 hover rows 1, 2 and 3.
  harness->input->MoveCursor(232, 260);
  harness->RunFrames(2);
  EXPECT_TRUE(Loaded("vs_hover01"));
  harness->input->MoveCursor(512, 260);
  harness->RunFrames(2);
  // Hovering another row unloads the previous voice, so only one hover voice is loaded at a time.
  EXPECT_FALSE(Loaded("vs_hover01"));
  ASSERT_TRUE(Loaded("vs_hover02"));
  EXPECT_EQ(Sounds().GetSound("vs_hover02")->channel, Audio::Voice);
  harness->input->MoveCursor(792, 260);
  harness->RunFrames(2);
  EXPECT_TRUE(Loaded("vs_hover02"));
  // The locked third row loads nothing and leaves row 2's voice loaded.
  EXPECT_FALSE(Loaded("vs_hover03"));
}

TEST_F(BattleScreensTest, AVoiceNameThatWouldLeaveTheVoiceFolderIsRefused) {
  // A voice name with a parent-folder step is rejected and logged, and nothing is loaded.
  list->rows[0].hoverVoice = "../SE/S_se_01";
  const std::string before = Log();
  list->OnButtonEnter(Button(1));
  EXPECT_FALSE(Loaded("../SE/S_se_01"));
  EXPECT_EQ(Log().substr(before.size()), "special_vs: refused voice name (../SE/S_se_01)\r\n");
}

// A click opens the battle over the list with the battle's own windows, starts its script
// with its start voice; the back button of the play screen returns to a list without a
// parent, which starts the menu music.
TEST_F(BattleScreensTest, AClickStartsTheBattleAndLeavingItReturnsToTheListWithTheMenuMusic) {
  Click(232, 260);
  auto* battle = dynamic_cast<VSScene*>(Scenes::SceneManager::GetInstance()->currentScene);
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->parent, list);
  EXPECT_EQ(battle->conductor.scriptName, "vs_battle01");
  EXPECT_TRUE(Loaded("vs_start01"));
  // The battle uses its own dialogue and monologue boxes, not a vs_dialogue box.
  EXPECT_EQ(battle->textBoxes.count("dialogue"), 1u);
  EXPECT_EQ(battle->textBoxes.count("monologue"), 1u);
  EXPECT_EQ(battle->textBoxes.count("vs_dialogue"), 0u);
  // The gauge appears once the script has run its vsbar; this waits up to 60 frames for it.
  ASSERT_TRUE(harness->RunUntil([&] { return !battle->vsBar.layout.children.empty(); }, 60));
  EXPECT_EQ(battle->vsBar.partner, 1);

  // Sounds are unloaded first, so that the check below sees the menu music freshly loaded.
  Sounds().UnloadAll();
  battle->LeaveScenario();
  harness->RunFrames(2);
  auto* back = Scenes::SceneManager::GetInstance()->currentScene;
  EXPECT_EQ(back, list);
  // The list that comes back has no parent.
  EXPECT_EQ(back->parent, nullptr);
  EXPECT_TRUE(Loaded("BGM01_system"));
}

TEST_F(BattleScreensTest, AtTheEndOfItsScriptTheBattleReturnsToAListThatKeepsItsParent) {
  auto* manager = Scenes::SceneManager::GetInstance();
  auto* inner = dynamic_cast<SpecialVSScene*>(manager->CreateScene(SpecialVSScene::kSceneName));
  ASSERT_NE(inner, nullptr);
  // A second list is pushed with the first list as its parent. It is taken out of the pending
  // queue and initialised here, so that it is the current scene before the click.
  manager->PushScene(inner, list);
  manager->pendingScenes.remove(inner);
  inner->Initialize();
  harness->RunFrames(1);
  Click(512, 260);
  auto* battle = dynamic_cast<VSScene*>(manager->currentScene);
  ASSERT_NE(battle, nullptr);
  EXPECT_TRUE(Loaded("vs_start02"));
  Sounds().UnloadAll();
  // vs_short runs a vsbar and one +1 point and then ends, which sends the battle back to the inner
  // list.
  battle->conductor.Start("vs_short");
  ASSERT_TRUE(harness->RunUntil([&] { return manager->currentScene == inner; }, 120));
  EXPECT_EQ(inner->parent, list);
  EXPECT_EQ(PlayValue(Scenario::VSPointCommand::kProtagonistVariable), 1);
  // A list that keeps its parent does not start the menu music.
  EXPECT_FALSE(Loaded("BGM01_system"));
}

// Faces by the other side's score: up to 2 normal, 3 in a pinch, 4 and 5 losing; points
// from slot 1 for the protagonist and from slot 5 for the partner, the partner's last.
TEST_F(BattleScreensTest, TheGaugeShowsFacesByTheOtherSidesScoreAndPointsFromEachEnd) {
  VSScene* battle = OpenBattle();
  ASSERT_NE(battle, nullptr);
  RunTags("<vsbar partner=\"ミナ\">");
  harness->RunFrames(2);
  Shows(kProtagonistFaceX, kFaceY, kProtagonist);
  Shows(kProtagonistFaceX, kBandY, kProtagonist);
  Shows(kPartnerFaceX, kBandY, kMina);
  for (int slot = 1; slot <= 5; ++slot) Shows(SlotX(slot), kSlotY, kBarBase);

  RunTags("<vspoint target=\"主人公\" value=\"+2\"><vspoint target=\"相手\" value=\"+3\">");
  harness->RunFrames(2);
  // The protagonist's face is judged by the partner's score of 3, so it shows pinch.
  Shows(kProtagonistFaceX, kBandY, kPinch);
  Shows(kPartnerFaceX, kBandY, kMina);
  // Points fill from slot 1 for the protagonist and from slot 5 for the partner.
  Shows(SlotX(1), kSlotY, kProtagonist);
  Shows(SlotX(2), kSlotY, kProtagonist);
  Shows(SlotX(3), kSlotY, kMina);
  Shows(SlotX(5), kSlotY, kMina);

  RunTags("<vspoint target=\"相手\" value=\"+2\"><vspoint target=\"主人公\" value=\"+9\">");
  harness->RunFrames(2);
  // The partner is at 5 and the protagonist is held at 5 after +9, so both faces show lost.
  Shows(kProtagonistFaceX, kBandY, kLost);
  Shows(kPartnerFaceX, kBandY, kLost);
  // With 5 points each, the partner's points are drawn last and cover every slot.
  Shows(SlotX(1), kSlotY, kMina);

  RunTags("<vspoint target=\"主人公\" value=\"-1\">");
  harness->RunFrames(2);
  Shows(kPartnerFaceX, kBandY, kLost);
  RunTags("<vspoint target=\"主人公\" value=\"-1\">");
  harness->RunFrames(2);
  // The protagonist drops to 4, where the partner's face still shows lost, and then to 3, where it
  // shows pinch.
  Shows(kPartnerFaceX, kBandY, kPinch);

  RunTags("<vsbar partner=\"ユイ\">");
  harness->RunFrames(2);
  // A vsbar with a valid partner resets both scores to 0.
  EXPECT_EQ(battle->vsBar.protagonistPoints, 0);
  EXPECT_EQ(battle->vsBar.partnerPoints, 0);
  Shows(kPartnerFaceX, kFaceY, kYui);
  Shows(kProtagonistFaceX, kBandY, kProtagonist);
  Shows(SlotX(1), kSlotY, kBarBase);
  // The play variable is written only by vspoint, so it still holds the partner's old 5.
  EXPECT_EQ(PlayValue(Scenario::VSPointCommand::kPartnerVariable), 5) << "kept until the next vspoint";
}

TEST_F(BattleScreensTest, AGaugeHiddenByTheScriptIsShownAgainByTheNextVsbar) {
  VSScene* battle = OpenBattle();
  ASSERT_NE(battle, nullptr);
  RunTags("<vsbar partner=\"ミナ\">");
  // The gauge is hidden directly, as a script would do.
  battle->vsBar.visible = 0;
  harness->RunFrames(2);
  Shows(kProtagonistFaceX, kFaceY, kWhite);
  RunTags("<vsbar partner=\"ミナ\">");
  harness->RunFrames(2);
  Shows(kProtagonistFaceX, kFaceY, kProtagonist);
}

TEST_F(BattleScreensTest, WithTheProtagonistAsPartnerThePartnerSideShowsNothing) {
  VSScene* battle = OpenBattle();
  ASSERT_NE(battle, nullptr);
  RunTags("<vsbar partner=\"主人公\"><vspoint target=\"相手\" value=\"+3\">");
  harness->RunFrames(2);
  // Naming the protagonist as partner leaves partner at 0 and loads no partner face.
  EXPECT_EQ(battle->vsBar.partner, 0);
  EXPECT_EQ(battle->vsBar.partnerNormal, nullptr);
  // The partner's 3 points still put the protagonist's face into pinch.
  Shows(kProtagonistFaceX, kBandY, kPinch);
  Shows(kPartnerFaceX, kFaceY, kBarBase);
  Shows(SlotX(5), kSlotY, kBarBase);
}

TEST_F(BattleScreensTest, PointsBeforeAnyVsbarCountAndAreCopiedButNothingIsDrawn) {
  VSScene* battle = OpenBattle();
  ASSERT_NE(battle, nullptr);
  RunTags("<vspoint target=\"主人公\" value=\"+2\">");
  harness->RunFrames(2);
  // Points count and are copied to the variables even without a gauge; the partner variable is
  // created as well.
  EXPECT_EQ(battle->vsBar.protagonistPoints, 2);
  EXPECT_EQ(PlayValue(Scenario::VSPointCommand::kProtagonistVariable), 2);
  EXPECT_TRUE(Variable::VariableManager::GetInstance()->variables.Exists(Scenario::VSPointCommand::kPartnerVariable));
  Shows(kProtagonistFaceX, kFaceY, kWhite);
}

TEST_F(BattleScreensTest, OnAnyOtherScreenTheBattleTagsDoNothing) {
  // On the list screen the tags log nothing at all.
  const std::string before = Log();
  RunTags("<vsbar><vspoint target=\"主人公\" value=\"+1\">");
  EXPECT_EQ(Log(), before);
}

// Each value after three points of the protagonist: the score, and the log line.
TEST_F(BattleScreensTest, VspointReadsItsSignAndAmountAndReportsWhatItCannotUse) {
  struct Case {
    const char* target;
    const char* value;
    int protagonist;
    int partner;
    const char* logged;
  };
  // Each case starts from 3 protagonist points and 0 partner points. Results are held between 0
  // and 5. A sign with no digits adds 0, and text before the sign or after the digits is skipped.
  // An amount after whitespace is still read, so "- 2" gives 3 - 2 = 1.
  const Case cases[] = {
      {"主人公", "+9", 5, 0, ""},
      {"主人公", "-9", 0, 0, ""},
      {"主人公", "+", 3, 0, ""},
      {"主人公", "+a", 3, 0, ""},
      {"主人公", "abc+2", 5, 0, ""},
      {"主人公", "+2abc", 5, 0, ""},
      {"主人公", "- 2", 1, 0, ""},
      {"主人公", "+99999999999999999999", 5, 0, ""},
      {"主人公", "-99999999999999999999", 0, 0, ""},
      {"相手", "+4", 3, 4, ""},
      {"主人公", "3", 3, 0, "<vspoint>: 符号がありません。(3)"},
      {"主人公", "+-1", 3, 0, "<vspoint>: 符号に誤りがあります。(+-1)"},
      {"主人公", "-+1", 3, 0, "<vspoint>: 符号に誤りがあります。(-+1)"},
      {"主人公", "", 3, 0, "<vspoint>:valueの指定が必要です"},
      {" 主人公", "+1", 3, 0, "<vspoint>:指定のtargetは無効です( 主人公)"},
      {"", "+1", 3, 0, "<vspoint>:targetの指定が必要です"},
  };
  VSScene* battle = OpenBattle();
  ASSERT_NE(battle, nullptr);
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.target) + " " + test.value);
    // A valid vsbar resets both scores, so each case starts the same way.
    RunTags("<vsbar partner=\"ミナ\"><vspoint target=\"主人公\" value=\"+3\">");
    const std::string before = Log();
    // An empty attribute is left out, as a script would.
    std::string line = "<vspoint";
    if (*test.target) line += std::string(" target=\"") + test.target + "\"";
    if (*test.value) line += std::string(" value=\"") + test.value + "\"";
    RunTags(line + ">");
    EXPECT_EQ(battle->vsBar.protagonistPoints, test.protagonist);
    EXPECT_EQ(battle->vsBar.partnerPoints, test.partner);
    EXPECT_EQ(PlayValue(Scenario::VSPointCommand::kProtagonistVariable), test.protagonist);
    EXPECT_EQ(PlayValue(Scenario::VSPointCommand::kPartnerVariable), test.partner);
    // Each log line ends in CR LF; an empty expectation means nothing was logged.
    const std::string expected = *test.logged ? std::string(test.logged) + "\r\n" : std::string();
    EXPECT_EQ(Log().substr(before.size()), expected);
  }
}

TEST_F(BattleScreensTest, VsbarReportsAMissingOrUnknownPartnerAndKeepsTheGauge) {
  VSScene* battle = OpenBattle();
  ASSERT_NE(battle, nullptr);
  // The gauge is set to partner 1 with 2 partner points, which both bad vsbar tags must leave
  // unchanged.
  RunTags("<vsbar partner=\"ミナ\"><vspoint target=\"相手\" value=\"+2\">");
  for (const auto& [line, logged] : {std::pair{"<vsbar>", "<vsbar>:partnerの指定が必要です\r\n"},
                                     std::pair{"<vsbar partner=\"名無し\">", "<vsbar>:指定のpartnerは無効です(名無し)\r\n"}}) {
    const std::string before = Log();
    RunTags(line);
    EXPECT_EQ(Log().substr(before.size()), logged);
    EXPECT_EQ(battle->vsBar.partnerPoints, 2);
    EXPECT_EQ(battle->vsBar.partner, 1);
  }
}

// The sample's first battle played from the list with its clicks, on a seeded generator:
// every page shows the gauge, the opening card, the round banners and the affection
// sparkles each show while they run, and the battle ends back on the list with the
// protagonist's five points. The screens are kept in the tests' output folder.
TEST_F(BattleScreensTest, TheSampleBattleRunsFromTheListWithTheGaugeAndEveryBattleEffect) {
  // Both the C generator and the effects generator are seeded, so the run repeats from one time to
  // the next.
  std::srand(20);
  Effects::Random::Seed(20);
  auto* manager = Scenes::SceneManager::GetInstance();
  Click(232, 260);
  auto* battle = dynamic_cast<VSScene*>(manager->currentScene);
  ASSERT_NE(battle, nullptr);
  scene = battle;
  const std::string shots = ORVANE_TEST_OUTPUT "/battle/";
  // Screenshots go to the test output folder that the build passes in.
  std::filesystem::create_directories(shots);
  auto shoot = [&](const std::string& name) { EXPECT_TRUE(harness->SaveScreenPng(shots + name + ".png")); };
  auto effect = [&](int layer, const char* effectName) { return battle->objectManager.FindInLayer(layer, effectName); };
  int pages = 0, cards = 0, banners = 0, sparkles = 0;
  // The cap of 3000 frames bounds the run. The loop ends as soon as the battle is no longer
  // current.
  for (int frame = 0; frame < 3000 && manager->currentScene == battle; ++frame) {
    harness->RunFrames(1);
    // Stops before the removed battle's objects are read.
    if (manager->currentScene != battle) break;
    if (auto* start = dynamic_cast<Effects::BattleStartEffect*>(effect(Objects::EffectUpper, "バトル開始"));
        start && start->card && start->card->state == Effects::SlidePart::Holding && cards++ == 0) {
      shoot("opening");
      Shows(kPartnerFaceX, kFaceY, kMina);
    }
    if (auto* round = dynamic_cast<Effects::BattleRoundEffect*>(effect(Objects::EffectUpper, "バトルラウンド"));
        round && round->banner && round->banner->state == Effects::SlidePart::Holding && banners++ == 0) {
      shoot("round");
      Shows(800, 180, kBanner);
    }
    if (effect(Objects::Mostfront, "バトル好感度アップ") && sparkles++ == 0) {
      // Twenty more frames let the sparkles spread before the shot.
      harness->RunFrames(20);
      shoot("sparkles");
    }
    if (battle->conductor.stateId == Scenario::StateId::TextWait) {
      // Forty frames let the page settle before the shot. The click then passes the page, and
      // RunUntil waits until the battle leaves the text wait or the scene changes.
      harness->RunFrames(40);
      shoot("page" + std::to_string(++pages));
      Shows(kProtagonistFaceX, kFaceY, kProtagonist);
      Click(512, 500);
      harness->RunUntil([&] {
        return manager->currentScene != battle || battle->conductor.stateId != Scenario::StateId::TextWait;
      });
    }
  }
  EXPECT_EQ(manager->currentScene, list);
  EXPECT_GE(pages, 5);  // a page still appearing takes a click to show whole, then one to pass
  EXPECT_GT(cards, 0);
  EXPECT_GT(banners, 0);
  EXPECT_GT(sparkles, 0);
  EXPECT_EQ(PlayValue(Scenario::VSPointCommand::kProtagonistVariable), 5);
  // The battle ends on the list with the protagonist at 5 and the partner at 3.
  EXPECT_EQ(PlayValue(Scenario::VSPointCommand::kPartnerVariable), 3);
}

TEST(VSPointAmountTest, TheAmountIsReadAsScanningADecimalDoesAndHeldAtTheLimitsOfAnInt) {
  // ReadAmount skips leading whitespace, stops at the first non-digit, gives 0 when there are no
  // digits, and holds an overflow at INT_MAX.
  EXPECT_EQ(Scenario::VSPointCommand::ReadAmount(" 12x"), 12);
  EXPECT_EQ(Scenario::VSPointCommand::ReadAmount("\t7"), 7);
  EXPECT_EQ(Scenario::VSPointCommand::ReadAmount("x1"), 0);
  EXPECT_EQ(Scenario::VSPointCommand::ReadAmount(""), 0);
  EXPECT_EQ(Scenario::VSPointCommand::ReadAmount("99999999999999999999"), INT_MAX);
}

}  // namespace
