// The sample game's script played headless through the test screen, twice from a fresh
// start on the stepped clock: every page looks the same on both runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "harness/SampleGame.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "support/ScreenPixels.h"
#include "support/TestFolder.h"

namespace {

using Scenario::StateId;
using TestSupport::Rgb;
using TestSupport::ScreenPixels;

// The dialogue box's frame, and the white and red of the message's letters.
const Rgb kFrame{30, 30, 70};
// The script's message and text-box pages, before its scenery.
constexpr int kMessagePages = 7;
bool White(const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool Red(const Rgb& p) { return p.r > 200 && p.g < 100 && p.b < 100; }

// What the screen showed while the script waited, and for what.
struct Page {
  ScreenPixels screen;
  StateId wait = StateId::None;
  std::string boxName;
  int boxState = 0;
};

class SampleScriptReplayEndToEndTest : public testing::Test {
protected:
  void SetUp() override {
    folder = scratch.Path() + "replay-game";
    ASSERT_TRUE(BuildSampleGame(folder));
  }

  // From the test screen through the script's message pages: one page for each wait, each
  // taken once the box has come to rest; a click passes a page that waits for one.
  std::vector<Page> Replay() {
    std::vector<Page> pages;
    Harness harness(folder + "/Program");
    if (!harness.Start()) return pages;
    auto* manager = Scenes::SceneManager::GetInstance();
    if (!MakeSceneCurrent("TestScene")) return pages;
    Scenes::ScenarioScene* play = nullptr;
    harness.RunUntil([&] { return (play = dynamic_cast<Scenes::ScenarioScene*>(manager->currentScene)) != nullptr; });
    if (!play) return pages;
    for (int turn = 0; turn < kMessagePages && manager->currentScene == play; ++turn) {
      if (!harness.RunUntil([&] { return manager->currentScene != play || AtRest(*play); })) break;
      if (manager->currentScene != play) break;
      harness.RunFrames(1);
      Page page{{}, play->conductor.stateId, play->currentTextBoxName, play->GetCurrentTextBox()->state};
      EXPECT_TRUE(harness.ReadScreen(page.screen.pixels, page.screen.width, page.screen.height));
      pages.push_back(std::move(page));
      if (play->conductor.stateId == StateId::TextWait)
        Click(harness);
      else
        harness.RunUntil([&] { return play->conductor.stateId != pages.back().wait; });
    }
    return pages;
  }

  // A page waiting for a click once its letters are all shown; a timed wait at once, with
  // the box neither opening nor closing.
  static bool AtRest(const Scenes::ScenarioScene& play) {
    const StateId state = play.conductor.stateId;
    const Objects::TextBox* box = play.GetCurrentTextBox();
    if (!box) return false;
    if (state == StateId::TextWait) return box->state == Objects::Shown && box->message.IsComplete() == 1;
    return state == StateId::TimeWait && (box->state == Objects::Shown || box->state == Objects::Hidden);
  }

  static void Click(Harness& harness) {
    harness.input->MoveCursor(500, 500);
    harness.RunFrames(1);
    harness.input->PressButton(0);
    harness.RunFrames(1);
    harness.input->ReleaseButton(0);
    harness.RunFrames(1);
  }

  const TestSupport::TestFolder scratch{"replay"};
  std::string folder;
};

TEST_F(SampleScriptReplayEndToEndTest, EveryPageLooksTheSameOnEveryRun) {
  const std::vector<Page> first = Replay();
  const std::vector<Page> second = Replay();
  // The guide's two pages, the timed wait's page before and after the wait, the
  // monologue, the wait with the box hidden by the script, and the box back again.
  std::string waits;
  for (const Page& page : first)
    waits += std::to_string(static_cast<int>(page.wait)) + " " + page.boxName + " " + std::to_string(page.boxState) + "; ";
  ASSERT_EQ(first.size(), 7u) << waits;
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(second[i].wait, first[i].wait);
    EXPECT_EQ(second[i].boxName, first[i].boxName);
    EXPECT_TRUE(second[i].screen.pixels == first[i].screen.pixels);
  }

  // The first page: the box's frame, white letters and the red word.
  const ScreenPixels& welcome = first[0].screen;
  EXPECT_EQ(first[0].wait, StateId::TextWait);
  EXPECT_EQ(welcome.At(500, 417), kFrame);
  EXPECT_GT(welcome.Count(180, 440, 700, 540, White), 200);
  EXPECT_GT(welcome.Count(180, 440, 700, 540, Red), 50);
  EXPECT_EQ(first[2].wait, StateId::TimeWait);
  // The monologue's own box shows its words; while the script hides the box, the bottom
  // of the screen is the empty screen's white.
  EXPECT_EQ(first[4].boxName, "monologue");
  EXPECT_GT(first[4].screen.Count(180, 440, 700, 540, White), 100);
  EXPECT_EQ(first[5].wait, StateId::TimeWait);
  EXPECT_EQ(first[5].boxState, Objects::Hidden);
  EXPECT_EQ(first[5].screen.Count(0, 400, 1024, 576, [](const Rgb& p) { return !White(p); }), 0);
  // The box comes back after the script hid it.
  EXPECT_EQ(first[6].boxName, "dialogue");
  EXPECT_EQ(first[6].screen.At(500, 417), kFrame);
  EXPECT_GT(first[6].screen.Count(180, 440, 700, 540, White), 100);
}

}  // namespace
