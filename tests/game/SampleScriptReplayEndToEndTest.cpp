// The sample game's script replayed headless on the play screen, block by block, twice
// from the same start: the same held date (and so the same seeds), the same stepped clock,
// the same clicks and keys.
// Every wait of the script is shot a few fixed frames after it begins and once at rest,
// and both runs must give the same screens byte for byte.
//
// Then the whole game walked as a player walks it, from the first frame to the quit, by a
// table of steps: the intro, the title, the names, the route, a glossary word's tip, every
// menu screen of the play, the route to its ending and back to the title, each extras screen
// (a web page asked for) and the quit question, with a save at the choice loaded again from
// the title and a quick save in the phone box loaded again. Every step is shot into the tests'
// output folder; no line reaches the terminal on the way (each names something the game's
// author must mend); every name the engine looks up on the way must be in the content list
// the tools wrote beside the game, every listed name must be looked up unless the list says
// why not, and every tag of the script language must run. The packed build of the game,
// walked the same way, must show the same screens byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/Accessory.h"
#include "controls/Button.h"
#include "effects/Effect.h"
#include "game/WVTScenarioScene.h"
#include "game/scenes/BlogScene.h"
#include "game/scenes/EndingScene.h"
#include "game/scenes/NameEntryScene.h"
#include "game/scenes/QuickLoadScene.h"
#include "game/scenes/SaveLoadScene.h"
#include "game/scenes/ScenarioSelectScene.h"
#include "game/scenes/SpecialBlogScene.h"
#include "game/scenes/SpecialGraphicScene.h"
#include "game/scenes/SpecialInformationScene.h"
#include "game/scenes/SpecialMenuScene.h"
#include "game/scenes/SpecialSubScenarioScene.h"
#include "game/scenes/SpecialVSScene.h"
#include "game/scenes/StatusScene.h"
#include "game/scenes/TitleScene.h"
#include "game/select/SelectState.h"
#include "harness/SceneGameTest.h"
#include "input/KeyCode.h"
#include "io/LoosePath.h"
#include "objects/Layer.h"
#include "objects/MovieBoard.h"
#include "objects/TipsBox.h"
#include "scenes/ConfigScene.h"
#include "scenes/FictionScene.h"
#include "scenes/LogoScene.h"
#include "scenes/MemoryScene.h"
#include "scenes/MovieScene.h"
#include "objects/TextBox.h"
#include "io/StdioFileMediator.h"
#include "scenario/BlockSearcher.h"
#include "scenario/CommandManager.h"
#include "scenario/CommandRegistrar.h"
#include "scenario/ElementParser.h"
#include "scenario/ScriptCommand.h"
#include "scenario/ScriptFile.h"
#include "scenes/ScenarioScene.h"
#include "scenes/WordScene.h"
#include "scenes/special/EventGraphicScene.h"
#include "scenes/YesNoDialog.h"
#include "scenes/history/HistoryScene.h"
#include "support/ScreenPixels.h"
#include "support/TerminalLines.h"
#include "support/Typing.h"
#include "support/Waiting.h"
#include "util/ContentLookups.h"
#include "util/TextUtility.h"
#include "variables/PlayData.h"

namespace {

using Scenario::StateId;
using TestSupport::Rgb;
using TestSupport::ScreenPixels;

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

// The replays' hands and clock: frames of the stepped clock that wait for the movies, clicks
// and keys a frame at a time.
template <class SceneClass>
class ReplayDriver : public SceneGameTest<SceneClass> {
protected:
  // One frame of the stepped clock, drawn once every movie on the stages of the current
  // screen and the screens under it, and the movie of a movie, logo or ending screen, show
  // the picture due at the new time: their decoders run on threads of their own.
  void Frame() {
    this->harness->clock.Advance(kMillisecondsPerFrame);
    for (Scenes::Scene* shown = Current(); shown; shown = shown->parent)
      for (Objects::MovieBoard* movie : OnStageOf<Objects::MovieBoard>(shown))
        if (movie->renderer.graph) TestSupport::AwaitState([&] { return movie->renderer.graph->IsCaughtUp(); });
    if (auto* screen = dynamic_cast<Scenes::MovieScene*>(Current()))
      TestSupport::AwaitState([&] { return screen->movie.IsCaughtUp(); });
    if (auto* logo = dynamic_cast<Scenes::LogoScene*>(Current()))
      TestSupport::AwaitState([&] { return logo->movie.IsCaughtUp(); });
    if (auto* ending = dynamic_cast<Scenes::EndingScene*>(Current()))
      TestSupport::AwaitState([&] { return ending->movie.IsCaughtUp(); });
    this->harness->RunFrames(1, 0);
  }
  // Frames until the condition holds, at most `limit`; whether it holds.
  bool Until(const std::function<bool()>& condition, int limit = kMaxFrames) {
    for (int frame = 0; frame < limit && this->harness->Running(); ++frame) {
      if (condition()) return true;
      Frame();
    }
    return condition();
  }
  void Click(int x, int y) {
    this->harness->input->MoveCursor(x, y);
    Frame();
    this->harness->input->PressButton(0);
    Frame();
    this->harness->input->ReleaseButton(0);
    Frame();
  }
  // A click on the page, as a reader clicks to go on.
  void ClickPage() { Click(500, 500); }
  void Key(int key) {
    this->harness->input->PressKey(key);
    Frame();
    this->harness->input->ReleaseKey(key);
    Frame();
  }

  // The objects of a kind on the screen's stage.
  template <class Kind>
  static std::vector<Kind*> OnStageOf(const Scenes::Scene* shown) {
    std::vector<Kind*> found;
    if (shown)
      for (const auto& layer : shown->objectManager.layers)
        for (const auto& object : layer)
          if (auto* kind = dynamic_cast<Kind*>(object.get())) found.push_back(kind);
    return found;
  }

  static Scenes::SceneManager& Manager() { return *Scenes::SceneManager::GetInstance(); }
  static Scenes::Scene* Current() { return Manager().currentScene; }
};

class SampleScriptReplayEndToEndTest : public ReplayDriver<Scenes::ScenarioScene>,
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
    scene->conductor.JumpToLine("sample", static_cast<std::uint32_t>(StartLine(block)));
    for (int wait = 0; wait < kMaxWaits; ++wait) {
      ASSERT_TRUE(Until([&] { return Current() != scene || Waiting(); })) << "play never waits";
      if (Current() != scene) {
        ClickPage();  // the movie screen: a click ends it
        continue;
      }
      const StateId state = scene->conductor.stateId;
      ShootWhile(state, take);
      if (state == StateId::TextWait) {
        if (FinishPage(block, take)) return;
      } else if (state == StateId::Select) {
        Choose(block.choice, take);
      } else {
        ASSERT_TRUE(Until([&] { return Current() != scene || scene->conductor.stateId != state; }))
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
    const bool moving = state == StateId::Select || !OnStageOf<Effects::Effect>(scene).empty() ||
                        !OnStageOf<Objects::MovieBoard>(scene).empty();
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
    EXPECT_TRUE(Until(settled));
    if (box->message.IsComplete() != 1) ClickPage();
    EXPECT_TRUE(Until([&] { return settled() && box->message.IsComplete() == 1; }));
    take(Shoot(kAtRest));
    if (box->message.text.find(block.lastWords) != std::string::npos) return true;
    ClickPage();
    return false;
  }

  // The list shot once it waits for the answer, then answered by keys; its sparkles fade
  // before play goes on.
  void Choose(int choice, const std::function<void(Shot)>& take) {
    auto& state = dynamic_cast<Scenario::SelectState&>(*scene->conductor.states.at(StateId::Select));
    ASSERT_TRUE(Until([&] { return state.selectObject->state == Objects::SelectObject::Waiting; }))
        << "the list stays in " << state.selectObject->state << ", play in " << static_cast<int>(scene->conductor.stateId);
    take(Shoot(kAtRest));
    for (int i = 0; i < choice; ++i) Key(Input::kKeyDown);
    Key(Input::kKeyEnter);
    ASSERT_TRUE(Until([&] { return scene->conductor.stateId != StateId::Select; })) << "the list never ends";
  }

  Shot Shoot(int frame) {
    const Objects::TextBox* box = scene->GetCurrentTextBox();
    Shot shot{scene->conductor.stateId, frame, box ? box->message.text : "", scene->currentTextBoxName,
              box ? box->state : 0, {}};
    EXPECT_TRUE(harness->ReadScreen(shot.screen.pixels, shot.screen.width, shot.screen.height));
    return shot;
  }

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

// ---------------------------------------------------------------------------------------
// The walk through the whole game.

// What a step of the walk does.
enum class WalkAct {
  Key,         // presses and releases the key `x`
  Type,        // types `target` as the window reports typed text
  Click,       // clicks the middle of the button or board named `target` (the dialog's, the
               // screen's layout or the message window's), once it can be clicked
  ClickAt,     // clicks the point (`x`, `y`)
  ClickWord,   // clicks the middle of the first glossary word of the page shown
  Play,        // plays on: pages clicked, choices answered with Enter, movies skipped, until
               // a page holding `target` is shown whole or `reach` is reached
  Opened,      // the browser was last asked for the address `target`
  Wait,        // runs `x` frames
  Same,        // the screen is, pixel for pixel, the one shot at the earlier step `target`
};

// "quit" for `reach`: the game has ended; "?name": the dialog of that name is open.
constexpr const char* kQuit = "quit";
// Places on the play screen: the choice list waiting for its answer, and a page of the phone
// box shown whole.
constexpr const char* kChoice = "Choice";
constexpr const char* kPhone = "Phone";
// The glossary's tip open over the play screen.
constexpr const char* kTip = "Tip";

struct WalkStep {
  const char* name;
  WalkAct act;
  const char* target;
  int x, y;
  // What the step must reach within `limit` frames: a scene (see kSceneKinds), a dialog, the
  // quit, or nothing for "stays where it is".
  const char* reach;
  int limit;
};

// tools/orvtools/sampletitle.py, samplemenu.py and sampleending.py: where the screens' spots
// are that no layout child names.
constexpr int kFirstSaveX = 332, kFirstSaveY = 100;
constexpr int kSecondSaveX = 824, kSecondSaveY = 100;
constexpr int kFirstQuickX = 600, kFirstQuickY = 82;
constexpr int kTouchX = 512, kTouchY = 188;
// tools/orvtools/sampleroutetags.py: the route's touch of the stage, its page and its area's middle.
constexpr const char* kStageTouchPage = "光の輪に触れてください";
constexpr int kStageTouchX = 512, kStageTouchY = 235;
// tools/orvtools/sampleextramenu.py: on the title of the first entry of a list of recollections.
constexpr int kFirstEntryX = 100, kFirstEntryY = 116;
// tools/orvtools/samplegallery.py: the middle of the voice's square on the third picture.
constexpr int kViewerVoiceX = 512, kViewerVoiceY = 420;
// The words of the route's first page, and of its closing page after the ending.
constexpr const char* kFirstPage = "サンプル";
constexpr const char* kClosingPage = "おしまい";
// tools/orvtools/samplegame.py: the words of the page with a glossary word.
constexpr const char* kGlossaryWordPage = "もきれい";

// The walk from the first frame to the quit, one row a step.
const WalkStep kWalk[] = {
    {"logo", WalkAct::Key, "", Input::kKeyEnter, 0, "FictionScene", 600},
    {"fiction", WalkAct::Key, "", Input::kKeyEnter, 0, "MovieScene", 600},
    {"opening", WalkAct::Key, "", Input::kKeyEnter, 0, "TitleScene", 600},
    {"title", WalkAct::Click, "title_Start", 0, 0, "NameEntryScene", 600},
    {"names-shown", WalkAct::Wait, "", 30, 0, "NameEntryScene", 0},
    {"family-name", WalkAct::Type, "Aoi", 0, 0, "NameEntryScene", 10},
    {"family-name-enter", WalkAct::Key, "", Input::kKeyEnter, 0, "NameEntryScene", 10},
    {"first-name", WalkAct::Type, "Mina", 0, 0, "NameEntryScene", 10},
    {"names", WalkAct::Click, "nameentry_entry", 0, 0, "ScenarioSelectScene", 120},
    {"routes", WalkAct::Click, "sel_route1", 0, 0, "Play", 120},
    {"first-page", WalkAct::Play, kFirstPage, 0, 0, "Play", 3000},
    {"save", WalkAct::Click, "tbD_SAVE", 0, 0, "SaveLoadScene", 120},
    {"save-slot", WalkAct::ClickAt, "", kFirstSaveX, kFirstSaveY, "SaveLoadScene", 30},
    {"save-back", WalkAct::Click, "!_back", 0, 0, "Play", 120},
    {"quick-save", WalkAct::Click, "tbU_QSAVE", 0, 0, "Play", 60},
    {"quick-saved", WalkAct::Wait, "", 30, 0, "Play", 0},
    {"quick-load", WalkAct::Click, "tbU_QLOAD", 0, 0, "QuickLoadScene", 120},
    {"quick-load-row", WalkAct::ClickAt, "", kFirstQuickX, kFirstQuickY, "?100", 60},
    {"quick-load-yes", WalkAct::Click, "adv_yes", 0, 0, "Play", 120},
    {"quick-loaded", WalkAct::Play, kFirstPage, 0, 0, "Play", 3000},
    {"load", WalkAct::Click, "tbD_LOAD", 0, 0, "SaveLoadScene", 120},
    {"load-slot", WalkAct::ClickAt, "", kFirstSaveX, kFirstSaveY, "?000", 60},
    {"load-yes", WalkAct::Click, "adv_yes", 0, 0, "Play", 120},
    {"loaded", WalkAct::Play, kFirstPage, 0, 0, "Play", 3000},
    {"glossary-word-page", WalkAct::Play, kGlossaryWordPage, 0, 0, "Play", 3000},
    {"glossary-word", WalkAct::ClickWord, "", 0, 0, kTip, 60},
    {"glossary-word-closed", WalkAct::ClickAt, "", 500, 300, "Play", 30},
    {"backlog", WalkAct::Click, "tbD_HISTORY", 0, 0, "HistoryScene", 120},
    {"backlog-back", WalkAct::Click, "!_back", 0, 0, "Play", 120},
    {"config", WalkAct::Click, "tbD_CONFIG", 0, 0, "ConfigScene", 120},
    {"config-back", WalkAct::Click, "!_back", 0, 0, "Play", 120},
    {"glossary", WalkAct::Click, "tbD_WORDS", 0, 0, "WordScene", 120},
    {"glossary-second-tab", WalkAct::Click, "word_02", 0, 0, "WordScene", 30},
    {"glossary-word-met", WalkAct::Wait, "", 30, 0, "WordScene", 0},
    {"glossary-back", WalkAct::Click, "!_back", 0, 0, "Play", 120},
    {"status", WalkAct::Click, "tbD_STATUS", 0, 0, "StatusScene", 120},
    {"status-back", WalkAct::Click, "!_back", 0, 0, "Play", 120},
    {"route-blog", WalkAct::Click, "ADV_blog", 0, 0, "BlogScene", 120},
    {"route-blog-back", WalkAct::Click, "!_back", 0, 0, "Play", 120},
    // Saved at the choice, then loaded from the title: the choice again, as it was.
    {"choice", WalkAct::Play, "", 0, 0, kChoice, 60000},
    {"choice-save", WalkAct::Click, "tbD_SAVE", 0, 0, "SaveLoadScene", 120},
    {"choice-save-slot", WalkAct::ClickAt, "", kSecondSaveX, kSecondSaveY, "SaveLoadScene", 30},
    {"choice-save-back", WalkAct::Click, "!_back", 0, 0, kChoice, 120},
    {"choice-config", WalkAct::Click, "tbD_CONFIG", 0, 0, "ConfigScene", 120},
    {"title-question", WalkAct::Click, "!_title", 0, 0, "?Title", 120},
    {"to-title", WalkAct::Click, "adv_yes", 0, 0, "TitleScene", 600},
    {"title-load", WalkAct::Click, "title_Load", 0, 0, "SaveLoadScene", 120},
    {"choice-load-slot", WalkAct::ClickAt, "", kSecondSaveX, kSecondSaveY, "?001", 60},
    {"choice-load-yes", WalkAct::Click, "adv_yes", 0, 0, "Play", 600},
    {"choice-loaded", WalkAct::Play, "", 0, 0, kChoice, 3000},
    {"choice-as-saved", WalkAct::Same, "choice", 0, 0, kChoice, 0},
    // Quick saved in the phone box, then quick loaded: the phone box again, as it was.
    {"phone", WalkAct::Play, "", 0, 0, kPhone, 60000},
    {"phone-quick-save", WalkAct::Click, "tbU_QSAVE", 0, 0, kPhone, 60},
    {"phone-quick-saved", WalkAct::Wait, "", 30, 0, kPhone, 0},
    {"phone-quick-load", WalkAct::Click, "tbU_QLOAD", 0, 0, "QuickLoadScene", 120},
    // The title deleted the quick saves of the play before: this one is the first again.
    {"phone-quick-load-row", WalkAct::ClickAt, "", kFirstQuickX, kFirstQuickY, "?100", 60},
    {"phone-quick-load-yes", WalkAct::Click, "adv_yes", 0, 0, kPhone, 600},
    {"phone-as-saved", WalkAct::Same, "phone", 0, 0, kPhone, 0},
    {"route", WalkAct::Play, "", 0, 0, "EndingScene", 60000},
    {"ending-picture", WalkAct::Wait, "", 0, 0, "EndingTouch", 600},
    {"ending-sparkles", WalkAct::ClickAt, "", kTouchX, kTouchY, "Play", 3000},
    {"stage-touch-page", WalkAct::Play, kStageTouchPage, 0, 0, "Play", 3000},
    {"stage-touch-shown", WalkAct::ClickAt, "", 500, 500, "Play", 30},
    {"stage-touch-markers", WalkAct::Wait, "", 20, 0, "Play", 0},
    {"stage-touched", WalkAct::ClickAt, "", kStageTouchX, kStageTouchY, "Play", 30},
    {"closing-page", WalkAct::Play, kClosingPage, 0, 0, "Play", 3000},
    {"end-of-script", WalkAct::ClickAt, "", 500, 500, "TitleScene", 600},
    {"extras", WalkAct::Click, "title_Special", 0, 0, "SpecialMenuScene", 120},
    {"recollections", WalkAct::Click, "sp_menu_memory", 0, 0, "SpecialSubScenarioScene", 120},
    {"recollection", WalkAct::ClickAt, "", kFirstEntryX, kFirstEntryY, "MemoryScene", 120},
    {"recollection-over", WalkAct::Play, "", 0, 0, "SpecialSubScenarioScene", 3000},
    {"recollections-back", WalkAct::Click, "!_back", 0, 0, "SpecialMenuScene", 120},
    {"stories", WalkAct::Click, "sp_menu_subscenario", 0, 0, "SpecialSubScenarioScene", 120},
    {"stories-back", WalkAct::Click, "!_back", 0, 0, "SpecialMenuScene", 120},
    {"gallery", WalkAct::Click, "sp_menu_graphic", 0, 0, "SpecialGraphicScene", 120},
    {"gallery-viewer", WalkAct::Click, "sp_graphic_thumb03", 0, 0, "EventGraphicScene", 120},
    // The viewer's buttons answer once their zoom has played.
    {"gallery-viewer-voices", WalkAct::Click, "sp_graphic_click_icon", 0, 0, "EventGraphicScene", 120},
    {"gallery-viewer-click-mode", WalkAct::Wait, "", 30, 0, "EventGraphicScene", 0},
    {"gallery-viewer-voice", WalkAct::ClickAt, "", kViewerVoiceX, kViewerVoiceY, "EventGraphicScene", 30},
    {"gallery-viewer-close", WalkAct::Click, "sp_graphic_click_x", 0, 0, "EventGraphicScene", 120},
    {"gallery-viewer-view-mode", WalkAct::Wait, "", 30, 0, "EventGraphicScene", 0},
    {"gallery-viewer-back", WalkAct::ClickAt, "", 500, 300, "SpecialGraphicScene", 120},
    {"gallery-back", WalkAct::Click, "!_back", 0, 0, "SpecialMenuScene", 120},
    {"photos", WalkAct::Click, "sp_menu_blog", 0, 0, "SpecialBlogScene", 120},
    {"blog", WalkAct::Click, "sp_photo_chara1", 0, 0, "BlogScene", 120},
    {"blog-back", WalkAct::Click, "!_back", 0, 0, "SpecialBlogScene", 120},
    {"photos-back", WalkAct::Click, "!_back", 0, 0, "SpecialMenuScene", 120},
    {"information", WalkAct::Click, "sp_menu_information", 0, 0, "SpecialInformationScene", 120},
    {"link", WalkAct::Click, "sp_information_official", 0, 0, "SpecialInformationScene", 120},
    {"link-zoom", WalkAct::Wait, "", 30, 0, "SpecialInformationScene", 0},
    {"link-opened", WalkAct::Opened, "https://www.example.com/", 0, 0, "SpecialInformationScene", 0},
    {"information-back", WalkAct::Click, "!_back", 0, 0, "SpecialMenuScene", 120},
    {"battles", WalkAct::Click, "sp_menu_vs", 0, 0, "SpecialVSScene", 120},
    {"battle", WalkAct::Click, "sp_vs_select_chara02", 0, 0, "Play", 120},
    {"battle-over", WalkAct::Play, "", 0, 0, "SpecialVSScene", 6000},
    {"battles-back", WalkAct::Click, "!_back", 0, 0, "SpecialMenuScene", 120},
    {"extras-back", WalkAct::Click, "!_back", 0, 0, "TitleScene", 120},
    {"quit-question", WalkAct::Click, "title_GameEnd", 0, 0, "?GameEnd", 120},
    {"quit", WalkAct::Click, "adv_yes", 0, 0, kQuit, 120},
};

template <class Kind>
bool IsKind(const Scenes::Scene* scene) {
  return dynamic_cast<const Kind*>(scene) != nullptr;
}
struct SceneKind {
  const char* name;
  bool (*is)(const Scenes::Scene*);
};
const SceneKind kSceneKinds[] = {
    {"LogoScene", IsKind<Scenes::LogoScene>},
    {"FictionScene", IsKind<Scenes::FictionScene>},
    {"MovieScene", IsKind<Scenes::MovieScene>},
    {"TitleScene", IsKind<Scenes::TitleScene>},
    {"NameEntryScene", IsKind<Scenes::NameEntryScene>},
    {"ScenarioSelectScene", IsKind<Scenes::ScenarioSelectScene>},
    {"Play", IsKind<Scenes::WVTScenarioScene>},
    {"SaveLoadScene", IsKind<Scenes::SaveLoadScene>},
    {"QuickLoadScene", IsKind<Scenes::QuickLoadScene>},
    {"HistoryScene", IsKind<Scenes::HistoryScene>},
    {"ConfigScene", IsKind<Scenes::ConfigScene>},
    {"WordScene", IsKind<Scenes::WordScene>},
    {"StatusScene", IsKind<Scenes::StatusScene>},
    {"EndingScene", IsKind<Scenes::EndingScene>},
    {"SpecialMenuScene", IsKind<Scenes::SpecialMenuScene>},
    {"SpecialSubScenarioScene", IsKind<Scenes::SpecialSubScenarioScene>},
    {"SpecialGraphicScene", IsKind<Scenes::SpecialGraphicScene>},
    {"MemoryScene", IsKind<Scenes::MemoryScene>},
    {"EventGraphicScene", IsKind<Scenes::EventGraphicScene>},
    {"SpecialBlogScene", IsKind<Scenes::SpecialBlogScene>},
    {"BlogScene", IsKind<Scenes::BlogScene>},
    {"SpecialInformationScene", IsKind<Scenes::SpecialInformationScene>},
    {"SpecialVSScene", IsKind<Scenes::SpecialVSScene>},
    {"EndingTouch",
     [](const Scenes::Scene* scene) {
       auto* ending = dynamic_cast<const Scenes::EndingScene*>(scene);
       return ending && ending->phase == Scenes::EndingScene::WaitingForTouch;
     }},
    {kChoice,
     [](const Scenes::Scene* scene) {
       auto* play = dynamic_cast<const Scenes::WVTScenarioScene*>(scene);
       if (!play || play->conductor.stateId != StateId::Select) return false;
       auto& select = dynamic_cast<Scenario::SelectState&>(*play->conductor.states.at(StateId::Select));
       return select.selectObject->state == Objects::SelectObject::Waiting;
     }},
    {kTip,
     [](const Scenes::Scene* scene) {
       auto* play = dynamic_cast<const Scenes::WVTScenarioScene*>(scene);
       return play && play->tipsBox.state == Objects::TipsBox::Open;
     }},
    {kPhone,
     [](const Scenes::Scene* scene) {
       auto* play = dynamic_cast<const Scenes::WVTScenarioScene*>(scene);
       Objects::TextBox* box = play ? play->GetCurrentTextBox() : nullptr;
       return box && play->currentTextBoxName == "mobilephone" && play->conductor.stateId == StateId::TextWait &&
              box->state == Objects::Shown && box->message.IsComplete() == 1;
     }},
};

// The sample game as the run command starts it (its own first scene), its saves under a
// name of its own.
inline constexpr SampleGameScript kWalkGame{R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import samplegame, settingsfile
program = os.path.join(sys.argv[2], samplegame.PROGRAM)
tree = samplegame.settings()
tree["System"]["CompanyName"] = os.path.basename(sys.argv[2])
settingsfile.write(program, tree)
)"};

// The names the engine looked up while the walk ran, as "kind<TAB>name" lines of the
// content list; the recorder may be called on any thread.
struct WalkLookups {
  std::mutex lock;
  std::set<std::string> names;
  std::string resourceFolder;
};
WalkLookups& Lookups() {
  static WalkLookups lookups;
  return lookups;
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The tables a statement names.
std::vector<std::string> TablesOf(const std::string& sql) {
  static const std::regex table(R"((?:from|into|update|join|table(?:\s+if\s+not\s+exists)?)\s+\[?([A-Za-z_]\w*))",
                                std::regex::icase);
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(sql.begin(), sql.end(), table); it != std::sregex_iterator(); ++it)
    if ((*it)[1] != "sqlite_master") found.push_back((*it)[1]);
  return found;
}

// "row<TAB>table<TAB>column=value" of a reading statement with its values in place, by the
// first comparison of its condition; empty for a statement that asks for no row by a key.
std::string RowOf(const std::string& expandedSql) {
  static const std::regex key(R"(from\s+\[?(\w+)\]?\s+where\s+\[?(\w+)\]?\s*=\s*(?:'((?:[^']|'')*)'|(-?\d+)))",
                              std::regex::icase);
  std::smatch found;
  if (!std::regex_search(expandedSql, found, key)) return {};
  std::string value = found[3].matched ? found[3].str() : found[4].str();
  for (std::size_t quote = 0; (quote = value.find("''", quote)) != std::string::npos; ++quote) value.erase(quote, 1);
  return "row\t" + found[1].str() + "\t" + found[2].str() + "=" + value;
}

void RecordWalkLookup(Utility::ContentKind kind, const std::string& name, bool) {
  WalkLookups& lookups = Lookups();
  std::lock_guard guard(lookups.lock);
  if (kind == Utility::ContentKind::LayoutChild) {
    lookups.names.insert("child\t" + Utility::ToUtf8(name));
  } else if (kind == Utility::ContentKind::Statement) {
    for (const std::string& table : TablesOf(name)) lookups.names.insert("table\t" + table);
  } else if (kind == Utility::ContentKind::Row) {
    if (std::string row = RowOf(name); !row.empty()) lookups.names.insert(row);
  } else {
    // Only names below the resource folder are content; the settings and saves are not.
    std::string path = Utility::ToUtf8(IO::NormalizeSeparators(name));
    for (std::size_t twice; (twice = path.find("//")) != std::string::npos;) path.erase(twice, 1);
    if (path.compare(0, lookups.resourceFolder.size(), lookups.resourceFolder) == 0)
      lookups.names.insert("file\t" + LowerAscii(path.substr(lookups.resourceFolder.size())));
  }
}

// Records the engine's lookups while it lives.
class RecordingLookups {
public:
  explicit RecordingLookups(const std::string& gameFolder) {
    std::lock_guard guard(Lookups().lock);
    Lookups().names.clear();
    Lookups().resourceFolder = gameFolder + "/Resource/";
    Utility::contentRecorder = &RecordWalkLookup;
  }
  ~RecordingLookups() { Utility::contentRecorder = nullptr; }
  RecordingLookups(const RecordingLookups&) = delete;
  RecordingLookups& operator=(const RecordingLookups&) = delete;
};

// The content list the tools wrote beside the game (tools/orvtools/samplecontent.py): its
// names, files in lower case as the engine finds them; the layout files that hold each
// child; the names the tools leave unused on purpose, with the reason.
struct ContentListing {
  std::set<std::string> names;
  std::map<std::string, std::vector<std::string>> layoutsOfChild;
  std::map<std::string, std::string> unusedOnPurpose;

  // Whether the list gives rows of the lookup's table by its column: a row asked for by
  // another key (a save's row by its number) is no content.
  bool KeysRowsLike(const std::string& row) const {
    const std::string prefix = row.substr(0, row.find('=') + 1);
    const auto next = names.lower_bound(prefix);
    return next != names.end() && next->compare(0, prefix.size(), prefix) == 0;
  }
};

std::vector<std::string> SplitListLine(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = line.find(separator, start)) != std::string::npos; start = end + 1)
    fields.push_back(line.substr(start, end - start));
  fields.push_back(line.substr(start));
  return fields;
}

std::string ListedName(const std::string& kind, const std::string& name) {
  return kind + "\t" + (kind == "file" ? LowerAscii(name) : name);
}

ContentListing ReadContentList(const std::string& gameFolder) {
  ContentListing listing;
  std::ifstream in(gameFolder + "/content.txt");
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> fields = SplitListLine(line, '\t');
    if (fields.size() < 2) continue;
    if (fields[0] == "unused" && fields.size() >= 4) {
      const std::string rest = line.substr(fields[0].size() + fields[1].size() + fields[2].size() + 3);
      listing.unusedOnPurpose[ListedName(fields[2], rest)] = fields[1];
    } else if (fields[0] == "child") {
      listing.names.insert("child\t" + fields[1]);
      if (fields.size() > 2)
        for (const std::string& layout : SplitListLine(fields[2], '|'))
          listing.layoutsOfChild["child\t" + fields[1]].push_back("file\t" + LowerAscii(layout));
    } else {
      listing.names.insert(ListedName(fields[0], line.substr(fields[0].size() + 1)));
    }
  }
  return listing;
}

// Looked up on the walk: by its name, or for a child, by the loading of a layout that holds it.
bool UsedOnWalk(const ContentListing& listing, const std::set<std::string>& lookedUp, const std::string& name) {
  if (lookedUp.contains(name)) return true;
  const auto layouts = listing.layoutsOfChild.find(name);
  return layouts != listing.layoutsOfChild.end() &&
         std::any_of(layouts->second.begin(), layouts->second.end(),
                     [&](const std::string& layout) { return lookedUp.contains(layout); });
}

// Runs a script command and notes its tag as run.
class NotedCommand : public Scenario::ScriptCommand {
public:
  NotedCommand(std::string tag, std::unique_ptr<Scenario::ScriptCommand> command, std::set<std::string>& run)
      : tag(std::move(tag)), command(std::move(command)), run(run) {}
  Scenario::StateId Execute(Scenes::Scene* scene, const Scenario::Element& element) override {
    run.insert(tag);
    return command->Execute(scene, element);
  }

private:
  std::string tag;
  std::unique_ptr<Scenario::ScriptCommand> command;
  std::set<std::string>& run;
};

// Tags that no story a player walks through runs, and why.
const std::map<std::string, std::string> kTagsOffTheWalk = {
    {"test", "stops the script where it stands: a tag for trying out a script, not for a story"},
    {"order_probe", "registered by the scene manager's tests in this program, not by the engine"},
    {"test_other", "registered by the command registry's tests in this program, not by the engine"},
    {"test_twice", "registered by the command registry's tests in this program, not by the engine"},
};

// A step's screen as the walk shot it: its file's name and the PNG's bytes.
struct WalkShot {
  std::string file;
  std::string png;
};

// A rectangle of the screen, [left, right) x [top, bottom).
struct ScreenArea {
  int left, top, right, bottom;
};

// A screen kept for a later step to compare with, and where accessories flew on it.
struct KeptScreen {
  ScreenPixels screen;
  std::vector<ScreenArea> flying;
};

// The screen with the areas painted black.
ScreenPixels WithoutAreas(ScreenPixels screen, const std::vector<ScreenArea>& areas) {
  for (const ScreenArea& area : areas)
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, screen.height); ++y)
      for (int x = std::max(area.left, 0); x < std::min(area.right, screen.width); ++x)
        std::fill_n(screen.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * screen.width + x) * 4, 3, 0);
  return screen;
}

// tools/orvtools/sampletextbox.py, samplemenu.py and samplephone.py: where each box's message
// must stay, left of its wait marker: in the message windows above the menu row, in the
// phone box on the phone's screen.
constexpr ScreenArea kWindowMessage{180, 458, 960, 550};
constexpr ScreenArea kPhoneMessage{364, 168, 644, 460};
const std::map<std::string, ScreenArea> kMessageAreas = {
    {"dialogue", kWindowMessage},    {"monologue", kWindowMessage},    {"memory_dialogue", kWindowMessage},
    {"memory_monologue", kWindowMessage}, {"vs_dialogue", kWindowMessage}, {"vs_monologue", kWindowMessage},
    {"mobilephone", kPhoneMessage},
};

// Empty when the box's message, its glyphs as the box laid them out, lies within the message
// area of the box of that name; else where it lies.
std::string OutsideItsArea(const std::string& boxName, const Objects::TextBox& box) {
  const auto area = kMessageAreas.find(boxName);
  if (area == kMessageAreas.end()) return "is in the box " + boxName + ", whose message area is not known";
  const Objects::DecorativeText& message = box.message;
  const int left = static_cast<int>(message.x), top = static_cast<int>(message.y);
  const int right = left + message.GetWidth(), bottom = top + message.GetHeight();
  const ScreenArea& inside = area->second;
  if (left >= inside.left && top >= inside.top && right <= inside.right && bottom <= inside.bottom) return {};
  const auto corners = [](int l, int t, int r, int b) {
    return "(" + std::to_string(l) + ", " + std::to_string(t) + ")-(" + std::to_string(r) + ", " + std::to_string(b) +
           ")";
  };
  return "reaches past its box " + boxName + ": its text lies in " + corners(left, top, right, bottom) +
         ", the box's message area is " + corners(inside.left, inside.top, inside.right, inside.bottom) + ": " +
         Utility::ToUtf8(message.text);
}

class SampleScriptReplayWalk : public ReplayDriver<Scenes::Scene> {
protected:
  static void SetUpTestSuite() {
    BuildGame("sample-walk-packed", kWalkGame, {.packed = true});
    packedFolder = folder;
    BuildGame("sample-walk", kWalkGame);
  }

  // The game of the folder walked from its first frame to the quit, and ended; each step's
  // screen is written below the tests' output folder in `run` and kept in `shots`. No line
  // reaches the terminal on the way: each would name something its author must mend.
  void Walk(const std::string& game, const std::string& run, std::vector<WalkShot>& shots) {
    TestSupport::TerminalLines terminal;
    WalkSteps(game, run, shots);
    harness.reset();
    std::string lines;
    for (const std::string& line : terminal.End()) lines += "\n  " + line;
    EXPECT_TRUE(lines.empty()) << "the " << run << " walk wrote lines for its author:" << lines;
  }
  void WalkSteps(const std::string& game, const std::string& run, std::vector<WalkShot>& shots) {
    const std::string output = ORVANE_TEST_OUTPUT "/sample-walk/" + run + "/";
    std::filesystem::remove_all(output);
    std::filesystem::create_directories(output);
    shots.clear();
    kept.clear();
    pagesInTheirBoxes.clear();
    StartEngine(1, game);
    NoteTagsRun();
    for (std::size_t index = 0; index < std::size(kWalk); ++index) {
      const WalkStep& step = kWalk[index];
      SCOPED_TRACE(std::string("step ") + step.name);
      Do(step);
      const bool reached = !HasFatalFailure() && Reach(step);
      ASSERT_FALSE(HasFatalFailure());
      if (!reached) FAIL() << "step " << step.name << " never reaches " << step.reach << "; it is at " << Where();
      if (!harness->Running()) break;
      ExpectPageInItsBox(step.name);
      std::string number = std::to_string(index + 1);
      number.insert(0, 3 - std::min<std::size_t>(3, number.size()), '0');
      const std::string file = number + "-" + step.name + ".png";
      EXPECT_TRUE(harness->SaveScreenPng(output + file));
      shots.push_back({file, TestSupport::ReadBytes(output + file)});
      Keep(step.name);
    }
    EXPECT_FALSE(harness->Running()) << "the walk ends before the quit";
  }

  // The page shown whole on the play screen lies within its box's message area; a page is
  // told once.
  void ExpectPageInItsBox(const std::string& stepName) {
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(Current());
    Objects::TextBox* box = play ? play->GetCurrentTextBox() : nullptr;
    if (!box || Manager().dialog || play->conductor.stateId != StateId::TextWait || box->state != Objects::Shown ||
        box->message.IsComplete() != 1)
      return;
    if (!pagesInTheirBoxes.insert(box->scriptName + "\t" + box->message.text).second) return;
    const std::string page = box->scriptName + " line " + std::to_string(box->sourceLine + 1);
    const std::string outside = OutsideItsArea(play->currentTextBoxName, *box);
    EXPECT_TRUE(outside.empty()) << "step " << stepName << ": the page of " << page << " " << outside;
  }

  // The screen of a step that a later step compares with.
  void Keep(const std::string& name) {
    for (const WalkStep& later : kWalk)
      if (later.act == WalkAct::Same && name == later.target) {
        kept[name] = Screen();
        return;
      }
  }
  // The screen drawn once more without the effects, and where accessories flew on it: a
  // load brings back only the effects that the effect table marks for saving, with new
  // particles, and starts each accessory's flight again from where it began.
  KeptScreen Screen() {
    std::vector<Effects::Effect*> hidden;
    for (Effects::Effect* effect : OnStageOf<Effects::Effect>(Current()))
      if (effect->visible == 1) hidden.push_back(effect);
    for (Effects::Effect* effect : hidden) effect->visible = 0;
    Frame();
    KeptScreen kept;
    EXPECT_TRUE(harness->ReadScreen(kept.screen.pixels, kept.screen.width, kept.screen.height));
    for (Controls::Accessory* accessory : OnStageOf<Controls::Accessory>(Current()))
      if (accessory->velocityX != 0.0f || accessory->velocityY != 0.0f) {
        const Input::Point at = Corner(*accessory);
        kept.flying.push_back({at.x, at.y, at.x + accessory->GetWidth(), at.y + accessory->GetHeight()});
      }
    for (Effects::Effect* effect : hidden) effect->visible = 1;
    return kept;
  }
  void ExpectSame(const WalkStep& step) {
    const auto earlier = kept.find(step.target);
    ASSERT_NE(earlier, kept.end()) << "step " << step.name << ": no shot of " << step.target << " to compare with";
    const KeptScreen now = Screen();
    std::vector<ScreenArea> flying = earlier->second.flying;
    flying.insert(flying.end(), now.flying.begin(), now.flying.end());
    const ScreenPixels before = WithoutAreas(earlier->second.screen, flying), after = WithoutAreas(now.screen, flying);
    EXPECT_TRUE(after.pixels == before.pixels)
        << "step " << step.name << " does not look as " << step.target << " did: " << Difference(after, before);
  }

  // Every command of the script language notes its tag in `tagsRun` as it runs.
  void NoteTagsRun() {
    auto* manager = Scenario::CommandManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    for (auto& [tag, command] : manager->commands)
      command = std::make_unique<NotedCommand>(tag, std::move(command), tagsRun);
  }

  void Do(const WalkStep& step) {
    switch (step.act) {
      case WalkAct::Key: return Key(step.x);
      case WalkAct::Type:
        for (const char* c = step.target; *c; ++c) {
          TestSupport::QueueTyped(*c);
          Frame();
        }
        return;
      case WalkAct::Click: return ClickChild(step);
      case WalkAct::ClickAt: return Click(step.x, step.y);
      case WalkAct::ClickWord: return ClickWord(step);
      case WalkAct::Play: return Play(step);
      case WalkAct::Wait:
        for (int frame = 0; frame < step.x; ++frame) Frame();
        return;
      case WalkAct::Opened:
        ASSERT_FALSE(harness->browser.Opened().empty()) << "no web page opened";
        EXPECT_EQ(harness->browser.Opened().back(), step.target);
        return;
      case WalkAct::Same: return ExpectSame(step);
    }
  }

  // Runs until the step's place is reached and the screen-change fade, which takes no
  // input, is over; at most the step's frame limit.
  bool Reach(const WalkStep& step) {
    if (*step.reach == '\0') return true;
    return Until([&] { return At(step.reach) && !Fading(); }, step.limit);
  }
  bool Fading() const {
    return harness->Running() &&
           Manager().overlayObjects.FindInLayer(Objects::Mostfront, Scenes::SceneManager::kSnapshotName) != nullptr;
  }
  bool At(const std::string& place) const {
    if (place == kQuit) return !harness->Running();
    if (!harness->Running()) return false;
    if (place[0] == '?') return DialogName() == place.substr(1);
    if (Manager().dialog) return false;
    for (const SceneKind& kind : kSceneKinds)
      if (place == kind.name) return kind.is(Manager().currentScene);
    ADD_FAILURE() << "no scene kind " << place;
    return false;
  }
  std::string Where() const {
    if (!harness->Running()) return kQuit;
    if (Manager().dialog) return "?" + DialogName();
    for (const SceneKind& kind : kSceneKinds)
      if (kind.is(Manager().currentScene)) return kind.name;
    return "a scene of no kind the walk knows";
  }
  std::string DialogName() const { return Manager().dialog ? Manager().dialog->GetName() : std::string(); }

  // The named button or board of the open dialog, else of the current screen's layout, else
  // of the play screen's message window; clicked in its middle once it takes clicks there.
  void ClickChild(const WalkStep& step) {
    Objects::Object* child = nullptr;
    const auto find = [&] {
      child = FindChild(step.target);
      auto* button = dynamic_cast<Controls::Button*>(child);
      if (!button) return child != nullptr;
      return button->HitTest(Middle(*button)) == 1 && button->enabled != 0;
    };
    ASSERT_TRUE(Until(find, 600)) << "step " << step.name << ": no " << step.target << " to click at " << Where();
    const Input::Point middle = Middle(*child);
    Click(middle.x, middle.y);
  }
  // The page's first glossary word, clicked in its middle as it is drawn.
  void ClickWord(const WalkStep& step) {
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(Current());
    Objects::TextBox* box = play ? play->GetCurrentTextBox() : nullptr;
    ASSERT_TRUE(box && !box->links.empty()) << "step " << step.name << ": no glossary word at " << Where();
    const Objects::TextBox::Link& word = *box->links.begin()->second;
    Click((word.left + word.right) / 2, (word.top + word.bottom) / 2);
  }
  Objects::Object* FindChild(const std::string& name) const {
    Scenes::SceneManager& manager = Manager();
    if (manager.dialog) {
      auto* dialog = dynamic_cast<Scenes::YesNoDialog*>(manager.dialog.get());
      return dialog ? dialog->dialog.layout.Find(name) : nullptr;
    }
    Scenes::Scene* current = manager.currentScene;
    if (!current) return nullptr;
    if (Objects::Object* child = current->layout.Find(name)) return child;
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(current);
    Objects::TextBox* box = play ? play->GetCurrentTextBox() : nullptr;
    return box && box->state == Objects::Shown ? box->windowLayout.Find(name) : nullptr;
  }
  static Input::Point Corner(const Objects::Object& child) {
    return {static_cast<int>(child.x + child.offsetX), static_cast<int>(child.y + child.offsetY)};
  }
  static Input::Point Middle(const Objects::Object& child) {
    const Input::Point corner = Corner(child);
    return {corner.x + child.GetWidth() / 2, corner.y + child.GetHeight() / 2};
  }

  // Plays on until the page with the step's words is shown whole, or the step's place is
  // reached; every wait ends within the step's frame limit.
  void Play(const WalkStep& step) {
    int frames = 0;
    const auto done = [&] {
      if (*step.target == '\0') return At(step.reach);
      auto* play = dynamic_cast<Scenes::ScenarioScene*>(Manager().currentScene);
      Objects::TextBox* box = play ? play->GetCurrentTextBox() : nullptr;
      return box && play->conductor.stateId == StateId::TextWait && box->state == Objects::Shown &&
             box->message.IsComplete() == 1 && box->message.text.find(step.target) != std::string::npos;
    };
    while (!done()) {
      ASSERT_TRUE(harness->Running()) << "the game ended";
      ASSERT_LT(frames, step.limit) << "step " << step.name << " is still at " << Where();
      frames += PlayOn(step.name);
    }
  }
  // One move of a player who reads on: the frames it took. A page is checked against its
  // box before it is clicked on.
  int PlayOn(const std::string& playing) {
    Scenes::Scene* current = Manager().currentScene;
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(current);
    if (dynamic_cast<Scenes::MovieScene*>(current)) {
      ClickPage();
      return 3;
    }
    if (!play || Manager().dialog) {
      Frame();
      return 1;
    }
    const StateId state = play->conductor.stateId;
    if (state == StateId::Select) {
      auto& select = dynamic_cast<Scenario::SelectState&>(*play->conductor.states.at(StateId::Select));
      if (select.selectObject->state != Objects::SelectObject::Waiting) {
        Frame();
        return 1;
      }
      Key(Input::kKeyEnter);
      return 2;
    }
    Objects::TextBox* box = play->GetCurrentTextBox();
    if (state == StateId::TextWait && box && box->state == Objects::Shown) {
      ExpectPageInItsBox(playing);
      ClickPage();
      return 3;
    }
    Frame();
    return 1;
  }

  static inline std::string packedFolder;
  std::map<std::string, KeptScreen> kept;
  // The pages checked against their boxes, by script and text.
  std::set<std::string> pagesInTheirBoxes;
  std::set<std::string> tagsRun;
};

// The loose game's shots of this process's walk, for the packed game's walk to match.
std::vector<WalkShot>& LooseWalk() {
  static std::vector<WalkShot> shots;
  return shots;
}

// Every step reaches its place; every name the engine looked up on the way is in the
// content list, and every listed name is looked up unless the list says why not; every tag
// of the script language runs on the way.
TEST_F(SampleScriptReplayWalk, FromTheFirstFrameToTheQuitEveryLookedUpNameIsListed) {
  std::set<std::string> lookedUp;
  {
    RecordingLookups recording(Utility::ToUtf8(folder));
    Walk(folder, "loose", LooseWalk());
    std::lock_guard guard(Lookups().lock);
    lookedUp = Lookups().names;
  }
  const ContentListing listing = ReadContentList(folder);
  ASSERT_FALSE(listing.names.empty()) << "no content list beside the game";
  std::string missing;
  for (const std::string& name : lookedUp)
    if (!listing.names.contains(name) && (name.rfind("row\t", 0) != 0 || listing.KeysRowsLike(name)))
      missing += "\n  " + name;
  EXPECT_TRUE(missing.empty()) << "looked up but not in the content list:" << missing;
  std::string unused, usedAfterAll;
  for (const std::string& name : listing.names) {
    const bool used = UsedOnWalk(listing, lookedUp, name);
    if (!used && !listing.unusedOnPurpose.contains(name)) unused += "\n  " + name;
    if (used && listing.unusedOnPurpose.contains(name)) usedAfterAll += "\n  " + name;
  }
  EXPECT_TRUE(unused.empty()) << "in the content list, never looked up on the walk and not marked unused:" << unused;
  EXPECT_TRUE(usedAfterAll.empty()) << "marked unused in the content list but looked up on the walk:" << usedAfterAll;

  std::string notRun;
  for (const auto& [tag, factory] : Scenario::CommandRegistry::Entries())
    if (!tagsRun.contains(tag) && !kTagsOffTheWalk.contains(tag)) notRun += " <" + tag + ">";
  EXPECT_TRUE(notRun.empty()) << "tags never run on the walk:" << notRun;
}

// The packed game walked the same way shows every step byte for byte as the loose game did:
// a run depends on nothing but its inputs, not on the wall clock, the time zone, the seeds
// or a folder's listing order, nor on how the content is stored.
TEST_F(SampleScriptReplayWalk, ThePackedGameShowsEveryStepAsTheLooseGameDid) {
  if (LooseWalk().empty()) {
    Walk(folder, "loose", LooseWalk());
    ASSERT_FALSE(HasFatalFailure());
  }
  std::vector<WalkShot> packed;
  Walk(packedFolder, "packed", packed);
  const std::vector<WalkShot>& loose = LooseWalk();
  for (std::size_t i = 0; i < std::min(loose.size(), packed.size()); ++i) {
    ASSERT_EQ(packed[i].file, loose[i].file);
    EXPECT_TRUE(packed[i].png == loose[i].png)
        << "step " << loose[i].file << ": the packed game's screen differs from the loose game's";
  }
  EXPECT_EQ(packed.size(), loose.size()) << "the two walks took different numbers of shots";
}

// The sample game with the product's play screen, and so its phone box, as its first scene.
inline constexpr SampleGameScript kProductPlayScreenGame{R"(
import os, sys
sys.path.insert(0, sys.argv[1])
from orvtools import samplegame, settingsfile
program = os.path.join(sys.argv[2], samplegame.PROGRAM)
tree = samplegame.settings()
tree["System"]["StartSceneName"] = "WVTScenarioScene"
tree["System"]["CompanyName"] = os.path.basename(sys.argv[2])
settingsfile.write(program, tree)
)"};

// Every page of every script the tools write, laid out in its box without being played: the
// tags that choose the box and shape the letters run, the others are passed over, so that the
// pages of every branch are laid out one after the other. At the end of each page its text
// must lie within the box's message area.
class SampleScriptPages : public SceneGameTest<Scenes::WVTScenarioScene> {
protected:
  static void SetUpTestSuite() { BuildGame("sample-pages", kProductPlayScreenGame); }

  // The page laid out so far in the current box, checked against its area, then cleared.
  void EndPage(const std::string& script, std::int32_t line) {
    Objects::TextBox* box = scene->GetCurrentTextBox();
    if (!box || box->message.letters.empty()) return;
    ++pages;
    const std::string outside = OutsideItsArea(scene->currentTextBoxName, *box);
    EXPECT_TRUE(outside.empty()) << "the page of " << script << " line " << line + 1 << " " << outside;
    box->Clear();
  }

  int pages = 0;
};

const std::set<std::string> kLayoutTags = {"letter", "font",      "/font",      "color",       "/color",
                                           "ruby",   "/ruby",     "tips",       "/tips",       "monologue",
                                           "/monologue", "mobilephone", "/mobilephone", "textboxtype", "textbox"};
// The tags that leave a page shown until the player goes on.
const std::set<std::string> kPageEnds = {"pb", "select"};

TEST_F(SampleScriptPages, EveryPageOfEveryScriptLiesWithinItsBox) {
  StartEngine(2);
  std::vector<std::string> scripts;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "/Resource/Scenario"))
    if (entry.path().extension() == ".qz") scripts.push_back(entry.path().stem().string());
  std::sort(scripts.begin(), scripts.end());
  ASSERT_FALSE(scripts.empty());
  auto* commands = Scenario::CommandManager::GetInstance();
  for (const std::string& script : scripts) {
    IO::StdioFileMediator reader;
    ASSERT_TRUE(Scenario::OpenScript(reader, script)) << script;
    std::int32_t number = 0;
    for (std::string line; reader.ReadString(line); ++number) {
      std::vector<std::unique_ptr<Scenario::Element>> elements;
      Scenario::ElementParser().Parse(line.substr(0, line.find("//")), elements);
      for (const auto& element : elements) {
        element->line = number;
        if (kPageEnds.contains(element->name)) {
          EndPage(script, number);
        } else if (kLayoutTags.contains(element->name)) {
          if (Scenario::ScriptCommand* command = commands->Find(element->name)) command->Execute(scene, *element);
        }
      }
    }
    EndPage(script, number - 1);
  }
  EXPECT_GT(pages, static_cast<int>(scripts.size())) << "too few pages laid out";
}

// The route's first pages speak to the player by the names entered, whatever they hold: a
// family name whose second byte is 0x5C and a first name that reads as a format and as a
// tag elsewhere. The guide greets the player by both names, the player speaks under the
// first name, the monologue names the player.
class SampleScriptNamedPages : public ReplayDriver<Scenes::ScenarioScene> {
protected:
  static void SetUpTestSuite() { BuildGame("sample-named-pages", kSamplePlayScreenGame); }

  // Plays on to the next page shown whole: the box at rest with all its letters.
  Objects::TextBox& NextPage(const std::string& previous) {
    Objects::TextBox* box = nullptr;
    const bool shown = Until([&] {
      box = scene->GetCurrentTextBox();
      return scene->conductor.stateId == StateId::TextWait && box && box->state == Objects::Shown &&
             box->message.IsComplete() == 1 && box->message.text != previous;
    });
    EXPECT_TRUE(shown) << "no page after " << Utility::ToUtf8(previous);
    return *box;
  }
};

// Screen rectangles of letters of a text laid out in place.
std::vector<ScreenArea> LetterAreas(const Objects::Text& text) {
  std::vector<ScreenArea> areas;
  for (const auto& letter : text.letters) {
    const int left = static_cast<int>(text.x) + letter->x, top = static_cast<int>(text.y) + letter->y;
    areas.push_back({left, top, left + letter->GetWidth(), top + letter->GetHeight()});
  }
  return areas;
}

int CharacterCount(const std::string& text) {
  int count = 0;
  for (std::size_t at = 0; at < text.size(); at += Utility::CharLength(text, at)) ++count;
  return count;
}

bool MessageInk(const Rgb& p) { return White(p) || Red(p); }
// The name plate's warm yellow, neither white nor red.
bool NamePlateInk(const Rgb& p) { return p.r > 200 && p.g > 150 && p.b + 40 < p.g; }

TEST_F(SampleScriptNamedPages, ThePlayersNamesAreDrawnAsEnteredInsideTheBox) {
  const std::string family = "表", first = "%s[r]";
  StartEngine(2);
  if (!scene) return;
  Variable::PlayData::GetInstance()->familyName = family;
  Variable::PlayData::GetInstance()->firstName = first;
  scene->conductor.JumpToLine("sample", 0);
  // Each page's letters, tags left out; where the names stand among them; its speaker.
  const struct {
    std::string letters;
    std::string names;
    std::string speaker;
  } pages[] = {
      {"ようこそ、" + family + first + "さん。サンプルの台詞です。", family + first, "案内人"},
      {first + "です。クリックでページが進むのですね。空の青もきれい。", first, first},
      {"名前のない地の文です。一秒待ちました。", "", ""},
      {"（これは" + first + "の心の声です）", first, ""},
  };
  std::string previous;
  for (const auto& page : pages) {
    Objects::TextBox& box = NextPage(previous);
    ASSERT_FALSE(HasFailure());
    previous = box.message.text;
    SCOPED_TRACE(Utility::ToUtf8(page.letters));
    ScreenPixels screen;
    ASSERT_TRUE(harness->ReadScreen(screen.pixels, screen.width, screen.height));
    Shoot("named-page-" + std::to_string(&page - pages));

    // Every letter as entered: as many letters as characters, on the page's one row, inside
    // the message area, each with ink.
    const std::vector<ScreenArea> letters = LetterAreas(box.message);
    ASSERT_EQ(static_cast<int>(letters.size()), CharacterCount(page.letters));
    if (!page.names.empty()) {
      EXPECT_NE(box.message.text.find(page.names), std::string::npos);
    }
    for (const ScreenArea& letter : letters) {
      EXPECT_EQ(letter.top, letters[0].top);
      EXPECT_GE(letter.left, kWindowMessage.left);
      EXPECT_LE(letter.right, kWindowMessage.right);
      EXPECT_GE(letter.top, kWindowMessage.top);
      EXPECT_LE(letter.bottom, kWindowMessage.bottom);
      EXPECT_GT(screen.Count(letter.left, letter.top, letter.right, letter.bottom, MessageInk), 0);
    }

    // The speaker's name plate, within the box's frame.
    EXPECT_EQ(box.nameText.text, page.speaker);
    const std::vector<ScreenArea> plate = LetterAreas(box.nameText);
    EXPECT_EQ(static_cast<int>(plate.size()), CharacterCount(page.speaker));
    for (const ScreenArea& letter : plate) {
      EXPECT_GE(letter.top, 416);
      EXPECT_GT(screen.Count(letter.left, letter.top, letter.right, letter.bottom, NamePlateInk), 0);
    }
    ClickPage();
  }
}

}  // namespace
