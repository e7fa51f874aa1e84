/*
 * Checks the screen exchanges on a 200 x 100 stage whose background board is painted red, then
 * green once an exchange starts. Each test writes its cover, mask and black pictures as PNG files
 * into the exchange picture folder. Run starts an effect the way the effect command does and
 * records it as the current exchange. Frame updates the stage, lets the scene manager remove
 * finished effects and captures a draw. FramesWhileHeld counts frames until the manager stops
 * reporting a running exchange. The last test covers the colour text parser.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "effects/EffectManager.h"
#include "effects/exchange/ExchangeEffect.h"
#include "graphics/GraphicsTestBase.h"
#include "io/FileManager.h"
#include "objects/BoardObject.h"
#include "objects/ObjectManager.h"
#include "platform/gl/ImageCodec.h"
#include "util/TextUtility.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;

class ExchangeEffectTest : public GraphicsTestBase {
protected:
  using Pixel = std::function<std::uint32_t(int x, int y)>;

  void SetUp() override {
    Start(kWidth, kHeight);
    effects = Effects::EffectManager::GetInstance();
    stage = Effects::EffectManager::CurrentStage();
    ASSERT_TRUE(effects && stage);
    auto background = std::make_unique<Objects::BoardObject>();
    background->board = Boards().CreateBlankBoard(kWidth, kHeight, 0);
    background->alpha = 255;
    this->background = background.get();
    stage->Add(std::move(background), Objects::BackgroundLower);
    Paint(kRed);
  }

  // A picture of the exchange folder, ARGB per pixel.
  void WritePicture(const std::string& file, int width, int height, const Pixel& pixel) const {
    // The buffer is BGRA: the ARGB value's low byte, blue, is stored first and alpha last.
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t argb = pixel(x, y);
        std::uint8_t* at = &bgra[(static_cast<std::size_t>(y) * width + x) * 4];
        at[0] = argb & 0xFF;
        at[1] = (argb >> 8) & 0xFF;
        at[2] = (argb >> 16) & 0xFF;
        at[3] = argb >> 24;
      }
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(Platform::EncodePng(bgra.data(), width, height, png));
    const std::filesystem::path target(
        Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Texture) + "Effect/画面転換/" + file));
    // The folder is created before writing, so the first picture works on an empty texture folder.
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  void WritePictures(std::uint8_t maskValue) const {
    WritePicture("screen.png", kWidth, kHeight, [](int, int) { return 0xFF0000FFu; });
    // The mask value sits in the green channel; 255 gives 0xFF00FF00.
    WritePicture("mask.png", kWidth, kHeight, [maskValue](int, int) { return 0xFF000000u | maskValue << 8; });
    WritePicture("黒演出.png", kWidth, kHeight, [](int, int) { return 0xFF000000u; });
  }

  void Paint(std::uint32_t colour) {
    // All four corners get the same colour, so the board is filled evenly.
    background->colorLeftTop = background->colorLeftBottom = colour;
    background->colorRightTop = background->colorRightBottom = colour;
  }
  // What the effect command does with an exchange.
  Effects::Effect* Run(const std::string& name, const std::string& argument = "") {
    Effects::Effect* effect = effects->AddToScene(effects->Create(name, "", argument));
    effects->currentExchange = effect;
    return effect;
  }
  // The play screen's order: the stage, then the removal of finished effects.
  std::vector<std::uint8_t> Frame() {
    // Update comes first and removal second, so an effect that finishes in this update is gone
    // before the draw.
    stage->UpdateAll();
    Scenes::SceneManager::GetInstance()->Update();
    return Drawn([this] { stage->DrawAll(); });
  }
  // Frames until the script would go on; the screen after the last.
  int FramesWhileHeld(std::vector<std::uint8_t>& shown) {
    int frames = 0;
    // The cap of 300 keeps an exchange that never ends from hanging the test.
    while (effects->IsExchangeRunning() && frames < 300) {
      shown = Frame();
      ++frames;
    }
    return frames;
  }
  // Alpha is forced to FF so that captured pixels compare directly with the table's opaque
  // colours.
  static std::uint32_t Argb(const Rgba& pixel) {
    return 0xFF000000u | static_cast<std::uint32_t>(pixel.r) << 16 | static_cast<std::uint32_t>(pixel.g) << 8 |
           static_cast<std::uint32_t>(pixel.b);
  }
  static bool Near(int a, int b) { return std::abs(a - b) <= 2; }

  Effects::EffectManager* effects = nullptr;
  Objects::ObjectManager* stage = nullptr;
  Objects::BoardObject* background = nullptr;
};

struct ExchangeCase {
  const char* start;
  const char* end;
  const char* argument;
  std::uint8_t mask;
  // The frames the start step holds the script, and the same for the end step in revealFrames.
  // With mask 0 the plain pair covers in 27 frames and reveals in 1; with mask 255 the other way
  // round.
  int coverFrames;
  std::uint32_t held;  // the screen while the script rebuilds the stage
  int revealFrames;
};

// The stage turns green as soon as the exchange starts: until the reveal, only the
// frozen red screen or the cover may show.
const ExchangeCase kExchanges[] = {
    {"場面転換開始", "場面転換終了", "", 0, 27, 0xFF0000FFu, 1},
    {"場面転換開始", "場面転換終了", "", 255, 1, 0xFF0000FFu, 27},
    {"フェードアウト開始", "フェードアウト終了", "0000FF", 0, 26, 0xFF0000FFu, 26},
    {"フェードアウト開始", "フェードアウト終了", "FF0000FF", 0, 26, 0xFF0000FFu, 26},
    {"フェードイン開始", "フェードイン終了", "FFFFFF", 0, 26, kRed, 1},
    {"ゆっくり暗転", "ゆっくり暗転終了", "", 0, 52, 0xFF000000u, 52},
    {"フェード開始左から", "フェード終了左から", "", 0, 4, 0xFF000000u, 4},
};

TEST_F(ExchangeEffectTest, EachExchangeHoldsTheScriptWhileItCoversAndWhileItReveals) {
  for (const ExchangeCase& exchange : kExchanges) {
    SCOPED_TRACE(std::string(exchange.start) + " mask " + std::to_string(exchange.mask));
    WritePictures(exchange.mask);
    Paint(kRed);
    // This frame captures the red screen before the exchange starts.
    Frame();
    Run(exchange.start, exchange.argument);
    Paint(kGreen);
    std::vector<std::uint8_t> shown;
    EXPECT_EQ(FramesWhileHeld(shown), exchange.coverFrames);
    // While the stage is green underneath, no pixel may show any green, only the frozen red or the
    // cover.
    EXPECT_EQ(CountPixels(shown, 0, 0, kWidth, kHeight, [](const Rgba& p) { return p.g != 0; }), 0);
    shown = Frame();
    EXPECT_EQ(Argb(TargetAt(shown, kWidth / 2, kHeight / 2)), exchange.held);
    EXPECT_EQ(Argb(TargetAt(shown, kWidth - 1, kHeight - 1)), exchange.held);

    Run(exchange.end);
    EXPECT_EQ(FramesWhileHeld(shown), exchange.revealFrames);
    shown = Frame();
    // After the reveal every pixel, 200 x 100 = 20000, must be pure green.
    EXPECT_EQ(CountPixels(shown, 0, 0, kWidth, kHeight, [](const Rgba& p) { return p.g == 255 && p.r == 0; }),
              kWidth * kHeight);
    EXPECT_TRUE(stage->layers[Objects::Mostfront].empty());
    EXPECT_EQ(effects->currentExchange.Get(), nullptr);
  }
}

TEST_F(ExchangeEffectTest, AGradientMaskCoversItsBrightSideFirstAndTheWipeHasASoftEdge) {
  WritePictures(0);
  // The mask's green runs from 0 at x 0 to 255 at x 199 (x * 255 / 199).
  WritePicture("mask.png", kWidth, kHeight, [](int x, int) { return 0xFF000000u | (x * 255 / (kWidth - 1)) << 8; });
  Frame();
  Run("場面転換開始");
  std::vector<std::uint8_t> shown = Frame();
  // After one frame the bright right edge already shows the blue cover, while the dark left edge
  // has it at alpha 10 over red: 255 - 255 * 10 / 255 = 245.
  EXPECT_EQ(Argb(TargetAt(shown, kWidth - 1, 0)), 0xFF0000FFu);
  EXPECT_TRUE(Near(TargetAt(shown, 0, 0).r, 245));  // alpha 10 over red
  effects->RemoveAllEffects();

  Frame();
  Run("フェード開始左から");
  // One frame lets the wipe's edge move in. The next shows black at x 0, red near 26 at x 10 and
  // near 128 at x 50, and untouched red at x 150.
  Frame();  // the edge moves in
  shown = Frame();
  EXPECT_EQ(TargetAt(shown, 0, 0).r, 0);
  EXPECT_TRUE(Near(TargetAt(shown, 10, 0).r, 26));
  EXPECT_TRUE(Near(TargetAt(shown, 50, 0).r, 128));
  EXPECT_EQ(TargetAt(shown, 150, 0).r, 255);
}

// This test writes no pictures. Both steps must still end within 10 frames and leave the log line.
TEST_F(ExchangeEffectTest, AFamilyWithoutItsPicturesStillEndsAndSaysSo) {
  const std::pair<const char*, const char*> families[] = {{"場面転換開始", "場面転換終了"},
                                                          {"フェード開始左から", "フェード終了左から"}};
  for (const auto& [start, end] : families) {
    SCOPED_TRACE(start);
    // The log is cleared for each family, so the found line belongs to this case.
    ClearLog();
    Frame();
    Run(start);
    std::vector<std::uint8_t> shown;
    EXPECT_LT(FramesWhileHeld(shown), 10);
    Run(end);
    EXPECT_LT(FramesWhileHeld(shown), 10);
    Frame();
    EXPECT_TRUE(stage->layers[Objects::Mostfront].empty());
    EXPECT_NE(Log().find("the step ends at once"), std::string::npos);
  }
}

TEST_F(ExchangeEffectTest, EveryExchangeNameMakesItsClassOnTheFrontLayerAndReleasesTwice) {
  WritePictures(0);
  Frame();
  for (const char* name : {"場面転換", "場面転換エフェクト", "場面転換開始", "場面転換終了", "フェードイン開始",
                           "色つきフェードインエフェクト", "フェードイン終了", "フェードアウト開始",
                           "色つきフェードアウトエフェクト", "フェードアウト終了", "ゆっくり暗転",
                           "ゆっくり暗転エフェクト", "ゆっくり暗転終了", "フェード開始左から",
                           "フェード左からエフェクト", "フェード終了左から"}) {
    SCOPED_TRACE(name);
    Effects::Effect* effect = effects->AddToScene(effects->Create(name, "", ""));
    ASSERT_NE(dynamic_cast<Effects::ExchangeEffect*>(effect), nullptr);
    EXPECT_EQ(effect->GetLayer(), Objects::Mostfront);
    // The effect is released and then also removed through the manager before the next name.
    effect->Release();
    effects->RemoveEffect(effect);
  }
  effects->RemoveAllEffects();
  EXPECT_TRUE(stage->layers[Objects::Mostfront].empty());
}

TEST_F(ExchangeEffectTest, ThePlainExchangeFreezesTheScreenWithoutHoldingTheScript) {
  Frame();
  Run("場面転換");
  Paint(kGreen);
  // The plain exchange reports no running exchange, yet two frames later the screen still shows
  // the red captured when it started.
  EXPECT_FALSE(effects->IsExchangeRunning());
  std::vector<std::uint8_t> shown = Frame();
  EXPECT_EQ(Argb(TargetAt(shown, 5, 5)), kRed);
  shown = Frame();
  EXPECT_EQ(Argb(TargetAt(shown, 5, 5)), kRed);
}

TEST_F(ExchangeEffectTest, TheSharedPicturesAreNotChangedForOtherBoards) {
  WritePictures(0);
  const std::string path = Effects::EffectPicturePath("画面転換\\", "screen.png");
  // This second board is loaded from the same screen picture before the exchange uses it.
  Drawing::TextureBoard* other = Boards().CreateBoardFromImage(path);
  ASSERT_NE(other, nullptr);
  Frame();
  Run("場面転換開始");
  for (int frame = 0; frame < 5; ++frame) Frame();
  std::vector<std::uint8_t> pixels;
  ASSERT_TRUE(other->texture->d3dTexture->Read(pixels));
  // Five frames into the exchange, the other board's first pixel still reads alpha 255.
  EXPECT_EQ(pixels[3], 255);
  Boards().ReleaseBoard(other);
}

TEST(ExchangeColourTest, ColourTextsAreOpaqueRgbOfTheirLastDigits) {
  // Alpha is always FF. Only the last six hex digits count, so "123456789" gives 456789. An "0x"
  // prefix is accepted, and parsing stops at the first non-hex character, so "12G4" gives 0x12.
  // Text with no digits gives black.
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"FF0000", 0xFFFF0000u},  {"80FF0000", 0xFFFF0000u}, {"0xff0000", 0xFFFF0000u}, {"zz", 0xFF000000u},
      {"", 0xFF000000u},        {"123456789", 0xFF456789u}, {"0x", 0xFF000000u},      {"12G4", 0xFF000012u},
  };
  // Each case reports its text when it fails.
  for (const auto& [text, colour] : cases) EXPECT_EQ(Effects::ParseOpaqueColour(text), colour) << text;
}

}  // namespace
