/*
 * Tests SelectObject, the choice list. SetChoices builds one box per choice from the layout for
 * that count, the list fades in, keys and the mouse move a highlight, a decision fades it out, and
 * finishing drops the boxes. SetUp starts a 400 x 300 device, installs the content fixtures, sets
 * the select and history fonts, and calls Initialize before any choices are set. The helpers drive
 * the list the way its owner does: FadeIn updates until the fade-in ends, Frame draws and then
 * updates, and Colours reads each box's first letter to show which choice is highlighted. A second
 * fixture checks layout lookup with the content packed.
 */
#include "objects/SelectObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/GraphicsTestBase.h"
#include "graphics/TextureBoard.h"
#include "input/KeyCode.h"
#include "io/FileManager.h"
#include "settings/SettingManager.h"
#include "support/ContentFixtures.h"
#include "util/TextUtility.h"

namespace {

using Objects::SelectObject;
// Letter colour of a choice that is not highlighted.
constexpr std::uint32_t kNormal = SelectObject::kNormalColour;
// Letter colour of the highlighted choice.
constexpr std::uint32_t kHighlight = SelectObject::kHighlightColour;

// The list layouts of tests/fixtures/content: "ADV_select3" with slots 1 to 3 at
// (100, 100), (100, 160), (100, 220); "ADV_select5" with slots 1 and 3 only;
// "ADV_select%d" with four; the box "ADV_select_Box", a 200 x 40 button "adv_select" at
// (0, 0) and its text mark at (20, 4).
class SelectObjectTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(400, 300);
    TestSupport::InstallContentFixtures();
    auto& settings = *Setting::SettingManager::GetInstance();
    settings.select.font = {"メイリオ", 20, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0, 0};
    settings.history.wordFont = {"メイリオ", 18, 0xFFFFFFFF, 0xFF202020, 0xFF404040, 1, 0};
    // Must run before SetChoices.
    list.Initialize();
    ClearLog();
  }

  // Runs updates until the list leaves its fade-in; the number of updates it took,
  // the one of SetChoices counted.
  int FadeIn() {
    // Starts at 1 because SetChoices already counts as the first fade-in step; the cap of 100 ends
    // the loop if the state never changes.
    int updates = 1;
    while (list.state == SelectObject::FadingIn && updates < 100) {
      list.Update();
      ++updates;
    }
    return updates;
  }
  // A frame as the owner runs it: the list drawn, then updated; buttons take the list's
  // alpha when drawn and show it from their next update.
  void Frame() {
    DrawFrame([&] { list.Draw(); });
    list.Update();
  }
  // The list shown, its buttons opaque and taking the mouse.
  void ShowThree() {
    // After the fade-in, one more Frame brings the drawn alpha into the buttons, so they show
    // opaque and take the mouse.
    list.SetChoices({"はい", "いいえ", "たぶん"});
    FadeIn();
    Frame();
  }
  std::vector<std::uint32_t> Colours() const {
    std::vector<std::uint32_t> colours;
    for (const auto& box : list.boxes)
      colours.push_back(box->text.letters.empty() ? 0 : box->text.letters[0]->board->vertex->colorLeftTop);
    return colours;
  }
  void UseBoxLayout(const std::string& fixture) const {
    // The chosen fixture overwrites the box layout in the layout folder for the rest of the test.
    const std::string folder = Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Layout));
    std::filesystem::copy_file(folder + fixture + ".qzlay", folder + "ADV_select_Box.qzlay",
                               std::filesystem::copy_options::overwrite_existing);
  }

  SelectObject list;
};

}  // namespace

TEST_F(SelectObjectTest, ThreeChoicesSitAtTheirSlotsWithNumberedButtonsAndTrimmedTexts) {
  EXPECT_EQ(list.alpha, 0);
  EXPECT_EQ(list.visible, 0);
  // Leading and trailing spaces and tabs are trimmed from each choice.
  list.SetChoices({"  はい ", "いいえ", "\tたぶん"});
  ASSERT_EQ(list.boxes.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const auto& box = *list.boxes[static_cast<std::size_t>(i)];
    Controls::Button* button = box.GetButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->name, "adv_select" + std::to_string(i + 1));
    EXPECT_EQ(button->x, 100);
    EXPECT_EQ(button->y, 100 + 60 * i);
    // The text sits at the button's position plus the mark's (20, 4): 100 + 20 = 120, and the y
    // values 104, 164, 224.
    EXPECT_EQ(box.text.x, 120);
    EXPECT_EQ(box.text.y, 104 + 60 * i);
  }
  EXPECT_EQ(list.boxes[0]->choiceText, "はい");
  EXPECT_EQ(list.boxes[0]->text.text, "はい");
  EXPECT_EQ(list.boxes[2]->text.text, "たぶん");
  EXPECT_EQ(Log(), "");
}

TEST_F(SelectObjectTest, TheListFadesInOverTwentySixUpdatesAndOutOverTwentySix) {
  list.SetChoices({"はい", "いいえ", "たぶん"});
  EXPECT_EQ(list.state, SelectObject::FadingIn);
  // SetChoices itself moves the list into the fade-in, at alpha 10.
  EXPECT_EQ(list.alpha, 10);
  EXPECT_EQ(FadeIn(), 26);
  EXPECT_EQ(list.state, SelectObject::Waiting);
  EXPECT_EQ(list.alpha, 255);

  list.OnKeyDown(Input::kKeyEnter);
  EXPECT_EQ(list.state, SelectObject::FadingOut);
  for (int i = 0; i < 25; ++i) list.Update();
  EXPECT_EQ(list.state, SelectObject::FadingOut);
  // Twenty-five updates take the alpha from 255 to 5, 10 per update. The next update reaches 0 and
  // finishes.
  EXPECT_EQ(list.alpha, 5);
  EXPECT_EQ(list.boxes.size(), 3u);
  list.Update();
  EXPECT_EQ(list.state, SelectObject::Finished);
  EXPECT_EQ(list.alpha, 0);
  EXPECT_EQ(list.visible, 0);
  EXPECT_TRUE(list.boxes.empty());
  // Finishing empties both the boxes and the layout's children.
  EXPECT_TRUE(list.layout.children.empty());
}

TEST_F(SelectObjectTest, KeysMoveTheHighlightWithWrapOnlyOnceTheListIsShown) {
  list.SetChoices({"はい", "いいえ", "たぶん"});
  // Keys pressed during the fade-in are ignored, so neither the move nor the decision takes
  // effect.
  list.OnKeyDown(Input::kKeyDown);
  list.OnKeyDown(Input::kKeyEnter);
  list.Update();
  EXPECT_EQ(list.state, SelectObject::FadingIn);
  EXPECT_EQ(list.chosenIndex, 0);
  // The first choice is highlighted from the start.
  EXPECT_EQ(Colours(), (std::vector<std::uint32_t>{kHighlight, kNormal, kNormal}));
  FadeIn();

  struct Step {
    int key, index;
  } steps[] = {{Input::kKeyUp, 2},    {Input::kKeyUp, 1},   {Input::kKeyLeft, 0},  {Input::kKeyLeft, 2},
               {Input::kKeyDown, 0},  {Input::kKeyRight, 1}, {Input::kKeyDown, 2},  {Input::kKeyRight, 0},
               {Input::kKeyDown, 1},  {57, 1}};
  for (const Step& step : steps) {
    list.OnKeyDown(step.key);
    EXPECT_EQ(list.chosenIndex, step.index) << step.key;
  }
  // Colours change only on the next Update, not in OnKeyDown.
  list.Update();
  EXPECT_EQ(Colours(), (std::vector<std::uint32_t>{kNormal, kHighlight, kNormal}));
  // Keypad Enter decides as Enter does.
  list.OnKeyDown(Input::kKeyPadEnter);
  EXPECT_EQ(list.state, SelectObject::FadingOut);
  // Keys are ignored once the fade-out has begun, and the decided index holds to the end.
  list.OnKeyDown(Input::kKeyDown);
  EXPECT_EQ(list.chosenIndex, 1);
  while (list.state != SelectObject::Finished) list.Update();
  EXPECT_EQ(list.chosenIndex, 1);
}

TEST_F(SelectObjectTest, TheMouseHighlightsTheChoiceUnderItAndAClickDecidesAtTheNextUpdate) {
  ShowThree();
  // With 40-pixel buttons at y 100, 160 and 220, y 175 falls in the second.
  list.OnMouseMove({150, 175});
  EXPECT_EQ(list.chosenIndex, 1);
  list.OnMouseMove({150, 90});  // above the list: the highlight stays
  EXPECT_EQ(list.chosenIndex, 1);
  list.OnMouseMove({150, 235});
  EXPECT_EQ(list.chosenIndex, 2);

  // The click at y 115 lands in the first button, moving the highlight there and marking the list
  // decided.
  list.OnLButtonDown({150, 115});
  list.OnLButtonUp({150, 115});
  EXPECT_EQ(list.chosenIndex, 0);
  EXPECT_EQ(list.decided, 1);
  EXPECT_EQ(list.state, SelectObject::Waiting);
  // The decision takes effect at this update, which starts the fade-out and resets decided.
  list.Update();
  EXPECT_EQ(list.state, SelectObject::FadingOut);
  EXPECT_EQ(list.decided, 0);

  // A click during the fade-out does nothing.
  list.OnLButtonDown({150, 235});
  list.OnLButtonUp({150, 235});
  list.OnMouseMove({150, 235});
  // During the fade-out, neither mouse movement nor clicks change the highlight or the decision.
  EXPECT_EQ(list.chosenIndex, 0);
  EXPECT_EQ(list.decided, 0);
}

TEST_F(SelectObjectTest, ANewListStartsOnTheFirstChoice) {
  ShowThree();
  list.OnKeyDown(Input::kKeyDown);
  list.OnKeyDown(Input::kKeyDown);
  list.OnKeyDown(Input::kKeyEnter);
  while (list.state != SelectObject::Finished) list.Update();
  EXPECT_EQ(list.chosenIndex, 2);
  list.SetChoices({"はい", "いいえ", "たぶん"});
  // SetChoices resets the highlight to the first choice, whatever the last list chose.
  EXPECT_EQ(list.chosenIndex, 0);
  EXPECT_EQ(Colours(), (std::vector<std::uint32_t>{kHighlight, kNormal, kNormal}));
}

TEST_F(SelectObjectTest, ChoicesTakeTheNextSlotTheLayoutHasAndTheRestAreLogged) {
  // The five-choice layout has only slots 1 and 3, so two choices get boxes and three are logged
  // as left without a slot.
  list.SetChoices({"一", "二", "三", "四", "五"});
  ASSERT_EQ(list.boxes.size(), 2u);
  EXPECT_EQ(list.boxes[1]->choiceText, "二");
  // Buttons are numbered by box order, while the position comes from the slot: the second box is
  // adv_select2 at the third slot's y of 220.
  EXPECT_EQ(list.boxes[1]->GetButton()->name, "adv_select2");
  EXPECT_EQ(list.boxes[1]->GetButton()->y, 220);
  EXPECT_EQ(Log(), "select: 3 choice(s) without adv_select_box slot\r\n");

  // Without a layout for four, the one named "ADV_select%d" serves.
  ClearLog();
  list.SetChoices({"一", "二", "三", "四"});
  EXPECT_EQ(list.boxes.size(), 4u);
  EXPECT_EQ(Log(), "");
}

TEST_F(SelectObjectTest, ABoxLayoutWithoutItsButtonIsLoggedAndTheKeysStillDecide) {
  UseBoxLayout("ADV_select_Box-without-button");
  list.SetChoices({"はい", "いいえ"});
  ASSERT_EQ(list.boxes.size(), 2u);
  // The missing button is logged once for each box.
  EXPECT_EQ(Log(), "select box: no button adv_select in ADV_select_Box\r\n"
                   "select box: no button adv_select in ADV_select_Box\r\n");
  FadeIn();
  Frame();
  // Without a button the mouse has nothing to hit, so these events leave the highlight on the
  // first choice.
  list.OnMouseMove({150, 115});
  list.OnLButtonDown({150, 115});
  list.OnLButtonUp({150, 115});
  list.OnKeyDown(Input::kKeyDown);
  list.OnKeyDown(Input::kKeyEnter);
  while (list.state != SelectObject::Finished) list.Update();
  // Down and then Enter still choose the second choice.
  EXPECT_EQ(list.chosenIndex, 1);
}

TEST_F(SelectObjectTest, TheListIsDrawnAtItsAlphaAndHiddenOnceFinished) {
  ShowThree();
  const Rgba shown = TargetAt(Drawn([&] { list.Draw(); }), 110, 135);
  // (110, 135) lies inside the first button, which spans x 100 to 299 and y 100 to 139.
  EXPECT_EQ(shown.r, 40);  // the first button, normal, opaque
  EXPECT_EQ(shown.b, 120);
  list.OnKeyDown(Input::kKeyEnter);
  // Twelve frames after Enter: 255 - 12 x 10 = 135.
  for (int i = 0; i < 12; ++i) Frame();
  // The list is at alpha 135; a button shows the alpha it was drawn with a frame before,
  // 145, over the white target.
  ASSERT_EQ(list.alpha, 135);
  const Rgba faded = TargetAt(Drawn([&] { list.Draw(); }), 110, 135);
  // (40 x 145 + 255 x 110) / 255 = 33850 / 255, about 132, allowed to be off by 3.
  EXPECT_NEAR(faded.r, (40 * 145 + 255 * 110) / 255, 3);
  while (list.state != SelectObject::Finished) list.Update();
  // A finished list draws nothing, so the target stays white.
  EXPECT_EQ(TargetAt(Drawn([&] { list.Draw(); }), 110, 135).r, 255);
}

namespace {

// The same content packed: the packs stand for the layout folder.
class SelectObjectPackedTest : public GraphicsTestBase {
protected:
  void SetUp() override {
    Start(400, 300);
    packs = TestSupport::InstallContentFixtures(true);
    ASSERT_NE(packs, nullptr);
  }
  void TearDown() override {
    // Closes the packs before the base class tears down the device.
    packs.reset();
    GraphicsTestBase::TearDown();
  }
  std::unique_ptr<IO::PackedFileManager> packs;
};

}  // namespace

TEST_F(SelectObjectPackedTest, WithTheLayoutPackOpenEveryListLayoutCountsAsThere) {
  SelectObject list;
  list.Initialize();
  // With the packs in place, the three-choice layout is found and gives three boxes.
  list.SetChoices({"一", "二", "三"});
  EXPECT_EQ(list.boxes.size(), 3u);
  // There is no "ADV_select7" in the pack; the layout named "ADV_select%d" is not tried.
  list.SetChoices({"一", "二", "三", "四", "五", "六", "七"});
  // No layout is found for seven choices, so no boxes are made.
  EXPECT_TRUE(list.boxes.empty());
}
