/*
 * Checks the character effects that the effect manager creates, on a bare 1024 x 576 stage with
 * none of their pictures, animations or sounds. Each test drives Update and Draw by hand and
 * counts the pixels in a Drawn capture. The effects must still end after their usual number of
 * updates, end at once on empty parameters, or stay until cleared. The touch marker is checked on
 * its own and through the skinship state's effects seam. Both of these use the two click pictures,
 * copied from a sample game that is built once into a scratch folder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/EffectManager.h"
#include "effects/Random.h"
#include "effects/character/HitEffects.h"
#include "effects/character/MarkerEffects.h"
#include "effects/character/MoodEffects.h"
#include "graphics/GraphicsTestBase.h"
#include "harness/SampleGame.h"
#include "scenario/states/SkinshipState.h"
#include "support/TestFolder.h"
#include "util/TextUtility.h"

namespace {

// The character effects on a game without their pictures, animations and sounds, and the
// touch markers with only their two pictures.
class CharacterEffectsTest : public GraphicsTestBase {
protected:
  // The 1024 x 576 stage puts its middle at (512, 288), the anchor that the marker tests use.
  void SetUp() override {
    Start(1024, 576);
    effects = Effects::EffectManager::GetInstance();
    ASSERT_NE(effects, nullptr);
  }
  void InstallMarkerPictures() {
    // These statics build the folder and the sample game once for the whole test binary. A failed
    // build is remembered in `built`, so every later call fails its assertion again instead of
    // rebuilding.
    static const TestSupport::TestFolder scratch("marker-pictures");
    static const std::string game = scratch.Path() + "game";
    static const bool built = BuildSampleGame(game);
    // An ASSERT in a void helper returns only from this helper; the calling test goes on with
    // whatever textures were installed.
    ASSERT_TRUE(built);
    for (const char* file : {"click02.png", "click03.png"})
      InstallTexture(game + Utility::ToUtf8(std::string("/Resource/Texture/Effect/クリックシステム/") + file),
                     Utility::ToUtf8(std::string("Effect/クリックシステム/") + file));
  }

  // A marker on the sample's pictures, anchored in the middle of the stage.
  void StartMarkerInTheMiddle(Effects::SkinshipStartEffect& marker) {
    // The pictures must be installed before Initialize, because that call creates the ring and
    // glow boards from them.
    InstallMarkerPictures();
    // The anchor must be set before Initialize. With (512, 288) the test below expects the ring
    // board's corner 128 pixels left of and above it, at (384, 160), and the glow's at (448, 272).
    marker.anchorX = 512;
    marker.anchorY = 288;
    marker.Initialize();
  }

  Effects::EffectManager* effects = nullptr;
};

TEST_F(CharacterEffectsTest, WithoutContentNothingIsDrawnAndThePassingEffectsStillEnd) {
  struct Case {
    const char* name;
    const char* position;
    const char* argument;
    // 0 means the effect is already finished before its first update.
    int endsAfter;  // updates; -1: stays until cleared
  };
  const Case cases[] = {
      {"攻撃ヒット殴る", "立ち絵中", "", 0}, {"攻撃ヒット斬る", "立ち絵中", "", 0}, {"ハルデ爆発", "立ち絵中", "", 0},
      {"血痕", "", "", 131},                 {"剣戟", "", "", 75},                  {"突き", "", "", 91},
      {"斬戟", "立ち絵中", "", 22},          {"カラス集合", "", "", 0},             {"カラス散開", "立ち絵中", "", 0},
      {"シルエット", "", "狼", -1},          {"オーラ", "立ち絵中", "暗転", -1},    {"ポルターガイスト", "", "", -1},
      {"回想", "", "", -1},                  {"グルーミング", "", "Good", 23},      {"スキンシップ開始", "", "", -1},
  };
  // The cap stops the endless effects, which must then report exactly kLimit updates.
  constexpr int kLimit = 140;
  // One seed serves all the cases in turn, so the random draws each effect gets depend on the
  // order of the table.
  Effects::Random::Seed(9);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::unique_ptr<Effects::Effect> effect = effects->Create(test.name, test.position, test.argument);
    ASSERT_NE(effect, nullptr);
    int updates = 0;
    while (!effect->IsFinished() && updates < kLimit) {
      DrawFrame([&] {
        effect->Update();
        effect->Draw();
      });
      ++updates;
    }
    // For example, "血痕" must finish on its 131st update, and "回想" must still be running after 140.
    EXPECT_EQ(updates, test.endsAfter < 0 ? kLimit : test.endsAfter);
    // This extra draw after the loop checks the final state, finished or capped.
    const std::vector<std::uint8_t> shown = Drawn([&] { effect->Draw(); });
    // Only the poltergeist's red flash needs no picture.
    if (std::string(test.name) != "ポルターガイスト") {
      EXPECT_EQ(CountPixels(shown, 0, 0, gameWidth, gameHeight, [](const Rgba& p) { return !IsClear(p); }), 0);
    }
    // The second Release checks that an already released effect can be released again.
    effect->Release();
    effect->Release();
  }
}

// With no position or argument these effects are finished straight after Create, and an Update
// followed by a Draw still leaves every pixel clear.
TEST_F(CharacterEffectsTest, EmptyParametersMakeNothingAndEndAtOnce) {
  for (const char* name : {"シルエット", "オーラ", "グルーミング", "攻撃ヒット殴る", "カラス散開"}) {
    std::unique_ptr<Effects::Effect> effect = effects->Create(name, "", "");
    ASSERT_NE(effect, nullptr) << name;
    EXPECT_EQ(effect->IsFinished(), 1) << name;
    effect->Update();
    EXPECT_EQ(CountPixels(Drawn([&] { effect->Draw(); }), 0, 0, gameWidth, gameHeight,
                          [](const Rgba& p) { return !IsClear(p); }),
              0)
        << name;
  }
}

TEST_F(CharacterEffectsTest, AMarkerWidensAndPulsesUntilItIsClosedThenFinishes) {
  Effects::SkinshipStartEffect marker;
  StartMarkerInTheMiddle(marker);
  ASSERT_NE(marker.ringBoard, nullptr);
  ASSERT_NE(marker.glowBoard, nullptr);
  EXPECT_EQ(marker.ringBoard->x, 384);
  EXPECT_EQ(marker.ringBoard->y, 160);
  EXPECT_EQ(marker.glowBoard->x, 448);
  EXPECT_EQ(marker.glowBoard->y, 272);
  // The glow fades from 255 to 0 in 26 updates, then swings back up to 300.
  for (int i = 0; i < 26; ++i) marker.Update();
  EXPECT_EQ(marker.glowAlpha, 0.0f);
  // Pulsing goes on for 200 more updates without finishing, because closing has not been set.
  for (int i = 0; i < 200; ++i) marker.Update();
  EXPECT_EQ(marker.finished, 0) << "a marker only ends once closed";
  // Setting closing starts the close. The loop allows up to 100 updates for the ring to reach its
  // final scale of 2.5 and the glow its alpha of 0.
  marker.closing = 1;
  int updates = 0;
  while (marker.finished == 0 && updates < 100) {
    marker.Update();
    ++updates;
  }
  EXPECT_EQ(marker.finished, 1);
  EXPECT_EQ(marker.ringBoard->scale, 2.5f);
  EXPECT_EQ(marker.glowBoard->vertex->alpha, 0);
  marker.Release();
  marker.Release();
  // The first Release clears the ring board pointer, so the second call runs with nothing left to
  // free.
  EXPECT_EQ(marker.ringBoard, nullptr);
}

// tools/orvtools/samplecharfxa.py: the marker's ring of light, its band 100 pixels from the
// middle, clear inside it but for the glow across the middle.
TEST_F(CharacterEffectsTest, AMarkersRingIsARingOfLightAroundItsGlow) {
  Effects::SkinshipStartEffect marker;
  StartMarkerInTheMiddle(marker);
  // The bare capture gives the stage without the marker, so each point is compared with the same
  // background.
  const std::vector<std::uint8_t> bare = Drawn([] {});
  const std::vector<std::uint8_t> shown = Drawn([&] { marker.Draw(); });
  const auto same = [&](int x, int y) {
    const Rgba a = TargetAt(shown, x, y), b = TargetAt(bare, x, y);
    return a.r == b.r && a.g == b.g && a.b == b.b;
  };
  // The points lie 100 pixels from the middle along both axes, on the ring's band.
  for (const auto& [x, y] : {std::pair{512, 188}, {512, 388}, {412, 288}, {612, 288}})
    EXPECT_FALSE(same(x, y)) << "the ring at (" << x << ", " << y << ")";
  // The first two points are 60 pixels from the middle, inside the band. The last two are the ring
  // cell's corners, (384, 160) and 384 + 255, 160 + 255, outside it.
  for (const auto& [x, y] : {std::pair{512, 228}, {512, 348}, {384, 160}, {639, 415}})
    EXPECT_TRUE(same(x, y)) << "inside or outside the ring at (" << x << ", " << y << ")";
  marker.Release();
}

TEST_F(CharacterEffectsTest, TheTouchAreaStatesMarkersShowAtTheAreasAndCloseOnATouch) {
  InstallMarkerPictures();
  const auto factory =
      Utility::FactoryRegistry<Scenario::SkinshipEffectsFactory>::Find(Scenario::SkinshipState::kEffectsName);
  ASSERT_NE(factory, nullptr);
  std::unique_ptr<Scenario::ISkinshipEffects> seam = factory();
  seam->AddMarker(512, 288);
  seam->AddMarker(200, 100);
  seam->Update();
  // The yellow glow lies below each centre.
  auto glowAt = [this](const std::vector<std::uint8_t>& shown, int x, int y) { return TargetAt(shown, x, y).b < 100; };
  std::vector<std::uint8_t> shown = Drawn([&] { seam->Draw(); });
  EXPECT_TRUE(glowAt(shown, 512, 288));
  EXPECT_TRUE(glowAt(shown, 200, 100));
  seam->FadeOutMarkers();
  // After FadeOutMarkers, 40 updates are enough for both glows to be gone.
  for (int i = 0; i < 40; ++i) seam->Update();
  shown = Drawn([&] { seam->Draw(); });
  EXPECT_FALSE(glowAt(shown, 512, 288));
  EXPECT_FALSE(glowAt(shown, 200, 100));
  // ClearMarkers is called twice to check that a second call on an emptied seam does no harm.
  seam->ClearMarkers();
  seam->ClearMarkers();
}

}  // namespace
