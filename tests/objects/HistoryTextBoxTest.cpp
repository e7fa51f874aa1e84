/*
 * Tests the backlog text box built over the fixture window "textbox" and styled by the "history"
 * entry that SetUp adds to the global settings. The box starts hidden. ShowNow and HideNow switch
 * it at once and enable or disable its buttons, while SetState with Opening or Closing takes 16
 * updates, sliding or fading depending on slideStyle. SetEntryText replaces the shown message and
 * reveals it whole in the entry font and colour. TearDown releases the box before the base
 * teardown.
 */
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
    // Appended to the global text box settings, which Initialize searches for the history style.
    styles().push_back(style);
    box.name = "history";
    // Sliding by default; the opening test sets it per case before Initialize.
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

TEST_F(HistoryTextBoxTest, TheBoxIsHiddenByItsStyleAndShownOrHiddenAtOnce) {
  Initialize();
  // The style hides the box from the start, at alpha 0 and without a shadow.
  EXPECT_EQ(box.visible, 0);
  EXPECT_EQ(box.state, Objects::Hidden);
  EXPECT_EQ(box.alpha, 0);
  EXPECT_EQ(box.withShadow, 0);
  // The message takes the style's text position.
  EXPECT_EQ(box.message.x, 40.0f);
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

// A sliding box is drawn whole from the first step of its opening; a fading one opens at
// the alpha it has and fades in.
TEST_F(HistoryTextBoxTest, AnOpeningBoxSlidesInWholeOrFadesInByItsStyle) {
  struct Case {
    int slideStyle, alphaWhenOpened, updatesToShown;
  };
  // Style 0 opens from alpha 0 and fades in; style 1 opens at full alpha and slides up from below.
  for (const Case& c : {Case{0, 0, 16}, Case{1, 255, 16}}) {
    box.slideStyle = c.slideStyle;
    Initialize();
    box.SetState(Objects::Opening);
    EXPECT_EQ(box.visible, 1);
    EXPECT_EQ(box.alpha, c.alphaWhenOpened) << c.slideStyle;
    int updates = 0;
    while (box.state != Objects::Shown && updates < 100) {
      box.Update();
      ++updates;
      if (updates == 1 && c.slideStyle == 1) {
        EXPECT_EQ(box.y, 250.0f) << "the slide starts below";
      }
    }
    EXPECT_EQ(updates, c.updatesToShown) << c.slideStyle;
    EXPECT_EQ(box.alpha, 255);
    // Both styles end at y 0 and full alpha once shown.
    EXPECT_EQ(box.y, 0.0f);
    box.SetState(Objects::Closing);
    for (updates = 0; box.state != Objects::Hidden && updates < 100; ++updates) box.Update();
    EXPECT_EQ(updates, 16) << c.slideStyle;
    // Closing slides back down to 250 at full alpha, or fades to 0 in place.
    EXPECT_EQ(box.y, c.slideStyle == 1 ? 250.0f : 0.0f);
    EXPECT_EQ(box.alpha, c.slideStyle == 1 ? 255 : 0);
    box.Release();
  }
}

TEST_F(HistoryTextBoxTest, AnEntryReplacesTheOneBeforeAndIsShownAtOnceInTheEntryFont) {
  Initialize();
  box.SetEntryText("一つ目");
  box.SetEntryText("二つ<br>目");
  EXPECT_EQ(box.message.text, "二つ<br>目");
  ASSERT_EQ(box.message.letters.size(), 3u);
  // The third letter follows the line break, 30 down.
  EXPECT_EQ(box.message.letters[2]->y, 30);
  for (const auto& letter : box.message.letters) EXPECT_EQ(letter->GetAlpha(), 255);
  box.ShowNow();
  const auto pixels = Drawn([&] { box.Draw(); });
  // More than 20 strongly red pixels near the text position show that the red entry colour was
  // used.
  EXPECT_GT(CountPixels(pixels, 40, 60, 50, 60, [](const Rgba& p) { return p.r > 200 && p.g < 100; }), 20);
}

TEST_F(HistoryTextBoxTest, WithoutAHistoryStyleTheBoxIsLoggedAndLeftUnstyledAndNotHidden) {
  styles().clear();
  Initialize();
  // A missing history style is logged with the window name.
  EXPECT_NE(Log().find("history textbox initialize error(textbox)"), std::string::npos);
  // The box is left Shown instead of hidden, and its buttons get no click effect from the style.
  EXPECT_EQ(box.state, Objects::Shown);
  EXPECT_TRUE(box.FindButton("tbD_SAVE")->clickEffect.empty());
}

}  // namespace
