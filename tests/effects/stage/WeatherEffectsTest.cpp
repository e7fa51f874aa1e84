#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <list>

#include "harness/StageEffectTest.h"
#include "effects/Random.h"
#include "effects/stage/FogEffects.h"
#include "effects/stage/LineEffects.h"
#include "effects/stage/PetalEffects.h"
#include "effects/stage/RainEffects.h"
#include "graphics/TextureBoard.h"
#include "harness/ToolRunner.h"
#include "io/FileManager.h"
#include "io/IPlayScreen.h"
#include "io/PackedFileManager.h"
#include "io/StageKind.h"
#include "objects/ObjectManager.h"
#include "settings/SettingManager.h"
#include "sqlite/Connection.h"
#include "util/TextUtility.h"

namespace {

using Effects::Random;

int R(int n) { return Random::Below(n); }

struct NameCase {
  const char* name;
  const char* argument;
  int layer;
  bool finishes;
  // A file the log names when the effect runs without its content.
  const char* file;
};

const NameCase kNames[] = {
    {"黒い霧", "", Objects::EffectLower, false, "fog_s.png"},
    {"夢世界", "", Objects::EffectLower, false, "fog_w_s.png"},
    {"砂煙", "", Objects::EffectLower, false, "sand_s.png"},
    {"煙", "", Objects::EffectUpper, true, "mog_01.png"},
    {"雨", "", Objects::EffectUpper, false, "rain02.png"},
    {"雨", "斜め", Objects::EffectUpper, false, "rain03.png"},
    {"雨ふりはじめ", "", Objects::EffectUpper, true, "rain02.png"},
    {"バラ", "", Objects::EffectUpper, false, "薔薇アニメ0"},
    {"バラカラフル", "", Objects::EffectUpper, false, "rose_color_0"},
    {"ネリア歌", "", Objects::EffectUpper, false, "rose_black_0"},
    {"桜", "", Objects::EffectUpper, false, "sakura_eff_0"},
    {"カメラフラッシュ", "", Objects::EffectUpper, true, "flash01.png"},
    {"テレビ画面", "", Objects::EffectFace, false, "monita_gamen.png"},
    {"テレビ画面", "フェイスなし", Objects::EffectUpper, false, "monita_line1.png"},
    {"集中線", "", Objects::BackgroundLower, false, "speed01.png"},
    {"疾走", "", Objects::EffectLower, false, "line32.png"},
};

}  // namespace

TEST_F(StageEffectTest, EachEffectWithoutItsContentRunsOnItsLayerAndFinishesOrStays) {
  for (const NameCase& entry : kNames) {
    SCOPED_TRACE(entry.name);
    ClearLog();
    Effects::Effect* effect = Add(entry.name, entry.argument);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->layer, entry.layer);
    EXPECT_NE(Log().find(entry.file), std::string::npos);
    Frames(1);
    int frames = 1;
    while (OnStage(effect) && frames < 600) {
      stage->UpdateAll();
      Scenes::SceneManager::GetInstance()->Update();
      ++frames;
    }
    EXPECT_EQ(OnStage(effect), !entry.finishes) << frames;
    effects->RemoveAllEffects();
  }
}

TEST_F(StageEffectTest, EveryEffectReleasesTwice) {
  WritePicture("Effect/雨/rain02.png", 16, 128, 0xFFFFFFFFu);
  WriteAnimation("sakura_eff_01", 0xFF00FF00u);
  WritePicture("Effect/カメラフラッシュ/flash01.png", 256, 256, 0xFFFFFFFFu);
  for (const NameCase& entry : kNames) {
    std::unique_ptr<Effects::Effect> effect = effects->Create(entry.name, "", entry.argument);
    ASSERT_NE(effect, nullptr) << entry.name;
    effect->Update();
    effect->Release();
    effect->Release();
  }
}

// Fog and smoke.

TEST_F(StageEffectTest, TheBlackFogDarkensTheStageBelowAndItsBandsDriftRightAndComeBack) {
  WritePicture("Effect/黒い霧/fog_s.png", 512, 256, 0x00000000u);
  auto* fog = static_cast<Effects::FogEffect*>(Add("黒い霧"));
  Random::Seed(1);
  for (int i = 0; i < 10; ++i) {
    const int speed = R(2) + 1;
    const int x = R(2048) - 1024;
    const int rows[5] = {-288, 0, 72, 144, 288};
    EXPECT_EQ(fog->bands[i]->speed, static_cast<float>(speed)) << i;
    EXPECT_EQ(fog->bands[i]->x, x) << i;
    EXPECT_EQ(fog->bands[i]->y, rows[i % 5]) << i;
  }
  const int x0 = fog->bands[0]->x;
  const int step = static_cast<int>(fog->bands[0]->speed) + 1;
  fog->bands[1]->x = 1535;
  const auto pixels = Frames(1);
  EXPECT_EQ(fog->bands[0]->x, x0 + step);
  EXPECT_EQ(fog->bands[0]->board->x, x0 + step);
  EXPECT_EQ(fog->bands[1]->x, -1024);
  const Rgba darkened = TargetAt(pixels, 700, 500);
  EXPECT_TRUE(Near(darkened.r, 128) && darkened.g == 0 && darkened.b == 0) << darkened.r;
  EXPECT_TRUE(Near(TargetAt(Frames(50), 10, 10).r, 128));
}

TEST_F(StageEffectTest, TheDreamFogMovesOneOrTwoPixelsAndTheDustLiesAtOneHeight) {
  WritePicture("Effect/夢世界/fog_w_s.png", 256, 256, 0xFF0000FFu);
  auto* dream = static_cast<Effects::FogEffect*>(Add("夢世界"));
  auto* sand = static_cast<Effects::FogEffect*>(Add("砂煙"));
  EXPECT_EQ(dream->overlay, nullptr);
  std::vector<int> before;
  for (const auto& band : dream->bands) before.push_back(band->x);
  const auto pixels = Frames(1);
  for (std::size_t i = 0; i < dream->bands.size(); ++i) {
    const auto& band = *dream->bands[i];
    EXPECT_EQ(band.x - before[i], band.speed == 0.5f ? 1 : 2) << band.speed;
    // A band is drawn twice its size about its centre.
    const int centreX = band.x + 128, centreY = band.y + 128;
    if (centreX < 0 || centreX >= 1024 || centreY < 0 || centreY >= 576) continue;
    EXPECT_EQ(TargetAt(pixels, centreX, centreY).b, 255) << i;
  }
  for (const auto& band : sand->bands) EXPECT_EQ(band->y, 400);
}

TEST_F(StageEffectTest, TheSmokeRisesFlashesWhiteDriftsAndFinishesAfterItsTimeline) {
  WritePicture("Effect/煙/mog_01.png", 64, 64, 0xFF00FF00u);
  WritePicture("Effect/煙/mog_02.png", 512, 288, 0xFF0000FFu);
  auto* smoke = static_cast<Effects::SmokeEffect*>(Add("煙"));
  Effects::SmokeEffect::Puff& flash = *smoke->puffs[8];
  Effects::SmokeEffect::Puff& drift = *smoke->puffs[9];
  Frames(1);
  EXPECT_EQ(smoke->puffs[0]->state, Effects::SmokeEffect::Shown);
  EXPECT_EQ(smoke->puffs[1]->state, Effects::SmokeEffect::PuffWaiting);
  Frames(11);
  EXPECT_EQ(flash.state, Effects::SmokeEffect::Flash);
  EXPECT_EQ(flash.alpha, 0.0f);
  Frames(1);
  EXPECT_EQ(flash.alpha, 30.0f);
  const Rgba white = TargetAt(Frames(8), 10, 300);
  EXPECT_EQ(flash.alpha, 255.0f);
  EXPECT_TRUE(white.r == 255 && white.g == 255 && white.b == 255);
  const Rgba drifting = TargetAt(Frames(79), 600, 300);  // frame 100
  EXPECT_EQ(flash.state, Effects::SmokeEffect::Done);
  EXPECT_EQ(drift.state, Effects::SmokeEffect::Drifting);
  EXPECT_EQ(drift.x, 256 + 70);
  EXPECT_TRUE(Near(drifting.b, 200) && Near(drifting.r, 55)) << drifting.r << " " << drifting.b;
  int frames = 100;
  while (OnStage(smoke) && frames < 1000) {
    stage->UpdateAll();
    Scenes::SceneManager::GetInstance()->Update();
    ++frames;
  }
  EXPECT_EQ(frames, 541);
}

TEST_F(StageEffectTest, ADriftingSmokeLayerPastTheRightEdgeComesBackAtTheLeft) {
  auto* smoke = static_cast<Effects::SmokeEffect*>(Add("煙"));
  Effects::SmokeEffect::Puff& drift = *smoke->puffs[10];
  Frames(30);
  ASSERT_EQ(drift.state, Effects::SmokeEffect::Drifting);
  drift.x = 1024;
  Frames(1);
  EXPECT_EQ(drift.x, 1);
}

// Rain.

TEST_F(StageEffectTest, RainStreaksFallFromHandComputedPlacesAndRestartAtTheTop) {
  WritePicture("Effect/雨/rain02.png", 16, 128, 0xFFFFFFFFu);
  WritePicture("Effect/雨/rain03.png", 64, 128, 0xFFFFFFFFu);
  for (const char* argument : {"", "斜め"}) {
    SCOPED_TRACE(argument);
    Random::Seed(4);
    auto* rain = static_cast<Effects::RainEffect*>(Add("雨", argument));
    const bool slanted = std::string(argument) == "斜め";
    Random::Seed(4);
    for (int i = 0; i < 3; ++i) {
      const int x = R(1200);
      EXPECT_EQ(rain->drops[i]->x, x);
      EXPECT_EQ(rain->drops[i]->y, -64 - R(1152));
    }
    ASSERT_EQ(rain->drops.size(), 300u);
    const int x = rain->drops[0]->x, y = rain->drops[0]->y;
    rain->drops[1]->y = 500;
    Random::Seed(9);
    const int restartX = R(1200);
    Random::Seed(9);
    Frames(1);
    EXPECT_EQ(rain->drops[0]->x, x + (slanted ? -12 : 0));
    EXPECT_EQ(rain->drops[0]->y, y + 35);
    EXPECT_EQ(rain->drops[0]->board->x, x + (slanted ? -12 - 32 : -8));
    EXPECT_EQ(rain->drops[1]->x, restartX);
    EXPECT_EQ(rain->drops[1]->y, -64);
    // Streaks on the screen: white at alpha 65 over the red stage.
    const auto pixels = Frames(20);
    int streaks = 0;
    for (const auto& drop : rain->drops) {
      if (drop->y < 0 || drop->y >= 576 || drop->x < 0 || drop->x >= 1024) continue;
      const Rgba pixel = TargetAt(pixels, drop->x, drop->y);
      EXPECT_EQ(pixel.r, 255);
      EXPECT_GE(pixel.g, 62);
      streaks += Near(pixel.g, 65) ? 1 : 0;
    }
    EXPECT_GT(streaks, 0);
    effects->RemoveAllEffects();
  }
}

// Only the pack holds the pictures; "雨/" and "雨\\" name one entry of it.
TEST_F(StageEffectTest, BothRainsFindTheirFolderInsideThePackedTextureFile) {
  const std::string resource = IO::FileManager::GetInstance()->GetPath(IO::Resource);
  const std::string effectFolder = IO::FileManager::GetInstance()->GetPath(IO::Texture) + "Effect";
  WritePicture("Effect/雨/rain02.png", 16, 128, 0xFFFFFFFFu);
  WritePicture("Effect/雨/rain03.png", 64, 128, 0xFFFFFFFFu);
  ASSERT_TRUE(RunTool("orvtools/pack.py", {"--folder", Utility::ToUtf8(resource), "Texture"}));
  std::filesystem::remove_all(Utility::ToUtf8(effectFolder));
  IO::PackedFileManager packs;
  packs.Initialize(resource);
  auto& pack = Setting::SettingManager::GetInstance()->system.pack;
  pack = 1;
  EXPECT_EQ(Effects::EffectPicturePath("雨/", "rain02.png"), Effects::EffectPicturePath("雨\\", "rain02.png"));

  ClearLog();
  for (const auto& [name, argument] : {std::pair{"雨", ""}, std::pair{"雨", "斜め"}, std::pair{"雨ふりはじめ", ""}}) {
    SCOPED_TRACE(std::string(name) + argument);
    auto* rain = static_cast<Effects::RainEffect*>(Add(name, argument));
    ASSERT_NE(rain, nullptr);
    ASSERT_FALSE(rain->drops.empty());
    for (const auto& drop : rain->drops) EXPECT_NE(drop->board, nullptr);
    for (auto& drop : rain->drops) drop->y = 200;
    const auto pixels = Frames(1);
    int lit = 0;
    for (const auto& drop : rain->drops)
      if (drop->x >= 0 && drop->x < 1024) lit += TargetAt(pixels, drop->x, drop->y).g > 0 ? 1 : 0;
    EXPECT_GT(lit, 0);
    effects->RemoveAllEffects();
  }
  EXPECT_EQ(Log().find("rain0"), std::string::npos) << Log();
  pack = 0;
}

TEST_F(StageEffectTest, StartingRainRunsItsWholeSecondsAtTheGameRateAndSaturatesItsArgument) {
  struct Case {
    const char* argument;
    int fps;
    int updates;  // 0: still running after 200
  };
  const Case cases[] = {
      {"2500", 60, 120}, {"", 60, 60},   {"999", 60, 1},    {"abc", 60, 1},
      {"-7000", 60, 1},  {"2500", 30, 60}, {"99999999999999999999", 60, 0},
  };
  auto& fps = Setting::SettingManager::GetInstance()->system.gameFps;
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.argument);
    fps = entry.fps;
    auto* rain = static_cast<Effects::RainStartEffect*>(Add("雨ふりはじめ", entry.argument));
    ASSERT_EQ(rain->drops.size(), 3u);
    int updates = 0;
    while (OnStage(rain) && updates < 200) {
      stage->UpdateAll();
      Scenes::SceneManager::GetInstance()->Update();
      ++updates;
    }
    EXPECT_EQ(updates, entry.updates == 0 ? 200 : entry.updates);
    effects->RemoveAllEffects();
  }
  fps = 60;
}

TEST_F(StageEffectTest, AStartingDropWaitsASecondAtTheTopAfterReachingTheBottom) {
  Random::Seed(2);
  auto* rain = static_cast<Effects::RainStartEffect*>(Add("雨ふりはじめ", "5000"));
  Random::Seed(2);
  const int x = 256 + R(512);
  EXPECT_EQ(rain->drops[0]->x, x);
  EXPECT_EQ(rain->drops[0]->y, -64 - R(1152));
  Effects::RainEffect::Drop& drop = *rain->drops[0];
  drop.y = 500;
  Frames(1);
  EXPECT_EQ(drop.state, Effects::RainEffect::WaitingAtTop);
  EXPECT_EQ(drop.y, -64);
  Frames(59);
  EXPECT_EQ(drop.state, Effects::RainEffect::WaitingAtTop);
  Frames(1);
  EXPECT_EQ(drop.state, Effects::RainEffect::Falling);
  EXPECT_EQ(drop.y, -64);
  Frames(1);
  EXPECT_EQ(drop.y, -64 + 35);
}

// Petals.

class PetalEffectTest : public StageEffectTest {
protected:
  void SetUp() override {
    StageEffectTest::SetUp();
    for (const char* name : {"薔薇アニメ01", "薔薇アニメ02", "薔薇アニメ04", "rose_black_01", "rose_black_02",
                             "hoshi_black01", "rose_color_01", "rose_color_02", "rose_color_03", "rose_color_04",
                             "rose_color_05", "rose_color_06", "LoveCH01", "LoveCH02", "sakura_eff_01",
                             "sakura_eff_02", "sakura_eff_04"})
      WriteAnimation(name, 0xFF00FF00u);
  }
};

TEST_F(PetalEffectTest, PetalsDrawTheirStartsInTheirMembersOrder) {
  Random::Seed(1);
  auto* sakura = static_cast<Effects::PetalEffect*>(Add("桜"));
  Random::Seed(1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Effects::SparkleParticle& petal = *sakura->petals[i];
    R(3);
    EXPECT_EQ(petal.speedX, static_cast<float>(-1 - 2 * R(6)));
    EXPECT_EQ(petal.speedY, static_cast<float>(std::max(R(12), 4)));
    const int x = R(1024);
    EXPECT_EQ(petal.x, x);
    EXPECT_EQ(petal.board->x, x);
    EXPECT_EQ(petal.y, -100);
    EXPECT_EQ(petal.board->scale, 1.0f / static_cast<float>(R(4) + 5));
    EXPECT_EQ(petal.delay, R(90));
    EXPECT_EQ(petal.board->vertex->alpha, 200);
  }

  Random::Seed(1);
  auto* rose = static_cast<Effects::PetalEffect*>(Add("バラ"));
  Random::Seed(1);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Effects::SparkleParticle& petal = *rose->petals[i];
    const int s = R(4) + 3;
    EXPECT_EQ(petal.board->scale, 1.0f / static_cast<float>(s));
    R(3);
    int speedX = -1 - 2 * R(5);
    if (i == 1) speedX = -10 + R(5);
    EXPECT_EQ(petal.speedX, static_cast<float>(speedX));
    EXPECT_EQ(petal.speedY, static_cast<float>(std::max(R(16), 6)));
    EXPECT_EQ(petal.x, 256 + R(s * 1024));
    EXPECT_EQ(petal.y, -420 - 20 * R(20));
    EXPECT_EQ(petal.board->x, 0);
    EXPECT_EQ(petal.board->vertex->alpha, 255);
  }
  EXPECT_EQ(rose->petals.size(), 20u);
}

TEST_F(PetalEffectTest, LargePetalsTakeTheirOwnScaleAndSpeeds) {
  Random::Seed(1);
  auto* colourful = static_cast<Effects::PetalEffect*>(Add("バラカラフル"));
  Random::Seed(1);
  for (const auto& petal : colourful->petals) {
    const int k = R(8);
    float speedX = static_cast<float>(-1 - 2 * R(6));
    float speedY = static_cast<float>(std::max(R(16), 8));
    EXPECT_EQ(petal->x, R(1024));
    float scale = 1.0f / static_cast<float>(R(4) + 3);
    if (k >= 6) {
      scale = 1.0f / static_cast<float>(R(2) + 1);
      speedX = static_cast<float>(-1 - R(3));
      speedY = static_cast<float>(4 + R(2));
    }
    EXPECT_EQ(petal->delay, R(90));
    EXPECT_EQ(petal->board->scale, scale);
    EXPECT_EQ(petal->speedX, speedX);
    EXPECT_EQ(petal->speedY, speedY);
  }
}

TEST_F(PetalEffectTest, AWaitingPetalStaysAtItsStartThenFallsAndRestartsOnlyBelowItsUnscaledFall) {
  auto* sakura = static_cast<Effects::PetalEffect*>(Add("桜"));
  Effects::SparkleParticle& petal = *sakura->petals[0];
  const int x = petal.x, delay = petal.delay;
  const float speedX = petal.speedX, speedY = petal.speedY;
  Frames(std::max(delay, 1));
  EXPECT_EQ(petal.state, Effects::PetalEffect::Falling);
  EXPECT_EQ(petal.x, x);
  EXPECT_EQ(petal.Objects::Object::x, 0.0f);
  Frames(1);
  EXPECT_EQ(petal.x, static_cast<int>(static_cast<float>(x) + speedX));
  EXPECT_EQ(petal.y, static_cast<int>(-100.0f + speedY));
  EXPECT_EQ(petal.Objects::Object::y, static_cast<float>(petal.y));

  // Drawn at its board's place plus its own: green at alpha 200 over the red stage.
  petal.board->x = 500;
  petal.board->y = 200;
  petal.x = petal.y = 0;
  petal.speedX = petal.speedY = 0.0f;
  const float scale = petal.board->scale;
  const Rgba shown = TargetAt(Frames(1), 532, 232);
  EXPECT_TRUE(Near(shown.g, 200) && Near(shown.r, 55)) << shown.g;

  petal.board->scale = 1.0f / 8.0f;
  petal.y = 4600;
  petal.speedY = 4.0f;
  Frames(2);
  EXPECT_EQ(petal.y, 4608);
  Frames(1);
  EXPECT_EQ(petal.y, -100);
  petal.board->scale = scale;
}

TEST_F(PetalEffectTest, AnAnimationThatCannotBeLoadedLeavesOnlyItsPetalOut) {
  std::filesystem::remove(Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Texture) +
                                         "Animation/sakura_eff_02.frm"));
  auto* sakura = static_cast<Effects::PetalEffect*>(Add("桜"));
  EXPECT_GT(sakura->petals.size(), 0u);
  EXPECT_LT(sakura->petals.size(), 30u);
  EXPECT_NE(Log().find("sakura_eff_02"), std::string::npos);
  Frames(200);
}

// Camera flash, monitor, speed lines and dash.

TEST_F(StageEffectTest, CameraFlashesBrightenAndDimOneAfterAnotherAndTheEffectIsRemoved) {
  WritePicture("Effect/カメラフラッシュ/flash01.png", 256, 256, 0xFFFFFFFFu);
  auto* camera = static_cast<Effects::CameraEffect*>(Add("カメラフラッシュ"));
  Effects::CameraEffect::Flash& first = *camera->flashes[0];
  EXPECT_EQ(first.board->x, 384);
  EXPECT_EQ(first.board->y, 22);
  const float alphas[] = {0, 60, 120, 180, 200, 160, 120, 80, 40, 0};
  std::vector<std::uint8_t> pixels;
  for (int update = 1; update <= 10; ++update) {
    pixels = Frames(1);
    EXPECT_EQ(first.alpha, alphas[update - 1]) << update;
    EXPECT_EQ(first.scale, 2.0f);
    if (update == 5) {
      EXPECT_TRUE(Near(TargetAt(pixels, 512, 150).g, 200));
    }
  }
  EXPECT_EQ(first.state, Effects::CameraEffect::Done);
  EXPECT_EQ(camera->flashes[1]->state, Effects::CameraEffect::Waiting);
  Frames(12);
  EXPECT_EQ(camera->flashes[1]->alpha, 60.0f);
  EXPECT_TRUE(Near(TargetAt(Frames(25), 300, 300).g, 120));  // the third flash dims
  Frames(2);
  EXPECT_TRUE(OnStage(camera));
  Frames(1);
  EXPECT_FALSE(OnStage(camera));
}

TEST_F(StageEffectTest, TheMonitorScanLineRollsDownAndTheTilesFlicker) {
  WritePicture("Effect/モニター/monita_gamen.png", 256, 256, 0xFF000000u);
  WritePicture("Effect/モニター/monita_line1.png", 1024, 32, 0xFF0000FFu);
  auto* monitor = static_cast<Effects::TVEffect*>(Add("テレビ画面"));
  ASSERT_EQ(monitor->tiles.size(), 40u);
  EXPECT_EQ(monitor->tiles[9]->board->x, 256);
  EXPECT_EQ(monitor->tiles[9]->board->y, 256);
  Frames(1);
  EXPECT_EQ(monitor->scanLine->y, -29);
  EXPECT_EQ(monitor->tiles[0]->board->y, -1);
  EXPECT_EQ(monitor->tiles[8]->board->y, 255);
  EXPECT_GE(monitor->tiles[0]->counter, 30);
  EXPECT_LE(monitor->tiles[0]->counter, 59);
  // The tiles are drawn over the additive scan line: half black over red plus blue.
  const auto pixels = Frames(49);
  EXPECT_EQ(monitor->scanLine->y, 20);
  const Rgba line = TargetAt(pixels, 100, 30), plain = TargetAt(pixels, 100, 100);
  EXPECT_TRUE(Near(plain.r, 127) && plain.b == 0) << plain.r;
  EXPECT_TRUE(Near(line.b, 64)) << line.b;
  Frames(586);
  EXPECT_EQ(monitor->scanLine->y, 606);
  Frames(1);
  EXPECT_EQ(monitor->scanLine->y, -30);
}

TEST_F(StageEffectTest, SpeedLinesShowEachPictureForFourFramesInTurn) {
  WritePicture("Effect/集中線/speed01.png", 512, 288, 0xFF0000FFu);
  WritePicture("Effect/集中線/speed02.png", 512, 288, 0xFF00FF00u);
  WritePicture("Effect/集中線/speed03.png", 512, 288, 0xFFFFFFFFu);
  Add("集中線");
  // The blue, green and white of the three pictures at alpha 192, in a cycle of 12.
  for (int update = 1; update <= 13; ++update) {
    const Rgba pixel = TargetAt(Frames(1), 10, 10);
    const int shown = (update - 1) % 12 / 4;
    SCOPED_TRACE(update);
    EXPECT_TRUE(Near(pixel.b, shown == 1 ? 0 : 192)) << pixel.b;
    EXPECT_TRUE(Near(pixel.g, shown == 0 ? 0 : 192)) << pixel.g;
  }
}

TEST_F(StageEffectTest, DashLinesStartAtHandComputedPlacesAndWrapPastTheRightEdge) {
  WritePicture("Effect/疾走/line32.png", 256, 32, 0xFF00FF00u);
  Random::Seed(3);
  auto* run = static_cast<Effects::RunEffect*>(Add("疾走"));
  Random::Seed(3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(run->lines[i]->x, R(1024));
    EXPECT_EQ(run->lines[i]->y, 32 + R(512));
  }
  Effects::RunEffect::Line& line = *run->lines[0];
  const int x = line.x, y = line.y;
  Frames(1);
  EXPECT_EQ(line.state, Effects::RunEffect::Moving);
  EXPECT_EQ(line.board->x, x);
  line.x = 300;
  const auto pixels = Frames(1);
  EXPECT_EQ(line.x, 345);
  EXPECT_EQ(line.board->x, 345 - 128);
  EXPECT_EQ(line.board->y, y - 16);
  const Rgba dash = TargetAt(pixels, 345, y);
  // Other lines may cross it: at least one line's worth of green.
  EXPECT_TRUE(dash.g >= 197 && dash.r <= 58) << dash.g;
  line.x = 1000;
  Frames(1);
  EXPECT_EQ(line.board->x, 1045 - 128);
  EXPECT_EQ(line.x, -256);
  Frames(1);
  EXPECT_EQ(line.board->x, -339);
}

// Saved effects.

namespace {

class StageScreen : public IO::IPlayScreen {
public:
  explicit StageScreen(Objects::ObjectManager& stage) : stage(stage) {}
  void VisitStage(const std::function<void(Objects::Object&, int)>& visit) override {
    for (int layer = 0; layer < Objects::LayerCount; ++layer) {
      std::list<Objects::Object*> held;
      stage.CollectLayer(layer, held);
      for (Objects::Object* object : held) visit(*object, layer);
    }
  }
  void ClearStage() override {}
  Objects::ObjectManager* GetObjectManager() override { return &stage; }
  IO::IPendingCommands* GetPendingCommands() override { return nullptr; }
  std::string GetCurrentTextBoxName() const override { return ""; }
  void ResetConductor() override {}
  void ResumeAfterLoad() override {}
  std::string ResumeRefusal(SQLite::Connection&, int) override { return std::string(); }

private:
  Objects::ObjectManager& stage;
};

}  // namespace

TEST_F(StageEffectTest, EndlessEffectsOnTheSaveListComeBackRestartedAfterALoad) {
  SQLite::Connection save;
  ASSERT_TRUE(save.Open(":memory:"));
  ASSERT_TRUE(save.Execute(
      "CREATE TABLE effectdata (playdata_id INTEGER, position TEXT, classname TEXT, argument TEXT)"));
  const IO::StageKind kind = Utility::FactoryRegistry<IO::StageKind>::Find("effectdata");
  ASSERT_TRUE(kind.save && kind.loadAll);
  const std::vector<std::pair<std::string, std::string>> saved = {
      {"黒い霧", ""}, {"雨", "斜め"}, {"桜", ""}, {"テレビ画面", "フェイスなし"}, {"疾走", ""}};
  effects->saveList.clear();
  for (const auto& [name, argument] : saved) {
    effects->saveList.push_back(name);
    Add(name, argument);
  }
  Add("カメラフラッシュ");
  Frames(5);
  StageScreen screen(*stage);
  screen.VisitStage([&](Objects::Object& object, int layer) {
    if (kind.matches(object, layer)) {
      EXPECT_TRUE(kind.save(object, save, 1, layer));
    }
  });
  effects->RemoveAllEffects();
  kind.loadAll(save, 1, screen);

  std::vector<std::pair<std::string, std::string>> loaded;
  screen.VisitStage([&](Objects::Object& object, int) {
    if (auto* effect = dynamic_cast<Effects::Effect*>(&object)) loaded.emplace_back(effect->name, effect->argument);
  });
  std::sort(loaded.begin(), loaded.end());
  auto expected = saved;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(loaded, expected);
  auto* monitor = static_cast<Effects::TVEffect*>(stage->FindInLayer(Objects::EffectUpper, "テレビ画面"));
  ASSERT_NE(monitor, nullptr);
  EXPECT_EQ(monitor->scanLine, nullptr);
  auto* rain = static_cast<Effects::RainEffect*>(stage->FindInLayer(Objects::EffectUpper, "雨"));
  ASSERT_NE(rain, nullptr);
  EXPECT_EQ(rain->kind, 2);
  for (const auto& drop : rain->drops) EXPECT_LE(drop->y, -64);
  Frames(5);
}
