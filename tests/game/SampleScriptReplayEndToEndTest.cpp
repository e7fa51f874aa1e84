// The sample game's script replayed headless on the play screen, block by block, twice
// from the same start: the same seeds, the same stepped clock, the same clicks and keys.
// Every wait of the script is shot a few fixed frames after it begins and once at rest,
// and both runs must give the same screens byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "effects/Random.h"
#include "game/select/SelectState.h"
#include "harness/SceneGameTest.h"
#include "input/KeyCode.h"
#include "objects/MovieBoard.h"
#include "scenes/MovieScene.h"
#include "objects/TextBox.h"
#include "scenario/BlockSearcher.h"
#include "scenes/ScenarioScene.h"
#include "support/ScreenPixels.h"
#include "support/Waiting.h"

namespace {

using Scenario::StateId;
using TestSupport::Rgb;
using TestSupport::ScreenPixels;

constexpr unsigned kSeed = 20;
constexpr unsigned kMillisecondsPerFrame = 17;
// The frames after the start of a wait that are shot, as long as the wait lasts.
const int kShotFrames[] = {1, 10, 30};
constexpr int kAtRest = -1;
// Far more waits and frames than any block has: a run that never reaches its last page
// ends there.
constexpr int kMaxWaits = 60;
constexpr int kMaxFrames = 3000;

// The dialogue box's frame, and the white and red of the message's letters.
const Rgb kFrame{30, 30, 70};
bool White(const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool Red(const Rgb& p) { return p.r > 200 && p.g < 100 && p.b < 100; }

// What the screen showed a number of frames into a wait of the script, or at its rest.
struct Shot {
  StateId wait = StateId::None;
  int frame = 0;
  std::string text;
  std::string boxName;
  int boxState = 0;
  ScreenPixels screen;
};

// A stretch of the sample script: from the line of the `occurrence`th element named `tag`
// whose `attribute` is `value` (the script's first line for no tag) up to the page whose
// text holds `lastWords`. A choice on the way is answered with `choice` Down keys. `check`
// looks at the first run's shots for what the block must show.
struct Block {
  const char* name;
  const char* tag;
  const char* attribute;
  const char* value;
  int occurrence;
  const char* lastWords;
  int choice;
  void (*check)(const std::vector<Shot>& shots);
};

// The message pages at rest: the box's frame, white letters and the red word; the
// monologue's own box.
void CheckMessages(const std::vector<Shot>& shots) {
  std::vector<const Shot*> pages;
  for (const Shot& shot : shots)
    if (shot.frame == kAtRest) pages.push_back(&shot);
  ASSERT_EQ(pages.size(), 4u);
  const ScreenPixels& welcome = pages[0]->screen;
  EXPECT_EQ(welcome.At(500, 417), kFrame);
  EXPECT_GT(welcome.Count(180, 440, 700, 540, White), 200);
  EXPECT_GT(welcome.Count(180, 440, 700, 540, Red), 50);
  EXPECT_EQ(pages[3]->boxName, "monologue");
  EXPECT_GT(pages[3]->screen.Count(180, 440, 700, 540, White), 100);
}

// While the script hides the box, the bottom of the screen is the empty screen's white;
// on the scenery's first page the box is back.
void CheckScenery(const std::vector<Shot>& shots) {
  const auto hidden = std::find_if(shots.begin(), shots.end(), [](const Shot& shot) {
    return shot.wait == StateId::TimeWait && shot.boxState == Objects::Hidden;
  });
  ASSERT_NE(hidden, shots.end());
  EXPECT_EQ(hidden->screen.Count(0, 400, 1024, 576, [](const Rgb& p) { return !White(p); }), 0);
  const auto page = std::find_if(shots.begin(), shots.end(), [](const Shot& shot) { return shot.frame == kAtRest; });
  ASSERT_NE(page, shots.end());
  EXPECT_EQ(page->boxName, "dialogue");
  EXPECT_EQ(page->screen.At(500, 417), kFrame);
  EXPECT_GT(page->screen.Count(180, 440, 700, 540, White), 100);
}

// One after the other, the blocks cover the whole script.
const Block kBlocks[] = {
    {"Messages", "", "", "", 0, "心の声", 0, CheckMessages},
    {"Scenery", "/monologue", "", "", 1, "イベント絵です", 0, CheckScenery},
    {"Exchanges", "eventgraphicend", "", "", 1, "色をひとつ選んでください", 0, nullptr},
    {"Choices", "select", "", "", 1, "短い動画でした", 1, nullptr},
    {"Weather", "effect", "name", "煙", 1, "画面の中を走ります", 0, nullptr},
    {"StageEffects", "voice", "name", "bl_voice_a", 1, "JUMPで次の選択肢まで進みます", 0, nullptr},
    {"CharacterEffects", "set", "object", "sample_girl", 3, "回想の中で、光が舞います", 0, nullptr},
};

void PrintTo(const Block& block, std::ostream* out) { *out << block.name; }

std::string Describe(const Shot& shot) {
  return "wait " + std::to_string(static_cast<int>(shot.wait)) + ", frame " + std::to_string(shot.frame) + ", box " +
         shot.boxName + " " + std::to_string(shot.boxState);
}

// How many pixels differ and the rectangle around them.
std::string Difference(const ScreenPixels& a, const ScreenPixels& b) {
  if (a.width != b.width || a.height != b.height) return "the sizes differ";
  int count = 0, left = a.width, top = a.height, right = -1, bottom = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      ++count;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  return std::to_string(count) + " pixels differ within (" + std::to_string(left) + ", " + std::to_string(top) +
         ")-(" + std::to_string(right) + ", " + std::to_string(bottom) + ")";
}

class SampleScriptReplayEndToEndTest : public SceneGameTest<Scenes::ScenarioScene>,
                                       public testing::WithParamInterface<Block> {
protected:
  // Each instantiation is a suite of its own; the game is built once for all of them.
  static void SetUpTestSuite() {
    static std::string built;
    if (built.empty()) {
      BuildGame("sample-replay", kSamplePlayScreenGame);
      built = folder;
    }
    folder = built;
  }

  // The block played from a fresh start; each shot goes to `take`.
  void Replay(const Block& block, const std::function<void(Shot)>& take) {
    StartEngine(2);
    if (!scene) return;
    std::srand(kSeed);
    Effects::Random::Seed(kSeed);
    scene->conductor.JumpToLine("sample", static_cast<std::uint32_t>(StartLine(block)));
    for (int wait = 0; wait < kMaxWaits; ++wait) {
      ASSERT_TRUE(RunUntil([&] { return Current() != scene || Waiting(); })) << "play never waits";
      if (Current() != scene) {
        Click();  // the movie screen: a click ends it
        continue;
      }
      const StateId state = scene->conductor.stateId;
      ShootWhile(state, take);
      if (state == StateId::TextWait) {
        if (FinishPage(block, take)) return;
      } else if (state == StateId::Select) {
        Choose(block.choice, take);
      } else {
        ASSERT_TRUE(RunUntil([&] { return Current() != scene || scene->conductor.stateId != state; }))
            << "wait " << static_cast<int>(state) << " never ends";
      }
    }
    ADD_FAILURE() << "the block never reached its last page";
  }

  static std::int32_t StartLine(const Block& block) {
    if (*block.tag == '\0') return 0;
    std::int32_t line = -1;
    int seen = 0;
    Scenario::BlockSearcher().Visit("sample", 0, [&](const Scenario::Element& element, std::int32_t resumeLine) {
      if (element.name != block.tag || element.GetAttribute(block.attribute) != block.value) return false;
      if (++seen < block.occurrence) return false;
      line = resumeLine - 1;
      return true;
    });
    EXPECT_GE(line, 0) << block.name << " has no start";
    return line;
  }

  // Shots at the fixed frames of the wait, for as long as it lasts; past its first frame
  // only where something moves on its own: effects, movies, a list opening.
  void ShootWhile(StateId state, const std::function<void(Shot)>& take) {
    const bool moving = state == StateId::Select || !OnStage<Effects::Effect>().empty() ||
                        !OnStage<Objects::MovieBoard>().empty();
    const int last = moving ? kShotFrames[std::size(kShotFrames) - 1] : kShotFrames[0];
    for (int frame = 1; frame <= last; ++frame) {
      Frame();
      if (Current() != scene || scene->conductor.stateId != state) return;
      if (std::find(std::begin(kShotFrames), std::end(kShotFrames), frame) != std::end(kShotFrames))
        take(Shoot(frame));
    }
  }

  // The page's box at rest and its letters all shown (a click shows the rest), shot, then
  // passed with a click; true when it was the block's last page, which is left waiting.
  bool FinishPage(const Block& block, const std::function<void(Shot)>& take) {
    Objects::TextBox* box = scene->GetCurrentTextBox();
    if (!box) return false;
    const auto settled = [&] { return box->state != Objects::Opening && box->state != Objects::Closing; };
    EXPECT_TRUE(RunUntil(settled));
    if (box->message.IsComplete() != 1) Click();
    EXPECT_TRUE(RunUntil([&] { return settled() && box->message.IsComplete() == 1; }));
    take(Shoot(kAtRest));
    if (box->message.text.find(block.lastWords) != std::string::npos) return true;
    Click();
    return false;
  }

  // The list shot once it waits for the answer, then answered by keys; its sparkles fade
  // before play goes on.
  void Choose(int choice, const std::function<void(Shot)>& take) {
    auto& state = dynamic_cast<Scenario::SelectState&>(*scene->conductor.states.at(StateId::Select));
    ASSERT_TRUE(RunUntil([&] { return state.selectObject->state == Objects::SelectObject::Waiting; }))
        << "the list stays in " << state.selectObject->state << ", play in " << static_cast<int>(scene->conductor.stateId);
    take(Shoot(kAtRest));
    for (int i = 0; i < choice; ++i) Key(Input::kKeyDown);
    Key(Input::kKeyEnter);
    ASSERT_TRUE(RunUntil([&] { return scene->conductor.stateId != StateId::Select; })) << "the list never ends";
  }

  Shot Shoot(int frame) {
    const Objects::TextBox* box = scene->GetCurrentTextBox();
    Shot shot{scene->conductor.stateId, frame, box ? box->message.text : "", scene->currentTextBoxName,
              box ? box->state : 0, {}};
    EXPECT_TRUE(harness->ReadScreen(shot.screen.pixels, shot.screen.width, shot.screen.height));
    return shot;
  }

  template <class Kind>
  std::vector<Kind*> OnStage() const {
    std::vector<Kind*> found;
    for (const auto& layer : scene->objectManager.layers)
      for (const auto& object : layer)
        if (auto* kind = dynamic_cast<Kind*>(object.get())) found.push_back(kind);
    return found;
  }

  // One frame of the stepped clock, drawn once every movie on the stage and the movie
  // screen show the picture due at the new time: their decoders run on threads of their own.
  void Frame() {
    harness->clock.Advance(kMillisecondsPerFrame);
    for (Objects::MovieBoard* movie : OnStage<Objects::MovieBoard>())
      if (movie->renderer.graph) TestSupport::AwaitState([&] { return movie->renderer.graph->IsCaughtUp(); });
    if (auto* screen = dynamic_cast<Scenes::MovieScene*>(Current()))
      TestSupport::AwaitState([&] { return screen->movie.IsCaughtUp(); });
    harness->RunFrames(1, 0);
  }
  bool RunUntil(const std::function<bool()>& condition) {
    for (int frame = 0; frame < kMaxFrames && harness->Running(); ++frame) {
      if (condition()) return true;
      Frame();
    }
    return condition();
  }
  void Click() {
    harness->input->MoveCursor(500, 500);
    Frame();
    harness->input->PressButton(0);
    Frame();
    harness->input->ReleaseButton(0);
    Frame();
  }
  void Key(int key) {
    harness->input->PressKey(key);
    Frame();
    harness->input->ReleaseKey(key);
    Frame();
  }

  Scenes::Scene* Current() const { return Scenes::SceneManager::GetInstance()->currentScene; }
  bool Waiting() const { return scene->conductor.stateId != StateId::Playing && scene->conductor.stateId != StateId::None; }
};

// The first run's shots, then the second's compared with them one by one.
TEST_P(SampleScriptReplayEndToEndTest, EveryWaitLooksTheSameOnEveryRun) {
  const Block& block = GetParam();
  std::vector<Shot> first;
  Replay(block, [&](Shot shot) { first.push_back(std::move(shot)); });
  harness.reset();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(first.empty());
  ASSERT_NE(first.back().text.find(block.lastWords), std::string::npos);
  if (block.check) block.check(first);

  std::size_t index = 0;
  Replay(block, [&](Shot shot) {
    ASSERT_LT(index, first.size()) << "the second run goes on past the first";
    const Shot& before = first[index++];
    SCOPED_TRACE(Describe(before) + " (shot " + std::to_string(index - 1) + ")");
    EXPECT_EQ(shot.wait, before.wait);
    EXPECT_EQ(shot.frame, before.frame);
    EXPECT_EQ(shot.text, before.text);
    EXPECT_EQ(shot.boxName, before.boxName);
    EXPECT_TRUE(shot.screen.pixels == before.screen.pixels) << Difference(shot.screen, before.screen);
  });
  EXPECT_EQ(index, first.size());
}

std::string BlockName(const testing::TestParamInfo<Block>& info) { return info.param.name; }

// One suite per block, so that the suites' batches spread them.
INSTANTIATE_TEST_SUITE_P(Messages, SampleScriptReplayEndToEndTest, testing::Values(kBlocks[0]), BlockName);
INSTANTIATE_TEST_SUITE_P(Scenery, SampleScriptReplayEndToEndTest, testing::Values(kBlocks[1]), BlockName);
INSTANTIATE_TEST_SUITE_P(Exchanges, SampleScriptReplayEndToEndTest, testing::Values(kBlocks[2]), BlockName);
INSTANTIATE_TEST_SUITE_P(Choices, SampleScriptReplayEndToEndTest, testing::Values(kBlocks[3]), BlockName);
INSTANTIATE_TEST_SUITE_P(Weather, SampleScriptReplayEndToEndTest, testing::Values(kBlocks[4]), BlockName);
INSTANTIATE_TEST_SUITE_P(StageEffects, SampleScriptReplayEndToEndTest, testing::Values(kBlocks[5]), BlockName);
INSTANTIATE_TEST_SUITE_P(CharacterEffects, SampleScriptReplayEndToEndTest, testing::Values(kBlocks[6]), BlockName);

}  // namespace
