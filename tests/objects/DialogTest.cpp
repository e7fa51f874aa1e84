/*
 * Tests the yes/no confirmation dialog built from the fixture layout that the dialog setting
 * names. SetUp fills that setting, initializes input over a fake device and draws one frame, so
 * that frame's device-reset log is cleared before each test. The tests call Show, then Update and
 * Draw in the scene manager's order, and feed mouse events by hand. An answer reaches result only
 * after a delay of updates, and Release frees the veil board and the layout children.
 */
#include "objects/Dialog.h"

#include <gtest/gtest.h>

#include <memory>

#include "controls/Button.h"
#include "graphics/GraphicsTestBase.h"
#include "graphics/TextureBoard.h"
#include "input/InputManager.h"
#include "platform/window/FakeInputDevice.h"
#include "settings/SettingManager.h"
#include "support/ContentFixtures.h"
#include "variables/Preference.h"

namespace {

using Objects::Dialog;

// The fixture layout "Dialog": its base board at (300, 200) and the 120 x 41 buttons
// "adv_yes" at (400, 300) and "adv_no" at (560, 300), over a game of the window's size.
class DialogTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(1024, 576);
    TestSupport::InstallContentFixtures();
    auto& dialog = Setting::SettingManager::GetInstance()->dialog;
    dialog.object = "Dialog";
    dialog.position = {312, 220};
    dialog.font = {"メイリオ", 22, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0, 0};
    ASSERT_EQ(input.Initialize(), 1);
    DrawFrame([] {});  // the first frame resets the device, which is logged
    ClearLog();
  }
  // Frames as the scene manager runs them: the dialog updated, then drawn.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      dialog.Update();
      DrawFrame([&] { dialog.Draw(); });
    }
  }
  void Click(const Input::Point& at) {
    dialog.OnMouseMove(at);
    dialog.OnLButtonDown(at);
    dialog.OnLButtonUp(at);
  }

  // Declared before the other members, so the fake device is installed before the input manager
  // and the dialog are constructed.
  std::shared_ptr<Platform::FakeInputDevice> device = Platform::FakeInputDevice::Install();
  Input::InputManager input;
  Dialog dialog;
};

}  // namespace

TEST_F(DialogTest, EachButtonAnswersFifteenUpdatesAfterItsRelease) {
  const struct {
    Input::Point at;
    int result;
  } cases[] = {{{410, 310}, Dialog::kDialogYes}, {{570, 310}, Dialog::kDialogNo}};
  for (const auto& c : cases) {
    Dialog answered;
    answered.Show("Title", "タイトルに戻りますか？");
    // An update, a draw and another update before the click, as Frames(2) does in the other tests.
    answered.Update();
    DrawFrame([&] { answered.Draw(); });
    answered.Update();
    answered.OnMouseMove(c.at);
    answered.OnLButtonDown(c.at);
    answered.OnLButtonUp(c.at);
    // For 14 updates after the release the result stays unset; the 15th update sets it.
    for (int i = 0; i < 14; ++i) {
      answered.Update();
      EXPECT_EQ(answered.result, Dialog::kDialogNone) << i;
    }
    answered.Update();
    EXPECT_EQ(answered.result, c.result);
    EXPECT_EQ(answered.name, "Title");
  }
}

TEST_F(DialogTest, ARightClickAWheelTurnOrAClickBesideTheButtonsAnswersNothing) {
  dialog.Show("GameEnd", "ゲームを終了しますか？");
  Frames(2);
  // Right-button and wheel events land on the yes button, then a left click at x 350 lands left of
  // adv_yes, outside both buttons.
  dialog.OnRButtonDown({410, 310});
  dialog.OnRButtonUp({410, 310});
  dialog.OnWheel(120);
  Click({350, 310});
  Frames(20);
  EXPECT_EQ(dialog.result, Dialog::kDialogNone);
}

TEST_F(DialogTest, TheVeilDarkensTheWholeGameAndTheMessageSitsAtItsSettingOnTwoLines) {
  dialog.Show("Title", "A<br>B");
  ASSERT_NE(dialog.overlayBoard, nullptr);
  // The veil is sized to the whole 1024 x 576 game.
  EXPECT_EQ(dialog.overlayBoard->vertex->width, 1024);
  EXPECT_EQ(dialog.overlayBoard->vertex->height, 576);
  // The message is placed at the setting's position, 312 and 220.
  EXPECT_EQ(dialog.message.x, 312);
  EXPECT_EQ(dialog.message.y, 220);
  ASSERT_EQ(dialog.message.letters.size(), 2u);
  EXPECT_EQ(dialog.message.letters[0]->x, dialog.message.letters[1]->x);
  EXPECT_GT(dialog.message.letters[1]->y, dialog.message.letters[0]->y);

  const auto screen = Drawn([&] { dialog.Draw(); });
  for (const auto& [x, y] : {std::pair{0, 0}, {1023, 575}, {200, 400}}) {
    const Rgba veiled = TargetAt(screen, x, y);
    // Roughly half brightness over the white target, at both corners and at a point away from the
    // base board.
    EXPECT_NEAR(veiled.r, 127, 2) << x << "," << y;
    EXPECT_NEAR(veiled.g, 127, 2);
  }
  EXPECT_EQ(TargetAt(screen, 305, 205).b, 77);  // the base board, texel (5, 5) of "a.png"

  dialog.Release();
  // Release frees the veil board and empties the layout, without logging.
  EXPECT_EQ(dialog.overlayBoard, nullptr);
  EXPECT_TRUE(dialog.layout.children.empty());
  EXPECT_EQ(Log(), "");
}

TEST_F(DialogTest, TheCursorMovesOntoTheYesButtonWhenTheOptionAsksForIt) {
  device->cursorX = device->cursorY = 0;
  // With the option off, Show leaves the cursor where it was.
  Variable::Preference::GetInstance()->cursorautomode = 0;
  dialog.Show("Title", "?");
  EXPECT_EQ(device->cursorX, 0);
  EXPECT_EQ(device->cursorY, 0);

  Variable::Preference::GetInstance()->cursorautomode = 1;
  Dialog moving;
  moving.Show("Title", "?");
  // The centre of adv_yes: 400 + 120 / 2 = 460 and 300 + 41 / 2 = 320, rounding down.
  EXPECT_EQ(device->cursorX, 460);
  EXPECT_EQ(device->cursorY, 320);
}

TEST_F(DialogTest, WithoutItsButtonsTheDialogStaysOpenAndUnanswered) {
  // The "example" layout has no adv_yes or adv_no buttons.
  Setting::SettingManager::GetInstance()->dialog.object = "example";
  Variable::Preference::GetInstance()->cursorautomode = 1;
  device->cursorX = device->cursorY = 7;
  dialog.Show("Title", "?");
  Frames(2);
  Click({410, 310});
  Frames(20);
  EXPECT_EQ(dialog.result, Dialog::kDialogNone);
  // Even with the cursor option on, the cursor stays put when there is no yes button to move to.
  EXPECT_EQ(device->cursorX, 7);
  EXPECT_EQ(Log(), "");
}
