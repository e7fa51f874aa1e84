// The sample game's first route played on its play screen as a reader plays it, page by
// page, and by the JUMP button, pressed on its first page and again on the first page after
// each place where a jump stops. Wherever the jump stops, the screen is the one the reader
// sees there: the same pictures on the stage, the same place caption, the same music. The
// stretches of the script that set up those screens for a jump leave the reader's play as
// it was: read without them, the route shows the same frames on the way to each stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundManager.h"
#include "controls/Accessory.h"
#include "controls/Button.h"
#include "effects/Effect.h"
#include "game/WVTScenarioScene.h"
#include "game/objects/Place.h"
#include "game/scenes/EndingScene.h"
#include "game/select/SelectState.h"
#include "harness/PlayScreenGame.h"
#include "input/KeyCode.h"
#include "objects/Layer.h"
#include "objects/TextBox.h"
#include "scenes/MovieScene.h"
#include "scenes/SceneManager.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

namespace {

using Scenario::StateId;
using TestSupport::ScreenPixels;

// Where a jump through the route stops, in the order the route reaches them: a choice
// waiting for its answer, or a page (by its words) shown whole; `before` holds words of the
// page a reader clicks away to reach it.
struct Stop {
  const char* name;
  const char* page;  // null for a choice
  const char* before;
};
const Stop kStops[] = {
    {"colour-choice", nullptr, "色をひとつ選んでください"},
    {"save-point", "ここでセーブできます", "曲が替わりました"},
    {"second-place", "別の場所に移りました", "左上に場所の名前が出ます"},
    {"last-choice", nullptr, "星と月のどちらかを選んでください"},
};

// tools/orvtools/sampleending.py and sampleroutetags.py: the ending's touch and the stage's
// touch, each in its area's middle.
constexpr int kEndingTouchX = 512, kEndingTouchY = 188;
constexpr int kTouchAreaX = 512, kTouchAreaY = 235;
constexpr int kRouteFrames = 40000;
// Long enough for the effects that never end (the fireworks) to have faded from view.
constexpr int kSettleFrames = 600;
// tools/orvtools/samplescenery.py: the event picture's flat colour.
constexpr TestSupport::Rgb kEventPicture{200, 120, 40};

// A rectangle of the screen: left, top, right, bottom.
struct Area {
  int left, top, right, bottom;
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// What a stop showed: the stage's pictures by layer and name (a flying accessory without
// its place, which depends on the time it has flown), the place caption and the music as
// it is reached (the caption leaves by itself before the stage comes to rest), the effects
// at rest by name and the screen at rest without them (their particles fall where the
// random numbers drawn before put them, which a jump does not draw) and where the flying
// accessories are on it; digests of the screen at rest and, for a reader, of each frame
// from the page before it to its arrival.
struct Landing {
  std::vector<std::string> stage;
  std::vector<std::string> effects;
  std::string caption;
  std::string music;
  ScreenPixels screen;
  std::vector<Area> flying;
  std::vector<std::size_t> frames;
  std::size_t rest = 0;
};

// How the route is played, on which game.
struct RouteRun {
  const char* name;
  bool jumping;
  std::string game;
};

// Where the message window's lines of letters stand (tools/orvtools/settingsfile.py: the
// dialogue box's text at (180, 470)). The letters are no part of the stage: a page read after
// another begins on its second line, after the line break that ended the one before, and a
// page a jump stops at begins on its first.
constexpr Area kLetters{176, 448, 944, 544};

// The pixels that differ, away from the letters and from the flying accessories of either
// screen.
int DifferentPixels(const Landing& a, const Landing& b) {
  const auto away = [&](int x, int y) {
    if (kLetters.Holds(x, y)) return true;
    for (const std::vector<Area>* areas : {&a.flying, &b.flying})
      for (const Area& area : *areas)
        if (area.Holds(x, y)) return true;
    return false;
  };
  int count = 0;
  for (int y = 0; y < a.screen.height; ++y)
    for (int x = 0; x < a.screen.width; ++x)
      count += a.screen.At(x, y) == b.screen.At(x, y) || away(x, y) ? 0 : 1;
  return count;
}

class SampleJumpEndToEndTest : public PlayScreenGame {
protected:
  static void SetUpTestSuite() {
    BuildSuiteGame("sample-jump");
    sampleGame = folder;
    withoutStretches = sampleGame + "-without-stretches";
    ASSERT_TRUE(BuildSampleGame(withoutStretches, {{"sample.qz", ScriptWithoutStretches()}}));
  }

  // The sample script's lines without its "selectitem" stretches.
  static std::vector<std::string> ScriptWithoutStretches() {
    const std::string text = TestSupport::ReadBytes(sampleGame + "/Resource/Scenario/sample.qz");
    std::vector<std::string> lines;
    bool inStretch = false;
    for (std::size_t at = 0, end; at < text.size(); at = end + 2) {
      end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      if (line == "<selectitem>") inStretch = true;
      if (!inStretch) lines.push_back(line);
      if (line == "</selectitem>") inStretch = false;
    }
    return lines;
  }

  // The route from its first page to its last stop; each stop is shot into the tests'
  // output folder under the run's name.
  std::vector<Landing> PlayRoute(const RouteRun& run) {
    std::vector<Landing> landings;
    folder = run.game;
    StartPlayScreen(Scenes::WVTScenarioScene::kSceneName);
    if (!play) return landings;
    play->conductor.JumpToLine("sample", 0);
    const std::string shots = ORVANE_TEST_OUTPUT "/sample-jump/" + std::string(run.name) + "/";
    std::filesystem::create_directories(shots);
    for (const Stop& stop : kStops) {
      SCOPED_TRACE(stop.name);
      if (run.jumping) PressJump();
      Landing landing;
      if (!PlayUntil(stop, run.jumping ? nullptr : &landing.frames)) {
        ADD_FAILURE() << (PlayGone() ? "never reached: the play screen closed before it" : "never reached");
        break;
      }
      landing.caption = Caption();
      landing.music = Music();
      if (!Settle()) break;
      landing.rest = Digest();
      landing.effects = EffectNames();
      EXPECT_TRUE(harness->SaveScreenPng(shots + stop.name + ".png"));
      ShowEffects(0);
      harness->RunFrames(1);
      landing.stage = Stage();
      landing.screen = Screen();
      landing.flying = Flying();
      ShowEffects(1);
      landings.push_back(std::move(landing));
    }
    harness.reset();
    play = nullptr;
    return landings;
  }

  Scenes::SceneManager& Manager() const { return *Scenes::SceneManager::GetInstance(); }
  // The play screen has left for good (the route ended, or a jump found no place to land):
  // `play` is read no more.
  bool PlayGone() const {
    const auto& live = Manager().scenes;
    const auto& leaving = Manager().deletionQueue;
    return std::find(leaving.begin(), leaving.end(), play) != leaving.end() ||
           std::none_of(live.begin(), live.end(), [this](const auto& scene) { return scene.get() == play; });
  }
  bool OnPlayScreen() const { return !PlayGone() && Manager().currentScene == play && !Manager().dialog; }
  // Null once the play screen has gone.
  Objects::TextBox* Box() const { return PlayGone() ? nullptr : play->GetCurrentTextBox(); }
  Scenario::SelectState& Select() const {
    return dynamic_cast<Scenario::SelectState&>(*play->conductor.states.at(StateId::Select));
  }
  bool PageShown() const {
    if (!OnPlayScreen()) return false;
    Objects::TextBox* box = Box();
    return play->conductor.stateId == StateId::TextWait && box &&
           box->state == Objects::Shown && box->message.IsComplete() == 1;
  }
  bool At(const Stop& stop) const {
    if (!OnPlayScreen()) return false;
    if (!stop.page)
      return play->conductor.stateId == StateId::Select && Select().selectObject->state == Objects::SelectObject::Waiting;
    return PageShown() && Box()->message.text.find(stop.page) != std::string::npos;
  }

  // Reads on (pages clicked, choices answered with Enter, the movie clicked away, the
  // ending's and the stage's touch areas touched) until the stop is reached; with `frames`,
  // each frame from the page before the stop on is digested into it.
  bool PlayUntil(const Stop& stop, std::vector<std::size_t>* frames) {
    for (int count = 0; count < kRouteFrames && harness->Running() && !PlayGone(); ++count) {
      if (At(stop)) {
        recording = nullptr;
        return true;
      }
      if (frames && PageShown() && Box()->message.text.find(stop.before) != std::string::npos) recording = frames;
      PlayOn();
    }
    recording = nullptr;
    return false;
  }
  void PlayOn() {
    Scenes::Scene* current = Manager().currentScene;
    if (dynamic_cast<Scenes::MovieScene*>(current)) return Press(500, 300);
    if (auto* ending = dynamic_cast<Scenes::EndingScene*>(current)) {
      if (ending->phase == Scenes::EndingScene::WaitingForTouch) return Press(kEndingTouchX, kEndingTouchY);
      return Frame();
    }
    if (!OnPlayScreen()) return Frame();
    const StateId state = play->conductor.stateId;
    if (state == StateId::Select && Select().selectObject->state == Objects::SelectObject::Waiting) {
      harness->input->PressKey(Input::kKeyEnter);
      Frame();
      harness->input->ReleaseKey(Input::kKeyEnter);
      return Frame();
    }
    if (state == StateId::Skinship) return Press(kTouchAreaX, kTouchAreaY);
    if (state == StateId::TextWait && Box() && Box()->state == Objects::Shown) return Press(500, 500);
    Frame();
  }
  // The cursor moved there, the left button pressed and released, a frame each.
  void Press(int x, int y) {
    harness->input->MoveCursor(x, y);
    Frame();
    harness->input->PressButton(0);
    Frame();
    harness->input->ReleaseButton(0);
    Frame();
  }
  // One frame, digested while a reader's way to a stop is recorded.
  void Frame() {
    harness->RunFrames(1);
    if (recording) recording->push_back(Digest());
  }
  // The screen's pixels but the JUMP button's: the end of a stretch disables that button in
  // any play, as the choice it stands before does a frame later.
  std::size_t Digest() const {
    ScreenPixels screen = Screen();
    Objects::TextBox* box = Box();
    if (Objects::Object* jump = box ? box->windowLayout.Find("tbU_JUMP") : nullptr) {
      const int left = static_cast<int>(jump->x + jump->offsetX), top = static_cast<int>(jump->y + jump->offsetY);
      for (int y = std::max(top, 0); y < std::min(top + jump->GetHeight(), screen.height); ++y)
        for (int x = std::max(left, 0); x < std::min(left + jump->GetWidth(), screen.width); ++x)
          for (int channel = 0; channel < 4; ++channel) screen.pixels[(y * screen.width + x) * 4 + channel] = 0;
    }
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(screen.pixels.data()), screen.pixels.size()));
  }

  // Read on to the next page on which the message window's JUMP button takes a click, then
  // clicked in its middle.
  void PressJump() {
    Controls::Button* jump = nullptr;
    const auto ready = [&] {
      jump = PageShown() ? dynamic_cast<Controls::Button*>(Box()->windowLayout.Find("tbU_JUMP")) : nullptr;
      return jump && jump->enabled != 0 && play->pendingMenuButton.empty();
    };
    for (int frames = 0; !ready() && frames < kRouteFrames && harness->Running() && !PlayGone(); ++frames) {
      // A page whose button stays disabled is read on.
      if (!PageShown() || !harness->RunUntil(ready, 10)) PlayOn();
    }
    ASSERT_TRUE(ready()) << "no page with the JUMP button";
    Press(static_cast<int>(jump->x + jump->offsetX) + jump->GetWidth() / 2,
          static_cast<int>(jump->y + jump->offsetY) + jump->GetHeight() / 2);
    ASSERT_TRUE(harness->RunUntil([&] { return !PlayGone() && play->conductor.mode == Scenario::PlayMode::Jump; }, 120))
        << "the JUMP button did not start a jump";
    harness->input->MoveCursor(500, 300);
  }

  // The jump's curtain lifted, the message window at rest, the effects played out and the
  // pictures of the stage still; false once the play screen has gone.
  bool Settle() {
    harness->RunFrames(kSettleFrames);
    for (int round = 0; round < 20 && !PlayGone(); ++round) {
      const std::vector<std::string> before = Stage();
      harness->RunFrames(30);
      if (PlayGone()) break;
      Objects::TextBox* box = Box();
      const bool boxAtRest = !box || (box->state != Objects::Opening && box->state != Objects::Closing);
      if (boxAtRest && Stage() == before && !play->objectManager.FindInLayer(Objects::Mostfront, "_jumpboard_"))
        return true;
    }
    ADD_FAILURE() << (PlayGone() ? "the play screen closed at the stop" : "the stage never comes to rest");
    return !PlayGone();
  }

  // The stage's pictures by layer, name, place and opacity; effects come and go.
  std::vector<std::string> Stage() const {
    std::vector<std::string> stage;
    play->VisitStage([&](Objects::Object& object, int layer) {
      if (dynamic_cast<Effects::Effect*>(&object) || object.name == "_jumpboard_") return;
      std::string entry = std::to_string(layer) + " " + object.name;
      if (!dynamic_cast<Controls::Accessory*>(&object))
        entry += " at " + std::to_string(static_cast<int>(object.x + object.offsetX)) + ", " +
                 std::to_string(static_cast<int>(object.y + object.offsetY)) + " alpha " + std::to_string(object.alpha);
      stage.push_back(entry);
    });
    return stage;
  }
  std::vector<Area> Flying() const {
    std::vector<Area> areas;
    play->VisitStage([&](Objects::Object& object, int) {
      if (!dynamic_cast<Controls::Accessory*>(&object)) return;
      const int left = static_cast<int>(object.x + object.offsetX), top = static_cast<int>(object.y + object.offsetY);
      areas.push_back({left - 1, top - 1, left + object.GetWidth() + 1, top + object.GetHeight() + 1});
    });
    return areas;
  }
  // The effects on the stage by name.
  std::vector<std::string> EffectNames() const {
    std::vector<std::string> names;
    play->VisitStage([&](Objects::Object& object, int) {
      if (dynamic_cast<Effects::Effect*>(&object)) names.push_back(Utility::ToUtf8(object.name));
    });
    std::sort(names.begin(), names.end());
    return names;
  }
  void ShowEffects(int visible) const {
    play->VisitStage([&](Objects::Object& object, int) {
      if (dynamic_cast<Effects::Effect*>(&object)) object.visible = visible;
    });
  }
  // The name the place caption shows; empty without one.
  std::string Caption() const {
    const auto* caption = dynamic_cast<const Objects::Place*>(
        play->objectManager.FindInLayer(Objects::Place::kLayer, Objects::Place::kObjectName));
    return caption ? Utility::ToUtf8(caption->nameText.text) : std::string();
  }
  // The music and the looping sounds that play on, as a save keeps them.
  static std::string Music() {
    std::set<std::string> names;
    for (const auto& sound : Audio::SoundManager::GetInstance()->CollectSavedSounds()) names.insert(sound.name);
    return testing::PrintToString(names);
  }

  // The reader's way through the sample game, played once for the suite.
  const std::vector<Landing>& ReadRoute() {
    static const std::vector<Landing> read = PlayRoute({"read", false, sampleGame});
    return read;
  }

  static inline std::string sampleGame;
  static inline std::string withoutStretches;
  std::vector<std::size_t>* recording = nullptr;
};

TEST_F(SampleJumpEndToEndTest, EveryJumpLandsOnTheStageAndMusicTheReaderSeesThere) {
  const std::vector<Landing>& read = ReadRoute();
  ASSERT_EQ(read.size(), std::size(kStops));
  const std::vector<Landing> jumped = PlayRoute({"jumped", true, sampleGame});
  ASSERT_EQ(jumped.size(), std::size(kStops));
  for (std::size_t i = 0; i < std::size(kStops); ++i) {
    SCOPED_TRACE(kStops[i].name);
    EXPECT_EQ(jumped[i].caption, read[i].caption);
    EXPECT_EQ(jumped[i].effects, read[i].effects);
    EXPECT_EQ(jumped[i].music, read[i].music);
    EXPECT_EQ(DifferentPixels(jumped[i], read[i]), 0)
        << "jumped to: " << testing::PrintToString(jumped[i].stage) << "\nread to: " << testing::PrintToString(read[i].stage);
  }
}

TEST_F(SampleJumpEndToEndTest, TheStretchesForTheJumpLeaveTheReadersFramesAsTheyWere) {
  const std::vector<Landing>& with = ReadRoute();
  ASSERT_EQ(with.size(), std::size(kStops));
  const std::vector<Landing> without = PlayRoute({"read-without-stretches", false, withoutStretches});
  ASSERT_EQ(without.size(), std::size(kStops));
  for (std::size_t i = 0; i < std::size(kStops); ++i) {
    SCOPED_TRACE(kStops[i].name);
    EXPECT_GT(with[i].frames.size(), 2u);
    EXPECT_EQ(with[i].frames, without[i].frames);
    EXPECT_EQ(with[i].music, without[i].music);
    EXPECT_EQ(with[i].rest, without[i].rest);
  }
}

// The event picture leaves the stage where its event ends: the pages after it stand on the
// scenery and the figures, not on a screen of the picture's flat colour.
TEST_F(SampleJumpEndToEndTest, TheReaderSeesTheSceneryNotTheEventPictureAfterItsEvent) {
  const std::vector<Landing>& read = ReadRoute();
  ASSERT_EQ(read.size(), std::size(kStops));
  for (std::size_t i = 0; i < std::size(kStops); ++i) {
    SCOPED_TRACE(kStops[i].name);
    const ScreenPixels& screen = read[i].screen;
    const auto event = [](const TestSupport::Rgb& p) { return p == kEventPicture; };
    EXPECT_EQ(screen.Count(0, 0, screen.width, screen.height, event), 0) << testing::PrintToString(read[i].stage);
  }
}

}  // namespace
