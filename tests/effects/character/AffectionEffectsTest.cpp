#include "effects/character/AffectionEffects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "audio/SoundManager.h"
#include "effects/Random.h"
#include "effects/particles/KiraEffects.h"
#include "effects/particles/SpriteEffectFixture.h"
#include "graphics/TextureBoard.h"

namespace {

using Effects::LoveUpEffect;
using Effects::RouteLoveUpEffect;

class AffectionEffectsTest : public SpriteEffectFixture {
protected:
  void SetUp() override {
    SpriteEffectFixture::SetUp();
    WriteContent();
  }
  // Played once on the sound-effect channel.
  static bool Playing(const std::string& sound) {
    const auto playing = Audio::SoundManager::GetInstance()->GetSoundStatus(sound);
    return playing && playing->channel == Audio::Se && playing->state == Audio::Sound::Playing;
  }
  // A channel of `colour` at `alpha` over a channel of `under`.
  static int Over(std::uint32_t colour, int shift, int alpha, int under) {
    return (static_cast<int>((colour >> shift) & 0xFF) * alpha + under * (255 - alpha)) / 255;
  }
  static bool Near(int a, int b) { return std::abs(a - b) <= 3; }
};

// The sparkle table lists the protagonist first, the love-up table does not: the k-th
// character of the cast takes "LoveCH0k" and "koukan_up_ch0k.png" alike.
TEST(CastTablesTest, EachCharacterOfTheCastHasTheSameNumberInTheSparkleAndLoveUpTables) {
  for (int k = 1; k <= 9; ++k) {
    const std::string character = Effects::kCast[k - 1];
    SCOPED_TRACE(k);
    EXPECT_EQ(Effects::KiraEffect::kAnimationTable[k].name, character);
    EXPECT_EQ(LoveUpEffect::kImageTable[k - 1].name, character);
    EXPECT_EQ(Effects::KiraEffect::GetAnimationName(character), "LoveCH0" + std::to_string(k));
    EXPECT_EQ(LoveUpEffect::GetImageName(character), "koukan_up_ch0" + std::to_string(k) + ".png");
  }
}

TEST_F(AffectionEffectsTest, TheLoveUpPicturesStartTwelveFramesApartNeverPassTwoHundredAndEndTheEffect) {
  struct Case {
    const char* argument;
    std::uint32_t colour;
  };
  for (const Case& test : {Case{"", kLoveUpFirst}, Case{"ユイ", kLoveUpSecond}, Case{"名無し", kLoveUpFirst}}) {
    SCOPED_TRACE(test.argument);
    Audio::SoundManager::GetInstance()->UnloadAll();
    auto* effect = static_cast<LoveUpEffect*>(Add("好感度上昇", "立ち絵中", test.argument));
    ASSERT_EQ(effect->sprites.size(), 6u);
    ASSERT_EQ(effect->particles.size(), 40u);
    EXPECT_TRUE(Playing(LoveUpEffect::kSound));
    for (const auto& picture : effect->sprites) {
      EXPECT_GE(picture->x, kCentreLayerX - 100);
      EXPECT_LT(picture->x, kCentreLayerX + 100);
    }
    Frames(30);
    const auto& first = *effect->sprites[0];
    const auto& second = *effect->sprites[1];
    EXPECT_EQ(first.alpha, 200.0f);
    EXPECT_EQ(second.alpha, 170.0f);  // started in frame 13, fading in from frame 14
    EXPECT_EQ(effect->sprites[5]->board->vertex->alpha, 0);
    const auto screen = Screen();
    const Rgba shown = TargetAt(screen, first.x, first.y);
    EXPECT_TRUE(Near(shown.r, Over(test.colour, 16, 200, 0)) && Near(shown.b, Over(test.colour, 0, 200, 0)))
        << shown.r << " " << shown.b;

    int frames = 30, brightest = 0;
    while (OnStage(effect) && frames < 300) {
      for (const auto& picture : effect->sprites) brightest = std::max<int>(brightest, picture->board->vertex->alpha);
      Frame();
      ++frames;
    }
    EXPECT_EQ(brightest, 200);
    // The sixth waits 60 frames, grows about 40 and fades 20.
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 126);
  }
}

TEST_F(AffectionEffectsTest, TheRouteDarkensShowsInnerThenBaseAndFadesThePicturesOnlyAfterTheBackdrop) {
  struct Case {
    const char* word;
    std::uint32_t inner;
    const char* sound;
  };
  Paint(0xFFFFFFFFu);
  for (const Case& test : {Case{"狼", kWolfInner, "SE_wolf_3"}, Case{"猫", kCatInner, "SE_cat_3"},
                           Case{"兎", kCatInner, "SE_cat_3"}}) {
    SCOPED_TRACE(test.word);
    Audio::SoundManager::GetInstance()->UnloadAll();
    auto* effect = static_cast<RouteLoveUpEffect*>(Add("ルート好感度", "", test.word));
    EXPECT_TRUE(Playing(test.sound));
    Frames(13);
    EXPECT_EQ(effect->phase, RouteLoveUpEffect::Showing);
    EXPECT_TRUE(Near(TargetAt(Screen(), 10, 10).g, 135));
    Frames(31);  // the inner picture's wait and fade-in
    auto screen = Screen();
    const Rgba centre = TargetAt(screen, 512, 288);
    EXPECT_TRUE(Near(centre.r, Over(test.inner, 16, 200, 135)) && Near(centre.g, Over(test.inner, 8, 200, 135)))
        << centre.r << " " << centre.g;
    EXPECT_EQ(effect->base->alpha, 0.0f);
    Frames(60);  // the inner picture's hold, the base picture's fade-in and hold
    EXPECT_EQ(effect->phase, RouteLoveUpEffect::Lightening);
    Frames(16);
    EXPECT_TRUE(Near(TargetAt(Screen(), 10, 10).g, 255 - 120 + 5 * 17));
    EXPECT_EQ(effect->inner->board->vertex->alpha, 200);
    EXPECT_EQ(effect->base->board->vertex->alpha, 200);
    EXPECT_EQ(FramesUntilGone(effect), 148 - 120);
  }
}

}  // namespace
