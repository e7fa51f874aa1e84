/*
 * Checks TipsBox, the glossary popup, over the "tips" layout of the content fixtures. Show looks
 * the word up in the glossary, fills the title and body texts, plays the open sound and marks the
 * word's flag. The popup then goes from Opening to Open at the next Update. Close plays the close
 * sound, takes away the frame's input and becomes Closed at the next Update.
 */
#include "objects/TipsBox.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "audio/SoundManager.h"
#include "gamedata/TipsManager.h"
#include "graphics/GraphicsTestBase.h"
#include "input/InputManager.h"
#include "io/FileManager.h"
#include "settings/SettingManager.h"
#include "support/ContentFixtures.h"
#include "util/TextUtility.h"
#include "variables/SystemVariableManager.h"
#include "variables/UnlockState.h"

namespace {

using Objects::TipsBox;

// The popup over the layout "tips" of the content fixtures, with two glossary words and
// open and close sounds in the sound folder.
class TipsBoxTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(320, 240);
    // The fixtures must be installed before the tips settings are pointed at their layout and the
    // sound folder is looked up.
    TestSupport::InstallContentFixtures();
    auto& tips = Setting::SettingManager::GetInstance()->tips;
    tips.object = "tips";
    tips.wordFont = {"メイリオ", 22, 0xFFFF0000u, 0xFF000000u, 0xFF000000u, 1, 1};
    tips.wordPoint = {10, 5};
    tips.explainFont = {"メイリオ", 18, 0xFF0000FFu, 0xFF000000u, 0xFF000000u, 1, 1};
    tips.explainPoint = {10, 30};
    tips.openSEFile = "se_open";
    tips.closeSEFile = "se_close";
    const std::filesystem::path se = Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Sound)) + "SE";
    std::filesystem::create_directories(se);
    // One test tone is copied twice, so that the open and close sounds exist as separate files.
    for (const char* sound : {"se_open.ogg", "se_close.ogg"})
      std::filesystem::copy_file(std::filesystem::path(ORVANE_FIXTURES) / "sound" / "tone440_stereo_2s.ogg",
                                 se / sound);
    AddTip("TIPS_青", "青", "空の色。");
    AddTip("TIPS_赤", "赤", "夕日の色。");
    popup.Initialize();
    // The log is cleared after Initialize, so each test sees only the messages from its own calls.
    ClearLog();
  }
  void TearDown() override {
    popup.Release();
    GraphicsTestBase::TearDown();
  }
  static void AddTip(const std::string& flag, const std::string& word, const std::string& explain) {
    auto tip = std::make_unique<GameData::TipsManager::Tip>();
    tip->variablename = flag;
    tip->word = word;
    tip->explain = explain;
    GameData::TipsManager::GetInstance()->tips.emplace(flag, std::move(tip));
    // Each flag starts Locked; showing the word should turn it to New.
    Variable::SystemVariableManager::GetInstance()->variables.Add(flag, Variable::Locked);
  }
  static int Flag(const std::string& flag) { return Variable::SystemVariableManager::GetInstance()->GetValue(flag); }
  // Whether the sound is loaded and playing; stops it, so that the next check starts anew.
  static bool Played(const std::string& sound) {
    auto& sounds = *Audio::SoundManager::GetInstance();
    const auto loaded = sounds.GetSoundStatus(sound);
    const bool playing = loaded && loaded->state == Audio::Sound::Playing;
    // Unloading the sound lets a later check tell a new play from this one.
    sounds.Unload(sound);
    return playing;
  }

  TipsBox popup;
};

TEST_F(TipsBoxTest, ShowOpensAtTheNextUpdateWithItsSoundAndMarksTheWordAsMet) {
  EXPECT_EQ(popup.layout.children.size(), 1u);
  popup.Show("TIPS_青");
  EXPECT_EQ(popup.state, TipsBox::Opening);
  EXPECT_TRUE(Played("se_open"));
  // Showing the word turns its flag from Locked to New.
  EXPECT_EQ(Flag("TIPS_青"), Variable::New);
  EXPECT_EQ(popup.titleText.text, "青");
  EXPECT_EQ(popup.bodyText.text, "空の色。");
  EXPECT_EQ(popup.titleText.x, 10.0f);
  EXPECT_EQ(popup.bodyText.y, 30.0f);
  const auto opening = Drawn([&] { popup.Draw(); });
  EXPECT_TRUE(IsClear(TargetAt(opening, 50, 20)));  // alpha 0 until the update
  // One update finishes the opening: fully opaque and Open.
  popup.Update();
  EXPECT_EQ(popup.state, TipsBox::Open);
  EXPECT_EQ(popup.alpha, 255);
  const auto open = Drawn([&] { popup.Draw(); });
  EXPECT_EQ(TargetAt(open, 50, 45).b, 77);  // the frame
  // The title's font is red and the body's is blue, so each colour is counted in its own text's
  // area.
  EXPECT_GT(CountPixels(open, 10, 5, 30, 25, [](const Rgba& p) { return p.r > 200 && p.g < 80 && p.b < 80; }), 20);
  EXPECT_GT(CountPixels(open, 10, 30, 60, 25, [](const Rgba& p) { return p.b > 200 && p.r < 80 && p.g < 80; }), 20);

  // Another word while open keeps the first word's texts but sounds and marks again.
  popup.Show("TIPS_赤");
  EXPECT_EQ(popup.titleText.text, "青");
  EXPECT_TRUE(Played("se_open"));
  EXPECT_EQ(Flag("TIPS_赤"), Variable::New);
}

TEST_F(TipsBoxTest, CloseTakesTheFramesInputAndIsGoneAtTheNextUpdate) {
  // A fresh input manager, with wheel movement pending, so the test can see Close clear it.
  Input::InputManager input;
  input.wheelDelta = 120;
  popup.Show("TIPS_青");
  popup.Close();  // before any update
  EXPECT_EQ(popup.state, TipsBox::Closing);
  // Close turns input off for the frame and drops the pending wheel movement.
  EXPECT_EQ(input.inputEnabled, 0);
  EXPECT_EQ(input.wheelDelta, 0);
  EXPECT_TRUE(Played("se_open"));
  EXPECT_TRUE(Played("se_close"));
  popup.Update();
  EXPECT_EQ(popup.state, TipsBox::Closed);
  EXPECT_EQ(popup.alpha, 0);
  // Becoming Closed also empties the texts.
  EXPECT_TRUE(popup.titleText.letters.empty());
  const auto closed = Drawn([&] { popup.Draw(); });
  EXPECT_TRUE(IsClear(TargetAt(closed, 50, 45)));  // nothing, though the frame is visible
}

TEST_F(TipsBoxTest, AWordTheGlossaryLacksIsLoggedAndChangesNothing) {
  popup.Show("TIPS_無");
  EXPECT_NE(Log().find("不明なTIPSです。(TIPS_無)"), std::string::npos);
  // An unknown word leaves the popup Closed and plays no open sound.
  EXPECT_EQ(popup.state, TipsBox::Closed);
  EXPECT_FALSE(Played("se_open"));
}

}  // namespace
