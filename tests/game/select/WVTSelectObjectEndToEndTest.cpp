// The product's choice list on the sample game's play screen, on the stepped clock: the
// bell's frames by the clock, the boxes' slide and fade by the frame, on the screen's pixels.
#include "game/select/WVTSelectObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/select/SelectState.h"
#include "graphics/TextureBoardManager.h"
#include "harness/PlayScreenGame.h"
#include "input/KeyCode.h"
#include "support/ScreenPixels.h"

namespace {

using Scenario::StateId;
using TestSupport::Rgb;
using TestSupport::ScreenPixels;

const std::vector<std::string> kChooseScript = {
    "<select>",
    "<case value=\"はい\" block=\"yes\">",
    "<case value=\"いいえ\" block=\"no\">",
    "<case value=\"たぶん\" block=\"no\">",
    "</select>",
    "<block name=\"yes\">",
    "はい。<pb>",
    "<block name=\"no\">",
    "いいえ。<pb>",
};

// The sample bell: a gold disc of radius 6 + 2 * frame, centred 48 pixels into its
// picture at (120, 120). The first box's normal colour, 480 x 56 from (272, 150).
const Rgb kBell{230, 180, 40};
const Rgb kBox{40, 60, 120};
constexpr int kBellCentre = 120 + 48;
// Whether the bell shown reaches a point this far right of its centre.
bool BellReaches(const ScreenPixels& screen, int distance) { return screen.At(kBellCentre + distance, kBellCentre) == kBell; }

class WVTSelectObjectEndToEndTest : public PlayScreenGame {
protected:
  void SetUp() override {
    StartGame({{"choose.qz", kChooseScript}});
    harness->input->MoveCursor(10, 10);
    boardsBefore = Drawing::TextureBoardManager::GetInstance()->boards.size();
    play->conductor.Start("choose");
    ASSERT_TRUE(harness->RunUntil([&] { return play->conductor.stateId == StateId::Select; }, 10));
    list = dynamic_cast<Scenario::SelectState&>(*play->conductor.states.at(StateId::Select)).selectObject.get();
  }

  std::size_t boardsBefore = 0;
  Objects::WVTSelectObject* list = nullptr;
};

}  // namespace

TEST_F(WVTSelectObjectEndToEndTest, TheBellRingsByTheClockThenTheBoxesSlideInWhileTheyFadeIn) {
  ASSERT_EQ(list->openingFrames.size(), 18u);
  ASSERT_EQ(list->boxes.size(), 3u);
  EXPECT_EQ(list->frameIndex, 0);
  harness->RunFrames(1, 17);
  ScreenPixels screen = Screen();
  EXPECT_EQ(screen.At(kBellCentre, kBellCentre), kBell);
  EXPECT_FALSE(BellReaches(screen, 10));

  // A frame goes by only once more than 49 ms have passed, and never twice in one update.
  harness->RunFrames(1, 17);
  EXPECT_EQ(list->frameIndex, 0);
  harness->RunFrames(1, 17);
  EXPECT_EQ(list->frameIndex, 1);
  harness->RunFrames(1, 1000);
  EXPECT_EQ(list->frameIndex, 2);
  EXPECT_TRUE(BellReaches(Screen(), 8));
  EXPECT_FALSE(BellReaches(Screen(), 14));

  // The slide starts in the update that shows the last frame, 500 pixels to the right.
  while (list->frameIndex < 16) harness->RunFrames(1, 50);
  EXPECT_EQ(list->alpha, 0);
  harness->RunFrames(1, 50);
  EXPECT_EQ(list->frameIndex, 17);
  EXPECT_EQ(list->boxes[0]->offsetX, 500.0f);
  EXPECT_EQ(list->alpha, 10);
  EXPECT_NE(Screen().At(272 + 400, 150 + 40), kBox);

  int updates = 1;
  while (list->state == Objects::SelectObject::FadingIn && updates < 100) {
    EXPECT_LT(list->alpha, 255);
    harness->RunFrames(1, 17);
    ++updates;
  }
  EXPECT_EQ(updates, 26);
  EXPECT_EQ(list->state, Objects::SelectObject::Waiting);
  EXPECT_EQ(list->alpha, 255);
  for (const auto& box : list->boxes) EXPECT_EQ(box->offsetX, 0.0f);
  harness->RunFrames(1);
  screen = Screen();
  EXPECT_EQ(screen.At(272 + 400, 150 + 40), kBox);
  EXPECT_EQ(screen.At(272 + 400, 310 + 40), kBox);
  // The last frame stays under the list, the whole bell.
  EXPECT_TRUE(BellReaches(screen, 36));
}

TEST_F(WVTSelectObjectEndToEndTest, TheFramesAndBoxesAreGivenBackWhenTheChoiceEndsAndAgainSafely) {
  ASSERT_TRUE(harness->RunUntil([&] { return list->state == Objects::SelectObject::Waiting; }));
  EXPECT_GT(Drawing::TextureBoardManager::GetInstance()->boards.size(), boardsBefore + 18);
  Key(Input::kKeyEnter);
  ASSERT_TRUE(harness->RunUntil([&] { return play->conductor.stateId != StateId::Select; }));
  EXPECT_TRUE(list->openingFrames.empty());
  EXPECT_TRUE(list->boxes.empty());
  EXPECT_TRUE(list->layout.children.empty());
  const std::size_t after = Drawing::TextureBoardManager::GetInstance()->boards.size();
  list->Release();
  list->Release();
  EXPECT_EQ(Drawing::TextureBoardManager::GetInstance()->boards.size(), after);

  // The next choice loads everything anew.
  play->conductor.Start("choose");
  ASSERT_TRUE(harness->RunUntil([&] { return list->state == Objects::SelectObject::Waiting; }));
  EXPECT_EQ(list->openingFrames.size(), 18u);
  EXPECT_EQ(list->boxes.size(), 3u);
}
