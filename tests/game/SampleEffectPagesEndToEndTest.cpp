// The sample script's character effects read as a quick reader reads them: each page
// clicked as soon as its letters are all shown, and the pages whose effects draw across the
// message box shot in the middle of their effects. The page's letters must stand out from
// what is drawn around them in the shot by the contrast the sample's words keep on their
// own pictures. Where the large pictures lie is checked too: the drifting smoke over the
// whole screen, each route's emblem above the message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "effects/EffectManager.h"
#include "effects/character/AffectionEffects.h"
#include "effects/stage/FogEffects.h"
#include "graphics/TextureBoard.h"
#include "harness/SceneGameTest.h"
#include "objects/Layer.h"
#include "objects/TextBox.h"
#include "scenario/BlockSearcher.h"
#include "scenario/Element.h"
#include "scenes/ScenarioScene.h"
#include "support/Contrast.h"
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
  static void SetUpTestSuite() { BuildGame("sample-effect-pages", kSampleSceneryPlayScreenGame); }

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

  // The line that runs the script's first effect of that name.
  static std::uint32_t EffectLine(const char* name) {
    std::int32_t line = -1;
    Scenario::BlockSearcher().Visit("sample", 0, [&](const Scenario::Element& element, std::int32_t resumeLine) {
      if (element.name != "effect" || element.GetAttribute("name") != name) return false;
      line = resumeLine - 1;
      return true;
    });
    EXPECT_GE(line, 0) << "no effect " << Utility::ToUtf8(name);
    return static_cast<std::uint32_t>(std::max(line, 0));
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

  // Pages clicked as soon as they are whole until the one holding the words begins; false
  // when it never does.
  bool ReadUntil(const char* words) {
    for (int frame = 0; frame < 3000; ++frame) {
      if (Holds(words)) return true;
      if (Whole() && scene->conductor.stateId == Scenario::StateId::TextWait)
        ClickAt(500, 500);
      else
        Frames(1);
    }
    return false;
  }

  // Every effect on the stage shown or not.
  void ShowEffects(int visible) {
    for (auto& layer : scene->objectManager.layers)
      for (auto& object : layer)
        if (dynamic_cast<Effects::Effect*>(object.get())) object->visible = visible;
  }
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
// top of the screen to its foot; what stands in front of the effect is taken away to see it.
TEST_F(SampleEffectPagesEndToEndTest, TheDriftingSmokeCoversTheScreenFromTopToFoot) {
  StartEngine(2);
  scene->conductor.JumpToLine("sample", EffectLine("煙"));
  ASSERT_TRUE(ReadUntil("煙が上がりました。"));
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

}  // namespace
