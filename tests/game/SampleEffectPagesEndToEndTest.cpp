// The sample script's effect pages read as a quick reader reads them: each page clicked as
// soon as its letters are all shown.
//
// The pages whose character effects draw across the message box are shot in the middle of
// their effects: the page's letters must stand out from what is drawn around them in the
// shot by the contrast the sample's words keep on their own pictures.
//
// The effect demonstrations each end with their page: the page after a stage effect's
// stands on the stage it would show had no demonstration been played before it, the figure
// that shakes on its page is seen shaking, and no character effect is left on the page
// after its own.
//
// The demonstrations are read on the stage the script's scenery leaves before them, and each
// shows on the stage its page names: the background's fade changes it, the hall's lamps
// stand on the hall's picture, the speed lines show.
//
// Where the large pictures lie is checked too: the drifting smoke over the whole screen,
// each route's emblem above the message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "effects/EffectManager.h"
#include "effects/Handle.h"
#include "effects/character/AffectionEffects.h"
#include "effects/stage/FogEffects.h"
#include "graphics/TextureBoard.h"
#include "harness/SampleGame.h"
#include "harness/SceneGameTest.h"
#include "harness/ToolRunner.h"
#include "objects/Background.h"
#include "objects/Layer.h"
#include "objects/TextBox.h"
#include "scenario/BlockSearcher.h"
#include "scenario/Element.h"
#include "scenes/ScenarioScene.h"
#include "support/Contrast.h"
#include "support/SteadyStage.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

namespace {

using TestSupport::Rgb;
using TestSupport::ScreenPixels;

// tools/orvtools/settingsfile.py and sampletextbox.py: the message begins at (180, 470) in
// a font of 22, in white on the box's frame colour, in two lines at most above the buttons
// and left of the wait marker.
constexpr int kLettersLeft = 170, kLettersTop = 462, kLettersRight = 940, kLettersBottom = 530;
const Rgb kMessageGround{30, 30, 70};
// tools/orvtools/sampletextbox.py: the message box's frame, from row 416 to the foot.
constexpr int kBoxTop = 416;
// Ground further than this from a stroke is not the letters' ground; nearer than
// kStrokeEdge it is the strokes' soft edge.
constexpr int kGroundReach = 3;
constexpr int kStrokeEdge = 2;

// A page and the frame after its first at which it is shot: the middle of the effect it
// starts (its length in frames beside it), or for one that never ends, once it is whole.
struct EffectPage {
  const char* words;
  int frame;
};

const EffectPage kEffectPages[] = {
    {"好感度が上がりました。", 62},       // 124 frames
    {"狼のルートです。", 74},             // 148
    {"ハートのアザが浮かびます。", 56},   // 113
    {"ウイルスです。", 62},               // 124
    {"羽根が舞い上がります。", 70},       // 141
    {"ウイルスの回想です。", 128},        // the tiles at their brightest
    {"剣が舞います。", 37},               // 75
    {"突いて、斬ります。", 45},           // 91
    {"カラスが集まります。", 76},         // 153
    {"カラスが散ります。", 32},           // 64
    {"兵士の影とオーラです。", 103},      // both silhouettes shown
    {"回想の中で、光が舞います。", 100},  // the recollection's frame near its brightest
};

// The stage-effect demonstrations of the sample script by words of their pages, in the
// order a reader meets them.
const char* const kStageDemonstrations[] = {
    "煙が上がりました。",           "フラッシュが光りました。",
    "雨が降りはじめました。",       "霧と砂煙が流れます。",
    "雨が降っています。",           "花びらが舞います。",
    "画面の中を走ります。",         "キャラが震えます。",
    "一度だけ横に、縦に揺れます。", "画面が揺れて赤く光ります。",
    "白い光と涙です。",             "背景が消えていきます。",
    "広間の灯りが揺れます。",       "野営地の火と星です。",
    "夜空に星が瞬き、きらめきが舞います。",
};
// The character-effect demonstrations that follow them.
const char* const kCharacterDemonstrations[] = {
    "好感度が上がりました。",
    "狼のルートです。",
    "ハートのアザが浮かびます。",
    "ウイルスです。",
    "羽根が舞い上がります。",
    "ウイルスの回想です。",
    "遊園地のパレードです。右下で写真が開きます。",
    "好感度が上がり、別の子の好感度が下がりました。",
    "殴られました。",
    "斬られました。",
    "爆発です。",
    "剣が舞います。",
    "突いて、斬ります。",
    "カラスが集まります。",
    "カラスが散ります。",
    "兵士の影とオーラです。",
    "回想の中で、光が舞います。",
};
// The page on which the figure shakes, and the effect that shakes it.
constexpr const char* kShakingPage = "キャラが震えます。";
constexpr const char* kShake = "キャラ振動";
// The line the demonstrations begin on.
constexpr const char* kFirstDemonstration = "<effect name=\"煙\">";
// The line the script's scenery begins on and the first page after it
// (tools/orvtools/samplescenery.py and sampleeffects.py): what the scenery leaves on the
// stage is what the demonstrations are played on. The stretch between that page and the
// demonstrations (the exchanges, the choice, the music, the save, the short movie) leaves
// nothing on the stage.
constexpr const char* kSceneryStart = "<set position=\"背景下\" object=\"sample_room.png\">";
constexpr const char* kAfterScenery = "絵を重ねて場面が変わりました。";
// The background's fade out and in leaves no effect behind it: what it leaves is the
// background's own state, which the page after shows.
constexpr const char* kBackgroundFade = "name=\"背景フェード\"";
// The pages of the demonstrations that must show on the stage their page names
// (tools/orvtools/samplestagefxa.py and samplestagefxb.py): the hall's background fading,
// the hall's lamps, the speed lines; the hall's flat colour.
constexpr const char* kFadePage = "背景が消えていきます。";
constexpr const char* kLampPage = "広間の灯りが揺れます。";
constexpr const char* kLamps = "背景ランプ";
constexpr const char* kSpeedLinePage = "画面の中を走ります。";
constexpr const char* kSpeedLines = "集中線";
const Rgb kHall{40, 30, 50};
// tools/orvtools/samplestage.py and samplescenery.py: the figure's body, above the face the
// scenery leaves beside the message box.
const Rgb kFigureBody{240, 200, 180};
constexpr int kAboveTheFace = 380;

// The pixels that differ between two screens, in the rows above `bottom`.
int PixelsThatDiffer(const ScreenPixels& a, const ScreenPixels& b, int bottom = 576) {
  int count = 0;
  for (int y = 0; y < std::min({a.height, b.height, bottom}); ++y)
    for (int x = 0; x < std::min(a.width, b.width); ++x) count += a.At(x, y) == b.At(x, y) ? 0 : 1;
  return count;
}

// The colours and how many pixels show each, as "(r, g, b) x n".
std::string Listed(const std::map<Rgb, int>& colours) {
  std::string listed;
  for (const auto& [colour, count] : colours) listed += " " + testing::PrintToString(colour) + " x " + std::to_string(count);
  return listed;
}

int Total(const std::map<Rgb, int>& colours) {
  int total = 0;
  for (const auto& entry : colours) total += entry.second;
  return total;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += " " + name;
  return joined;
}

// What a demonstration's page shows: how many pixels of the stage above the box change from
// its first frame to its last, and for each effect on its stage at its last frame, by name,
// the colours the pixels it draws above the box show without it, with how many pixels each.
struct DemonstrationShown {
  int stageChanged = 0;
  std::map<std::string, std::map<Rgb, int>> underEffect;
};

// The page a reader reads after a demonstration: its words, the screen once it is whole
// (the shakes and flashes it starts are over by then) with the effects it starts itself
// hidden, and the effects still on the stage from the pages before it.
struct PageAfter {
  std::string words;
  ScreenPixels screen;
  std::vector<std::string> leftOver;
};

// The stage-effect demonstrations' pages and the pages after them, the pages after the
// character-effect demonstrations, and the figure's left edge in each frame while it shakes
// (-1 where no pixel of the figure shows).
struct DemonstrationsRead {
  std::vector<DemonstrationShown> shown;
  std::vector<PageAfter> pages;
  std::vector<PageAfter> characterPages;
  std::vector<int> figureEdges;
};

// How plainly the page's letters read in `shot`, where `plain` is the same page with no
// effect drawn: the least contrast between a stroke's ink and the ground around it.
struct Legibility {
  double worst = 21;
  int inked = 0;
};

bool FullyInked(const Rgb& p) { return p.r >= 250 && p.g >= 250 && p.b >= 250; }

Legibility MeasureLetters(const ScreenPixels& shot, const ScreenPixels& plain) {
  const int width = kLettersRight - kLettersLeft, height = kLettersBottom - kLettersTop;
  std::vector<double> luminance(static_cast<std::size_t>(width * height));
  std::vector<int> stroke(luminance.size()), ink(luminance.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * width + x);
      luminance[at] = TestSupport::RelativeLuminance(shot.At(kLettersLeft + x, kLettersTop + y));
      stroke[at] = plain.At(kLettersLeft + x, kLettersTop + y) != kMessageGround;
      ink[at] = FullyInked(plain.At(kLettersLeft + x, kLettersTop + y));
    }
  // The nearest stroke in a square around (x, y), as far as `reach`.
  auto nearest = [&](int x, int y, int reach, const std::vector<int>& mask) {
    int found = reach + 1;
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < width && ny < height && mask[static_cast<std::size_t>(ny * width + nx)])
          found = std::min(found, std::max(std::abs(dx), std::abs(dy)));
      }
    return found;
  };
  Legibility result;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * width + x);
      result.inked += ink[at];
      const int distance = stroke[at] ? 0 : nearest(x, y, kGroundReach, stroke);
      if (distance < kStrokeEdge || distance > kGroundReach) continue;
      for (int dy = -kGroundReach - 1; dy <= kGroundReach + 1; ++dy)
        for (int dx = -kGroundReach - 1; dx <= kGroundReach + 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height || !ink[static_cast<std::size_t>(ny * width + nx)])
            continue;
          const double ratio =
              TestSupport::LuminanceContrast(luminance[at], luminance[static_cast<std::size_t>(ny * width + nx)]);
          result.worst = std::min(result.worst, ratio);
        }
    }
  return result;
}

class SampleEffectPagesEndToEndTest : public SceneGameTest<Scenes::ScenarioScene> {
protected:
  static void SetUpTestSuite() {
    BuildGame("sample-effect-pages", kSampleSceneryPlayScreenGame);
    sampleGame = folder;
    plainGame = sampleGame + "-without-demonstrated-effects";
    ASSERT_TRUE(BuildSampleGame(plainGame, {{"sample.qz", ScriptWithoutDemonstratedEffects()}}));
    ASSERT_TRUE(RunFolderScript(kSampleSceneryPlayScreenGame.text, plainGame));
  }

  // The sample script's lines.
  static std::vector<std::string> SampleLines() {
    const std::string text = TestSupport::ReadBytes(sampleGame + "/Resource/Scenario/sample.qz");
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; at < text.size(); at = end + 2) {
      end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(at, end - at));
    }
    return lines;
  }

  // The sample script with the effects the demonstrations start made comments, so that
  // every line keeps its number.
  static std::vector<std::string> ScriptWithoutDemonstratedEffects() {
    const std::string lastPage = std::end(kStageDemonstrations)[-1];
    std::vector<std::string> lines = SampleLines();
    bool demonstrating = false;
    for (std::string& line : lines) {
      demonstrating = demonstrating || line == kFirstDemonstration;
      const bool effect = line.rfind("<effect ", 0) == 0 && line.find(kBackgroundFade) == std::string::npos;
      if (demonstrating && effect) line = "//" + line;
      if (line.find(lastPage) != std::string::npos) demonstrating = false;
    }
    return lines;
  }

  // The number of the script's first line that reads `text`.
  static std::uint32_t LineOf(const char* text) {
    const std::vector<std::string> lines = SampleLines();
    const auto found = std::find(lines.begin(), lines.end(), text);
    EXPECT_NE(found, lines.end()) << Utility::ToUtf8(text) << " is not in the script";
    return static_cast<std::uint32_t>(found - lines.begin());
  }

  // The line that puts the figure on the stage before the first character effect.
  static std::uint32_t StretchStart() {
    std::int32_t figure = -1, start = -1;
    Scenario::BlockSearcher().Visit("sample", 0, [&](const Scenario::Element& element, std::int32_t resumeLine) {
      if (element.name == "set" && element.GetAttribute("object") == "sample_girl") figure = resumeLine - 1;
      if (element.name != "effect" || element.GetAttribute("name") != "好感度上昇") return false;
      start = figure;
      return true;
    });
    EXPECT_GE(start, 0) << "no figure before the first character effect";
    return static_cast<std::uint32_t>(std::max(start, 0));
  }

  // The first effect of the class on the layer, or null.
  template <class EffectClass>
  EffectClass* Find(int layer) const {
    for (auto& object : scene->objectManager.layers[static_cast<std::size_t>(layer)])
      if (auto* effect = dynamic_cast<EffectClass*>(object.get())) return effect;
    return nullptr;
  }
  // Frames run until `reached` holds, 600 at most; whether it held.
  template <class Condition>
  bool FramesUntil(Condition reached) {
    for (int frame = 0; frame < 600 && !reached(); ++frame) Frames(1);
    return reached();
  }

  Objects::TextBox* Box() const { return scene->GetCurrentTextBox(); }
  bool Holds(const char* words) const { return Box() && Box()->message.text.find(words) != std::string::npos; }
  bool Whole() const { return Box() && Box()->state == Objects::Shown && Box()->message.IsComplete() == 1; }
  bool Waiting() const { return Whole() && scene->conductor.stateId == Scenario::StateId::TextWait; }

  // Pages clicked as soon as they are whole until the one holding the words begins; false
  // when it never does. `eachStep` runs after each click and each frame.
  bool ReadUntil(const char* words, const std::function<void()>& eachStep = {}) {
    for (int frame = 0; frame < 3000; ++frame) {
      if (Holds(words)) return true;
      if (Waiting())
        ClickAt(500, 500);
      else
        Frames(1);
      if (eachStep) eachStep();
    }
    return false;
  }

  // Every effect on the stage shown or not.
  void ShowEffects(int visible) {
    for (Effects::Effect* effect : StageEffects()) effect->visible = visible;
  }
  std::vector<Effects::Effect*> StageEffects() const {
    std::vector<Effects::Effect*> effects;
    for (auto& layer : scene->objectManager.layers)
      for (auto& object : layer)
        if (auto* effect = dynamic_cast<Effects::Effect*>(object.get())) effects.push_back(effect);
    return effects;
  }

  // The stage-effect demonstrations read on `game` on the stage the scenery leaves, and with
  // `characters` the character-effect ones after them; `run` names the shots of the pages
  // after them.
  DemonstrationsRead ReadDemonstrations(const std::string& game, const std::string& run, bool characters) {
    DemonstrationsRead read;
    StartEngine(2, game);
    // A page read after the script's start shows in the box the script has opened before.
    RunTags("<textbox>");
    scene->conductor.JumpToLine("sample", LineOf(kSceneryStart));
    if (ReadWhole(kAfterScenery, nullptr)) scene->conductor.JumpToLine("sample", LineOf(kFirstDemonstration));
    // The scenery's star flies on until the ending, where it is by then depending on how
    // many frames the read took, which differs between the game and its copy without the
    // demonstrated effects: it is taken off the stage.
    RunTags("<clear target=\"accessory\" argument=\"エフェクト上\">");
    ScreenPixels first;
    for (const char* words : kStageDemonstrations) {
      if (!ReadWhole(words, std::string(words) == kShakingPage ? &read.figureEdges : nullptr, &first)) break;
      read.shown.push_back(SeeDemonstration(first));
      Shoot(run + "-demonstration-" + std::to_string(read.shown.size()));
      read.pages.push_back(ReadPageAfter(words, &first));
      Shoot(run + "-after-demonstration-" + std::to_string(read.pages.size()));
    }
    for (const char* words : kCharacterDemonstrations) {
      if (!characters || !ReadWhole(words, nullptr)) break;
      read.characterPages.push_back(ReadPageAfter(words));
      Shoot(run + "-after-character-demonstration-" + std::to_string(read.characterPages.size()));
    }
    harness.reset();
    return read;
  }

  // Read on until the page holding the words is whole; with `figureEdges`, the figure's
  // left edge is noted in each frame while it shakes, which begins before the page's words;
  // with `first`, the page's first frame is kept there when it begins now (a page shown
  // already was begun by the read before).
  bool ReadWhole(const char* words, std::vector<int>* figureEdges, ScreenPixels* first = nullptr) {
    const auto watch = [&] {
      if (figureEdges && Shaking()) figureEdges->push_back(FigureEdge());
    };
    const bool begun = Holds(words);
    if (!ReadUntil(words, watch)) {
      ADD_FAILURE() << Utility::ToUtf8(words) << " never shows";
      return false;
    }
    if (first && !begun) *first = Shown();
    for (int frame = 0; frame < 600 && !Waiting(); ++frame) {
      Frames(1);
      watch();
    }
    return true;
  }

  // What the page shown whole, whose first frame was `first`, shows once its stage has come
  // to rest: each effect alone on the stage is compared with none.
  DemonstrationShown SeeDemonstration(const ScreenPixels& first) {
    for (int frame = 0; frame < 600 && !AtRest(); ++frame) Frames(1);
    DemonstrationShown seen;
    seen.stageChanged = PixelsThatDiffer(first, Shown(), kBoxTop);
    // Each effect held with whether it was shown; one may end meanwhile.
    std::vector<std::pair<Effects::Handle<Effects::Effect>, int>> effects;
    std::set<std::string> names;
    for (Effects::Effect* effect : StageEffects()) {
      effects.emplace_back(effect, effect->visible);
      names.insert(effect->name);
    }
    const auto showOnly = [&](const std::string& name) {
      for (auto& [held, visible] : effects)
        if (Effects::Effect* effect = held.Get()) effect->visible = effect->name == name ? visible : 0;
      FramesUntilAtRest();
    };
    showOnly("");
    const ScreenPixels bare = Shown();
    for (const std::string& name : names) {
      showOnly(name);
      std::map<Rgb, int>& under = seen.underEffect[name];
      for (int y = 0; y < kBoxTop; ++y)
        for (int x = 0; x < bare.width; ++x)
          if (At(x, y) != bare.At(x, y)) ++under[bare.At(x, y)];
    }
    for (auto& [held, visible] : effects)
      if (Effects::Effect* effect = held.Get()) effect->visible = visible;
    Frames(1);
    return seen;
  }
  // No figure blinks or plays an animation, no background fades or glides.
  bool AtRest() const {
    for (const auto& layer : scene->objectManager.layers)
      for (const auto& object : layer)
        if (const auto* background = dynamic_cast<const Objects::Background*>(object.get()))
          if (background->moveFrames >= 0 ||
              !(background->fadeState == Objects::Background::Steady ||
                (background->fadeState == Objects::Background::FadingOutKept && background->alpha == 0)))
            return false;
    return TestSupport::SteadyStage(scene->objectManager);
  }
  // One frame, and more until the stage is at rest.
  void FramesUntilAtRest() {
    Frames(1);
    for (int frame = 0; frame < 600 && !AtRest(); ++frame) Frames(1);
  }

  // The page after the shown one, once it is whole and its figures are steady; with `first`,
  // its first frame is kept there.
  PageAfter ReadPageAfter(const char* words, ScreenPixels* first = nullptr) {
    std::vector<Effects::Handle<Effects::Effect>> before;
    for (Effects::Effect* effect : StageEffects()) before.emplace_back(effect);
    ClickAt(500, 500);
    for (int frame = 0; frame < 600 && Holds(words); ++frame) Frames(1);
    if (first) *first = Shown();
    for (int frame = 0; frame < 600 && !Waiting(); ++frame) Frames(1);
    for (int frame = 0; frame < 600 && !TestSupport::SteadyStage(scene->objectManager); ++frame) Frames(1);
    PageAfter page;
    page.words = Box() ? Utility::ToUtf8(Box()->message.text) : std::string();
    std::vector<Effects::Effect*> own;
    for (Effects::Effect* effect : StageEffects()) {
      const bool earlier = std::any_of(before.begin(), before.end(), [&](const auto& held) { return held.Get() == effect; });
      if (earlier)
        page.leftOver.push_back(Utility::ToUtf8(effect->name));
      else if (effect->visible)
        own.push_back(effect);
    }
    for (Effects::Effect* effect : own) effect->visible = 0;
    Frames(1);
    page.screen = Shown();
    for (Effects::Effect* effect : own) effect->visible = 1;
    Frames(1);
    return page;
  }

  bool Shaking() const {
    const std::vector<Effects::Effect*> effects = StageEffects();
    return std::any_of(effects.begin(), effects.end(), [](const Effects::Effect* effect) {
      return effect->name == kShake;
    });
  }
  // The left edge of the figure's body above the face; -1 where no pixel of it shows.
  int FigureEdge() {
    for (int x = 0; x < Shown().width; ++x)
      for (int y = 0; y < kAboveTheFace; ++y)
        if (At(x, y) == kFigureBody) return x;
    return -1;
  }

  // The demonstrations as the sample plays them, read once for the suite.
  const DemonstrationsRead& SampleRead() {
    static const DemonstrationsRead read = ReadDemonstrations(sampleGame, "demonstrated", true);
    return read;
  }

  static inline std::string sampleGame;
  static inline std::string plainGame;
};

TEST_F(SampleEffectPagesEndToEndTest, EachPagesLettersStandOutFromWhatItsEffectsDrawUnderThem) {
  StartEngine(2);
  scene->conductor.JumpToLine("sample", StretchStart());
  std::string table;
  bool legible = true;
  int index = 0;
  for (const EffectPage& page : kEffectPages) {
    const std::string words = Utility::ToUtf8(page.words);
    ASSERT_TRUE(ReadUntil(page.words)) << words << " never shows";
    Frames(page.frame);
    // A long page's letters may still be fading in: it is shot once they are all shown.
    for (int frame = 0; frame < 120 && !Whole(); ++frame) Frames(1);
    EXPECT_TRUE(Whole()) << words;
    const ScreenPixels shot = Shown();
    Shoot("effect-page-" + std::to_string(++index));
    // The next frame with the effects hidden shows where the letters are.
    ShowEffects(0);
    Frames(1);
    const Legibility letters = MeasureLetters(shot, Shown());
    ShowEffects(1);
    char row[160];
    std::snprintf(row, sizeof row, "%-40s frame %3d  %6d ink pixels  worst %5.2f:1\n", words.c_str(), page.frame,
                  letters.inked, letters.worst);
    table += row;
    EXPECT_GT(letters.inked, 50) << words;
    legible = legible && letters.worst >= TestSupport::kLegibleContrast;
  }
  EXPECT_TRUE(legible) << "letters too near what the effects draw around them:\n" << table;
}

// Once the smoke's two layers drift, the flash over, they hide the stage behind them from the
// top of the screen to its foot row; what stands in front of the effect is taken away to see it.
TEST_F(SampleEffectPagesEndToEndTest, TheDriftingSmokeCoversTheScreenFromTopToFoot) {
  StartEngine(2);
  RunTags("<textbox>");
  scene->conductor.JumpToLine("sample", LineOf(kFirstDemonstration));
  ASSERT_TRUE(ReadUntil("煙が上がりました。"));
  ASSERT_NE(Box(), nullptr);
  Effects::SmokeEffect* smoke = Find<Effects::SmokeEffect>(Objects::EffectUpper);
  ASSERT_NE(smoke, nullptr);
  // The two drifting layers are all that is left of its timeline.
  const auto driftingAlone = [&] {
    int drifting = 0, done = 0;
    for (const auto& puff : smoke->puffs) {
      drifting += puff->state == Effects::SmokeEffect::Drifting;
      done += puff->state == Effects::SmokeEffect::Done;
    }
    return drifting == 2 && drifting + done == static_cast<int>(smoke->puffs.size());
  };
  ASSERT_TRUE(FramesUntil(driftingAlone)) << "the smoke never drifts alone";
  Shoot("smoke-drifting");
  for (int layer = Objects::FaceLower; layer < Objects::LayerCount; ++layer)
    for (auto& object : scene->objectManager.layers[static_cast<std::size_t>(layer)]) object->visible = 0;
  Box()->visible = 0;
  Frames(1);
  const ScreenPixels shot = Shown();
  ShowEffects(0);
  Frames(1);
  const ScreenPixels& plain = Shown();
  // Each band of 32 rows: the share of its pixels the smoke changes.
  std::string bands;
  for (int top = 0; top < plain.height; top += 32) {
    int changed = 0;
    for (int y = top; y < top + 32; ++y)
      for (int x = 0; x < plain.width; ++x) changed += shot.At(x, y) != plain.At(x, y);
    const int share = changed * 100 / (32 * plain.width);
    if (share < 90) bands += " rows " + std::to_string(top) + "+ " + std::to_string(share) + "%;";
  }
  EXPECT_TRUE(bands.empty()) << "bands the smoke leaves showing:" << bands;
  // Down to the foot row's last pixel.
  int bare = 0, left = plain.width, right = -1;
  for (int x = 0, y = plain.height - 1; x < plain.width; ++x)
    if (shot.At(x, y) == plain.At(x, y)) ++bare, left = std::min(left, x), right = std::max(right, x);
  EXPECT_EQ(bare, 0) << "pixels of the foot row the smoke leaves showing, from x " << left << " to " << right;
}

// Each route's emblem, shown whole, stands above the message box: below the box's top the
// screen is the same with the emblem as without it.
TEST_F(SampleEffectPagesEndToEndTest, EachRoutesEmblemStandsAboveTheMessageBox) {
  StartEngine(2);
  scene->conductor.JumpToLine("sample", StretchStart());
  ASSERT_TRUE(ReadUntil("好感度が上がりました。"));
  ASSERT_TRUE(FramesUntil([&] { return Whole(); }));
  auto* effects = Effects::EffectManager::GetInstance();
  for (const char* route : {"猫", "狼", "家族"}) {
    SCOPED_TRACE(Utility::ToUtf8(route));
    effects->RemoveAllEffects();
    RunTags(std::string("<effect name=\"ルート好感度\" argument=\"") + route + "\">");
    auto* emblem = Find<Effects::RouteLoveUpEffect>(Objects::Mostfront);
    ASSERT_NE(emblem, nullptr);
    ASSERT_TRUE(emblem->inner && emblem->base && emblem->inner->board);
    ASSERT_TRUE(FramesUntil([&] { return emblem->inner->alpha >= 200 && emblem->base->alpha >= 200; }));
    const ScreenPixels shot = Shown();
    Shoot(std::string("route-emblem-") + std::to_string(emblem->route));
    emblem->inner->alpha = emblem->base->alpha = 0;
    Frames(1);
    const Drawing::TextureBoard& board = *emblem->inner->board;
    int below = 0, lowest = -1;
    for (int y = kBoxTop; y < shot.height; ++y)
      for (int x = std::max(board.x, 0); x < std::min(board.x + board.vertex->width, shot.width); ++x)
        if (shot.At(x, y) != Shown().At(x, y)) ++below, lowest = y;
    EXPECT_EQ(below, 0) << "pixels of the emblem below the box's top (row " << kBoxTop << "), down to row " << lowest;
  }
}

// Each demonstration's effects end with its page: the page after it, with the effects it
// starts itself hidden, looks as it does in the script without the demonstrations' effects.
TEST_F(SampleEffectPagesEndToEndTest, ThePageAfterEachStageEffectDemonstrationStandsOnItsOwnStage) {
  const DemonstrationsRead& played = SampleRead();
  const DemonstrationsRead plain = ReadDemonstrations(plainGame, "plain", false);
  ASSERT_EQ(played.pages.size(), std::size(kStageDemonstrations));
  ASSERT_EQ(plain.pages.size(), played.pages.size());
  for (std::size_t i = 0; i < played.pages.size(); ++i) {
    SCOPED_TRACE(Utility::ToUtf8(kStageDemonstrations[i]) + " then " + played.pages[i].words);
    EXPECT_EQ(played.pages[i].words, plain.pages[i].words);
    EXPECT_EQ(PixelsThatDiffer(played.pages[i].screen, plain.pages[i].screen), 0)
        << "effects from the pages before:" << Joined(played.pages[i].leftOver);
  }
}

// Read on the stage the scenery leaves, each demonstration shows what its page names: the
// hall fades while its page is read, its lamps flicker on the hall's picture, the speed
// lines show.
TEST_F(SampleEffectPagesEndToEndTest, EachStageEffectShowsOnTheStageItsPageNames) {
  const DemonstrationsRead& read = SampleRead();
  ASSERT_EQ(read.shown.size(), std::size(kStageDemonstrations));
  const auto page = [&](const char* words) {
    const auto* found = std::find_if(std::begin(kStageDemonstrations), std::end(kStageDemonstrations),
                                     [&](const char* demonstration) { return std::string(demonstration) == words; });
    return read.shown[static_cast<std::size_t>(found - std::begin(kStageDemonstrations))];
  };
  EXPECT_GT(page(kFadePage).stageChanged, 1024 * kBoxTop / 2) << "pixels above the box the fade changes";
  std::map<Rgb, int> underLamps = page(kLampPage).underEffect[kLamps];
  EXPECT_GT(Total(underLamps), 0) << "no lamp shows";
  EXPECT_EQ(underLamps[kHall], Total(underLamps)) << "what the lamps' pixels show without them:" << Listed(underLamps);
  EXPECT_GT(Total(page(kSpeedLinePage).underEffect[kSpeedLines]), 5000) << "pixels the speed lines change";
}

// Each character-effect demonstration's effects end with its page too: none is on the stage
// of the page after it.
TEST_F(SampleEffectPagesEndToEndTest, NoCharacterEffectOutlastsItsPage) {
  const std::vector<PageAfter>& pages = SampleRead().characterPages;
  ASSERT_EQ(pages.size(), std::size(kCharacterDemonstrations));
  for (std::size_t i = 0; i < pages.size(); ++i)
    EXPECT_TRUE(pages[i].leftOver.empty())
        << Utility::ToUtf8(kCharacterDemonstrations[i]) << " then " << pages[i].words << ":" << Joined(pages[i].leftOver);
}

// The figure that shakes on its page shows through most of its shake (it fades in as the
// shake begins), and stands in more than one place.
TEST_F(SampleEffectPagesEndToEndTest, TheShakingFigureIsSeenShaking) {
  const std::vector<int>& edges = SampleRead().figureEdges;
  ASSERT_FALSE(edges.empty()) << "the figure never shakes";
  std::set<int> places(edges.begin(), edges.end());
  places.erase(-1);
  const auto shown = std::count_if(edges.begin(), edges.end(), [](int edge) { return edge >= 0; });
  EXPECT_GE(2 * shown, static_cast<long>(edges.size())) << "the figure shows in " << shown << " of " << edges.size()
                                                        << " frames of its shake";
  EXPECT_GE(places.size(), 2u) << testing::PrintToString(edges);
}

}  // namespace
