#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/EffectManager.h"
#include "effects/Random.h"
#include "effects/stage/BackgroundEffects.h"
#include "effects/stage/BgLampStarEffects.h"
#include "effects/stage/FlashEffects.h"
#include "effects/stage/ShakeEffects.h"
#include "harness/StageEffectTest.h"
#include "graphics/TextureBoard.h"
#include "objects/BoardObject.h"
#include "objects/Character.h"
#include "objects/ObjectManager.h"
#include "platform/system/Clock.h"
#include "support/FlatPictures.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;

// On a black background, with a stepped clock.
class StageEffectsTest : public StageEffectTest {
protected:
  void SetUp() override {
    StageEffectTest::SetUp();
    Paint(kBlack);
    Effects::Random::Seed(31);
  }

  Platform::FakeClock clock{1000};
};

const int kShakeOffsets[30] = {-10, 9, -9, 9, -8, 8, -8, 7, -7, 7, -6, 6, -6, 5, -5,
                               5,   -4, 4, -4, 3, -3, 3, -2, 2, -2, 1, -1, 1, 0,  0};

TEST_F(StageEffectsTest, AShakeMovesItsTargetByTheTableEachFrameAndPutsItBack) {
  struct Case {
    const char* name;
    const char* position;
    bool character;
    int steps;
    bool vertical;
  };
  const Case cases[] = {
      {"キャラ振動", "立ち絵左", false, 30, false},
      {"キャラ振動", "girl", true, 30, false},
      {"キャラ一回振動", "立ち絵左", false, 3, false},
      {"キャラ一回振動", "girl", true, 3, false},
      {"キャラ1回振動縦", "立ち絵左", false, 3, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.name) + " on " + test.position);
    Objects::Object* target = test.character ? static_cast<Objects::Object*>(AddCharacter(Objects::Character01, "girl", 300, 80))
                                             : AddBoard(Objects::CharacterLeft, 300, 80, 40, 40, kGreen);
    ASSERT_NE(AddAt(test.name, test.position), nullptr);
    for (int k = 0; k < test.steps; ++k) {
      const std::vector<std::uint8_t> shown = Frames();
      const int dx = test.vertical ? 0 : kShakeOffsets[k], dy = test.vertical ? kShakeOffsets[k] : 0;
      const bool last = k == test.steps - 1;
      EXPECT_EQ(target->x, last ? 300.0f : 300.0f + dx) << k;
      EXPECT_EQ(target->y, last ? 80.0f : 80.0f + dy) << k;
      if (k == 0 && !test.character) {
        EXPECT_EQ(TargetAt(shown, 339 + dx, 119 + dy).g, 255);
        EXPECT_EQ(TargetAt(shown, 340 + dx, 120 + dy).g, 0);
      }
    }
    EXPECT_EQ(stage->layers[Objects::BackgroundLower].size(), 1u) << "the shake is removed";
    stage->RemoveFromLayer(target, target->layer).reset();
  }
}

TEST_F(StageEffectsTest, AShakePassesALeavingCharacterAndLetsGoOfATargetThatLeavesTheStage) {
  Objects::Character* leaving = AddCharacter(Objects::CharacterLeft, "leaving", 10, 10);
  leaving->state = Objects::CharacterState::FadingOut;
  Objects::BoardObject* board = AddBoard(Objects::CharacterLeft, 300, 80, 40, 40, kGreen);
  AddAt("キャラ振動", "立ち絵左");
  Frames();
  EXPECT_EQ(leaving->x, 10.0f);
  EXPECT_EQ(board->x, 290.0f);

  stage->RemoveFromLayer(board, Objects::CharacterLeft).reset();
  Frames();
  EXPECT_EQ(stage->layers[Objects::BackgroundLower].size(), 1u);

  // Released early, as a jump does: the target goes back at once.
  board = AddBoard(Objects::CharacterLeft, 300, 80, 40, 40, kGreen);
  AddAt("キャラ一回振動", "立ち絵左");
  Frames();
  EXPECT_EQ(board->x, 290.0f);
  effects->RemoveAllEffects();
  EXPECT_EQ(board->x, 300.0f);

  // Nothing to shake: removed at the end of its first frame.
  AddAt("キャラ振動", "立ち絵中");
  AddAt("キャラ1回振動縦", "no such name");
  Step();
  EXPECT_EQ(stage->layers[Objects::BackgroundLower].size(), 1u);
}

TEST_F(StageEffectsTest, TheScreenShakeMovesTheFirstObjectOfEachStageLayerInStep) {
  Objects::Object* background = stage->layers[Objects::BackgroundLower].front().get();
  Objects::BoardObject* standing = AddBoard(Objects::CharacterRight, 500, 100, 40, 40, kGreen);
  Objects::BoardObject* second = AddBoard(Objects::CharacterRight, 600, 100, 40, 40, kGreen);
  Objects::BoardObject* lowerEffect = AddBoard(Objects::EffectLower, 50, 50, 10, 10, kGreen);
  Effects::Effect* shake = Add("画面振動");
  ASSERT_NE(shake, nullptr);
  EXPECT_EQ(static_cast<Effects::AllShakeEffect*>(shake)->children.size(), 2u);
  for (int k = 0; k < 29; ++k) {
    Step();
    EXPECT_EQ(background->x, static_cast<float>(kShakeOffsets[k])) << k;
    EXPECT_EQ(standing->x, 500.0f + kShakeOffsets[k]) << k;
  }
  EXPECT_EQ(second->x, 600.0f);
  EXPECT_EQ(lowerEffect->x, 50.0f);
  EXPECT_NE(stage->FindInLayer(Objects::BackgroundLower, "画面振動"), nullptr);
  Step();
  EXPECT_EQ(standing->x, 500.0f);
  EXPECT_EQ(background->x, 0.0f);
  EXPECT_EQ(stage->FindInLayer(Objects::BackgroundLower, "画面振動"), nullptr);

  stage->Clear();
  Add("画面振動");
  Step();
  EXPECT_TRUE(stage->layers[Objects::BackgroundLower].empty());
}

TEST_F(StageEffectsTest, AFlashRisesAndFallsByEightyAndTheWhiteOneStaysBehindTheCharacters) {
  struct Case {
    const char* name;
    const char* argument;
    int red, green, blue;
  };
  const Case cases[] = {
      {"画面色フラッシュ", "赤", 1, 0, 0},
      {"画面色フラッシュ", "水", 0, 1, 1},
      {"画面色フラッシュ", "藍", 1, 1, 1},
      {"画面色フラッシュ", "", 1, 1, 1},
      {"画面フラッシュ白", "赤", 1, 1, 1},
  };
  const int levels[8] = {80, 160, 240, 255, 175, 95, 15, 0};
  AddBoard(Objects::CharacterCenter, 0, 0, 20, 20, kGreen);
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.name) + " " + test.argument);
    const bool behind = std::string(test.name) == "画面フラッシュ白";
    AddAt(test.name, "", test.argument);
    for (int level : levels) {
      const std::vector<std::uint8_t> shown = Frames();
      const Rgba open = TargetAt(shown, 500, 300), covered = TargetAt(shown, 10, 10);
      EXPECT_NEAR(open.r, level * test.red, 1);
      EXPECT_NEAR(open.g, level * test.green, 1);
      EXPECT_NEAR(open.b, level * test.blue, 1);
      EXPECT_NEAR(covered.g, behind ? 255 : std::max(255 * test.green, 255 - level), 1) << level;
    }
    EXPECT_EQ(stage->layers[behind ? Objects::EffectLower : Objects::Mostfront].size(), 0u);
  }
}

TEST_F(StageEffectsTest, TheRedBlinkPulsesForSeventyFourFramesAndRunsOnWithoutItsPicture) {
  Add("赤く点滅");
  for (int frame = 0; frame < 80; ++frame) Step();
  EXPECT_TRUE(Holds(Objects::EffectFace, "赤く点滅"));
  EXPECT_NE(Log().find("effect_red.png"), std::string::npos);
  effects->RemoveAllEffects();

  TestSupport::WriteFlatPicture("Effect/赤く点滅/effect_red.png", 512, 288, 0xFFFF0000u);
  Add("赤く点滅");
  std::vector<int> reds;
  for (int frame = 1; frame <= 76; ++frame) {
    const std::vector<std::uint8_t> shown = Frames();
    if (frame == 1 || frame == 32 || frame == 64 || frame == 74 || frame == 75)
      reds.push_back(TargetAt(shown, kWidth - 20, kHeight - 20).r);
    EXPECT_EQ(TargetAt(shown, 20, 20).r, TargetAt(shown, kWidth - 20, kHeight - 20).r);
  }
  EXPECT_EQ(reds, (std::vector<int>{4, 128, 0, 0, 4}));
}

int BoardAlpha(const Drawing::TextureBoard* board) { return board->vertex->alpha; }

TEST_F(StageEffectsTest, LampsGlowAtTheirPointsAndFlickerByTheirProfile) {
  TestSupport::WriteFlatPicture("Effect/背景ランプ/fire01.png", 16, 16, 0xFFFFFFFFu);
  TestSupport::WriteFlatPicture("Effect/背景ランプ/fire02.png", 16, 16, 0xFFFFFFFFu);
  auto* camp = static_cast<Effects::BgLampEffect*>(AddAt("背景ランプ", "", "汎用・野営.png"));
  auto* dining = static_cast<Effects::BgLampEffect*>(AddAt("背景ランプ", "", "塔・ダイニング.png"));
  ASSERT_EQ(camp->lamps.size(), 1u);
  ASSERT_EQ(dining->lamps.size(), 4u);
  EXPECT_EQ(dining->lamps[3].board->x, 500);
  std::vector<std::uint8_t> shown;
  for (int frame = 1; frame <= 180; ++frame) {
    shown = Frames();
    EXPECT_EQ(BoardAlpha(camp->lamps[0].board), 255);
    if (frame == 103) {
      EXPECT_EQ(BoardAlpha(dining->lamps[0].board), 49);
      EXPECT_NEAR(TargetAt(shown, 238, 8).r, 235 * 49 / 255, 2);
    }
    if (frame == 179) {
      EXPECT_EQ(BoardAlpha(dining->lamps[0].board), 201);
    }
  }
  EXPECT_EQ(BoardAlpha(dining->lamps[0].board), 199);
  const Rgba glow = TargetAt(shown, 320, 300);
  EXPECT_NEAR(glow.r, 235, 1);
  EXPECT_NEAR(glow.g, 77, 1);
  EXPECT_EQ(glow.b, 0);

  // Rows are found only by their exact name; the table holds 23 rows of 71 lamps.
  for (const char* name : {"", "汎用・野営", "汎用・野営.PNG", "王城・ホール夜.png "})
    EXPECT_TRUE(Effects::BgLampEffect::FindLampSet(name).image.empty()) << name;
  EXPECT_EQ(Effects::BgLampEffect::FindLampSet("王城・ホール夜.png").fire02Count, 6);
  int lamps = 0;
  for (const Effects::BgLampSet& row : Effects::kBgLampTable) lamps += row.fire01Count + row.fire02Count;
  EXPECT_EQ(lamps, 71);
}

TEST_F(StageEffectsTest, StarsStandWhereTheirRowSaysDrawnInOrderAndTwinkleAfterTheirDelay) {
  TestSupport::WriteFlatPicture("Effect/背景星/star01.png", 20, 20, 0xFFFFFFFFu);
  struct Draws {
    int x, y, scale, alpha, delay;
  };
  const auto expected = [](const Effects::BgPointSet& row) {
    Effects::Random::Seed(5);
    std::vector<Draws> stars;
    for (int i = 0; i < row.count; ++i) {
      Draws star{row.points[static_cast<std::size_t>(i % 20)].x, row.points[static_cast<std::size_t>(i % 20)].y, 0, 0, 0};
      if (row.random == 1) {
        star.y = row.points[0].y + Effects::Random::Next() % (row.points[1].y - row.points[0].y);
        star.x = row.points[0].x + Effects::Random::Next() % (row.points[1].x - row.points[0].x);
      }
      star.scale = Effects::Random::Next() % 3;
      star.alpha = 255 - Effects::Random::Next() % 50;
      star.delay = 60 + Effects::Random::Next() % 30;
      stars.push_back(star);
    }
    return stars;
  };
  for (const char* key : {"汎用・最後の崖夜.png", "汎用・空夜.png", "汎用・峠夜.png"}) {
    SCOPED_TRACE(key);
    const Effects::BgPointSet row = Effects::BgStarEffect::FindPointSet(key);
    const std::vector<Draws> stars = expected(row);
    Effects::Random::Seed(5);
    auto* effect = static_cast<Effects::BgStarEffect*>(AddAt("背景星", "", key));
    ASSERT_EQ(effect->stars.size(), stars.size());
    for (std::size_t i = 0; i < stars.size(); ++i) {
      const Drawing::TextureBoard& board = *effect->stars[i].board;
      EXPECT_EQ(board.x, stars[i].x) << i;
      EXPECT_EQ(board.y, stars[i].y) << i;
      EXPECT_FLOAT_EQ(board.scale, stars[i].scale / 10.0f + 0.2f) << i;
      EXPECT_EQ(BoardAlpha(&board), stars[i].alpha) << i;
      EXPECT_EQ(effect->stars[i].delay, stars[i].delay) << i;
      EXPECT_EQ(board.blendMode, Drawing::Additive);
    }
    const std::vector<std::uint8_t> shown = Frames();
    if (row.random != 1) {
      EXPECT_NEAR(TargetAt(shown, stars[0].x + 10, stars[0].y + 10).r, stars[0].alpha, 2);
    }
    for (int frame = 1; frame < stars[0].delay; ++frame) Step();
    EXPECT_EQ(BoardAlpha(effect->stars[0].board), stars[0].alpha);
    for (int frame = 0; frame < 100; ++frame) {
      Step();
      EXPECT_GE(BoardAlpha(effect->stars[0].board), 150);
      EXPECT_LE(BoardAlpha(effect->stars[0].board), 250);
    }
    effects->RemoveAllEffects();
  }
}

TEST(BgPointSetTest, FixedPointsAreBoundToTheTableAndAnEmptyRectanglePlacesNothing) {
  Effects::BgPointSet row;
  row.image = "test.png";
  const struct {
    int random, count, x1, y1, placeable;
  } cases[] = {
      {0, 25, 0, 0, 20}, {0, -3, 0, 0, 0}, {2, 7, 0, 0, 7}, {1, 50, 100, 100, 50},
      {1, 50, 0, 100, 0}, {1, 50, 100, 0, 0}, {1, 50, -5, 10, 0},
  };
  for (const auto& test : cases) {
    row.random = test.random;
    row.count = test.count;
    row.points[1] = {test.x1, test.y1, 0.0f};
    EXPECT_EQ(row.PlaceableCount("背景星"), test.placeable) << test.random << " " << test.count << " " << test.x1;
  }
  row.random = 0;
  row.points[19] = {7, 9, 0.0f};
  int x = 0, y = 0;
  row.Place(19, x, y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
}

TEST_F(StageEffectsTest, TearDropsComeOneAfterAnotherAndEndAfterFourHundredSixtyFrames) {
  for (bool pictures : {false, true}) {
    SCOPED_TRACE(pictures ? "with pictures" : "without pictures");
    if (pictures) {
      TestSupport::WriteFlatPicture("Effect/背景涙/涙01.png", 230, 222, 0xFFFF0000u);
      TestSupport::WriteFlatPicture("Effect/背景涙/涙02.png", 370, 404, 0xFF00FF00u);
      TestSupport::WriteFlatPicture("Effect/背景涙/涙03.png", 363, 319, 0xFF0000FFu);
    }
    ClearLog();
    Add("背景涙");
    std::vector<std::uint8_t> shown;
    for (int frame = 1; frame <= 459; ++frame) {
      if (pictures && (frame == 12 || frame == 13 || frame == 73)) {
        shown = Frames();
        EXPECT_NEAR(TargetAt(shown, 210, 135).g, frame == 12 ? 240 : 255, 1) << frame;
        EXPECT_EQ(TargetAt(shown, 770, 30).r, frame == 73 ? 255 : 0) << frame;
      } else {
        Step();
      }
    }
    EXPECT_TRUE(Holds(Objects::EffectUpper, "背景涙"));
    Step();
    EXPECT_FALSE(Holds(Objects::EffectUpper, "背景涙"));
    EXPECT_EQ(Log().find("涙01.png") != std::string::npos, !pictures);
  }
}

TEST_F(StageEffectsTest, EveryNameMakesItsEffectOnItsLayerAndReleasesTwice) {
  AddBoard(Objects::CharacterLeft, 300, 80, 40, 40, kGreen);
  const struct {
    const char* name;
    const char* position;
    const char* argument;
    int layer;
  } cases[] = {
      {"キャラ振動", "立ち絵左", "", Objects::BackgroundLower},
      {"キャラ一回振動", "立ち絵左", "", Objects::BackgroundLower},
      {"キャラ1回振動縦", "立ち絵左", "", Objects::BackgroundLower},
      {"画面振動", "", "", Objects::BackgroundLower},
      {"画面色フラッシュ", "", "赤", Objects::Mostfront},
      {"画面フラッシュ白", "", "", Objects::EffectLower},
      {"赤く点滅", "", "", Objects::EffectFace},
      {"背景ランプ", "", "王城・ホール夜.png", Objects::EffectLower},
      {"背景星", "", "汎用・空夜.png", Objects::EffectLower},
      {"背景フェード", "背景上", "in", Objects::BackgroundLower},
      {"背景涙", "", "", Objects::EffectUpper},
      {"キラキラ", "", "", Objects::EffectUpper},
      {"キラキラ降る", "", "ffffff", Objects::EffectUpper},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    Effects::Effect* effect = AddAt(test.name, test.position, test.argument);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(stage->FindInLayer(test.layer, test.name), effect);
    effect->Release();
    effects->RemoveEffect(effect);
    EXPECT_EQ(stage->FindInLayer(test.layer, test.name), nullptr);
  }
}

}  // namespace
