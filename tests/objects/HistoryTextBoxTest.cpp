#include "objects/HistoryTextBox.h"

#include <gtest/gtest.h>

#include "controls/Button.h"
#include "graphics/GraphicsTestBase.h"
#include "settings/SettingManager.h"
#include "support/ContentFixtures.h"

namespace {

using Objects::HistoryTextBox;

// The backlog box over the window "textbox" of the content fixtures.
class HistoryTextBoxTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(320, 240);
    TestSupport::InstallContentFixtures();
    Setting::TextBoxSetting::TextBox style;
    style.type = "history";
    style.font = {"メイリオ", 22, 0xFFFFFFFFu, 0xFF000000u, 0xFF202020u, 0, 1};
    style.textPosition = {40, 60};
    style.object = "textbox";
    style.isSlide = 1;
    styles().push_back(style);
    box.name = "history";
    box.slideStyle = 1;
    ClearLog();
  }
  void TearDown() override {
    box.Release();
    GraphicsTestBase::TearDown();
  }
  static std::vector<Setting::TextBoxSetting::TextBox>& styles() {
    return Setting::SettingManager::GetInstance()->textBox.textBox;
  }
  void Initialize() {
    box.Initialize("textbox", "");
    box.entryFontKey = Platform::FontKey("メイリオ", 20);
    box.entryColour = 0xFFFF0000u;
  }

  HistoryTextBox box;
};

TEST_F(HistoryTextBoxTest, TheBoxIsHiddenByItsStyleAndShownOrHiddenWithoutTransitions) {
  Initialize();
  EXPECT_EQ(box.visible, 0);
  EXPECT_EQ(box.state, Objects::Hidden);
  EXPECT_EQ(box.alpha, 0);
  EXPECT_EQ(box.withShadow, 0);
  EXPECT_EQ(box.message.x, 40.0f);
  box.SetState(Objects::Opening);
  EXPECT_EQ(box.visible, 1);
  EXPECT_EQ(box.state, Objects::Opening);
  EXPECT_EQ(box.alpha, 0);
  box.Update();
  EXPECT_EQ(box.alpha, 0);  // a backlog box never fades
  box.ShowNow();
  EXPECT_EQ(box.alpha, 255);
  EXPECT_EQ(box.state, Objects::Shown);
  EXPECT_EQ(box.FindButton("tbD_SAVE")->enabled, 1);
  box.HideNow();
  EXPECT_EQ(box.visible, 0);
  EXPECT_EQ(box.alpha, 0);
  EXPECT_EQ(box.FindButton("tbD_SAVE")->enabled, 0);
  EXPECT_EQ(Log(), "");
}

TEST_F(HistoryTextBoxTest, AnEntryReplacesTheOneBeforeAndIsShownAtOnceInTheEntryFont) {
  Initialize();
  box.SetEntryText("一つ目");
  box.SetEntryText("二つ<br>目");
  EXPECT_EQ(box.message.text, "二つ<br>目");
  ASSERT_EQ(box.message.letters.size(), 3u);
  EXPECT_EQ(box.message.letters[2]->y, 30);
  for (const auto& letter : box.message.letters) EXPECT_EQ(letter->GetAlpha(), 255);
  box.ShowNow();
  const auto pixels = Drawn([&] { box.Draw(); });
  EXPECT_GT(CountPixels(pixels, 40, 60, 50, 60, [](const Rgba& p) { return p.r > 200 && p.g < 100; }), 20);
}

TEST_F(HistoryTextBoxTest, WithoutAHistoryStyleTheBoxIsLoggedAndLeftUnstyledAndNotHidden) {
  styles().clear();
  Initialize();
  EXPECT_NE(Log().find("history textbox initialize error(textbox)"), std::string::npos);
  EXPECT_EQ(box.state, Objects::Shown);
  EXPECT_TRUE(box.FindButton("tbD_SAVE")->clickEffect.empty());
}

}  // namespace
