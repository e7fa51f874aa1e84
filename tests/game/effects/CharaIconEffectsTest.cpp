/*
 * Tests the character-rise sparkle effect and the up and down icon effects on the sprite fixture.
 * The table test calls the static icon-name and height lookups directly. The fixture tests add an
 * effect by its registered name, step whole updates, and read particle fields, board alpha and
 * screen pixels. SetUp writes three icon pictures, each filled with its own solid colour, so a
 * pixel read shows which file was drawn. It also writes the two sounds, which Playing checks are
 * loaded on the Se channel and playing. Icons that are not written cannot be loaded, and the last
 * test relies on that.
 */
#include "game/effects/CharaIconEffects.h"

#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "effects/NamePair.h"
#include "effects/particles/SpriteEffectFixture.h"
#include "graphics/TextureBoard.h"

namespace {

using Effects::CharaDownIconEffect;
using Effects::CharaIconEffect;
using Effects::CharaUpEffect;
using Effects::CharaUpIconEffect;

// Only the first and third up icons and the first down icon exist in this folder; every other cast
// member's icon file is absent.
constexpr const char* kIconFolder = "キャラ上昇";
// Each colour is opaque and in the 0xAARRGGBB form that ColourAt returns, so a pixel equal to one
// of these names the picture that drew it.
constexpr std::uint32_t kFirstUp = 0xFFFF0000u;
constexpr std::uint32_t kThirdUp = 0xFF00FF00u;
constexpr std::uint32_t kFirstDown = 0xFF0000FFu;

class CharaIconEffectsTest : public SpriteEffectFixture {
protected:
  void SetUp() override {
    SpriteEffectFixture::SetUp();
    WriteContent();
    // All three pictures are 196 x 80.
    WritePicture(kIconFolder, "CharaUpIcon_01.png", 196, 80, kFirstUp);
    WritePicture(kIconFolder, "CharaUpIcon_03.png", 196, 80, kThirdUp);
    WritePicture(kIconFolder, "CharaDownIcon_01.png", 196, 80, kFirstDown);
    for (const char* sound : {"S_se_007b", "S_se_004"}) WriteSound(sound);
  }
  static bool Playing(const std::string& sound) {
    const Audio::Sound* playing = Audio::SoundManager::GetInstance()->GetSound(sound);
    return playing && playing->channel == Audio::Se && playing->state == Audio::Sound::Playing;
  }
  // Alpha is forced to 0xFF and the screen's own alpha is dropped, so a pixel compares directly
  // with the k colour constants.
  std::uint32_t ColourAt(int x, int y) {
    const Rgba pixel = TargetAt(Screen(), x, y);
    return 0xFF000000u | (static_cast<std::uint32_t>(pixel.r) << 16) | (static_cast<std::uint32_t>(pixel.g) << 8) |
           pixel.b;
  }
};

TEST(CharaIconTablesTest, IconsAndHeightsAreLookedUpByExactNameWithTheFirstIconForAnythingElse) {
  // Cast entry k-1 maps to icon number k, from 1 to 9. A down lookup with 0 picks the down
  // picture, and with 1 the up picture.
  for (int k = 1; k <= 9; ++k) {
    const std::string character = Effects::kCast[k - 1];
    EXPECT_EQ(CharaUpIconEffect::GetIconName(character), "CharaUpIcon_0" + std::to_string(k) + ".png");
    EXPECT_EQ(CharaDownIconEffect::GetIconName(character, 0), "CharaDownIcon_0" + std::to_string(k) + ".png");
    EXPECT_EQ(CharaDownIconEffect::GetIconName(character, 1), "CharaUpIcon_0" + std::to_string(k) + ".png");
  }
  // An empty or unknown name, or a down lookup with any number other than 0 or 1, falls back to
  // CharaUpIcon_01.png.
  EXPECT_EQ(CharaUpIconEffect::GetIconName(""), "CharaUpIcon_01.png");
  EXPECT_EQ(CharaUpIconEffect::GetIconName("名無し"), "CharaUpIcon_01.png");
  EXPECT_EQ(CharaDownIconEffect::GetIconName("名無し", 0), "CharaUpIcon_01.png");
  EXPECT_EQ(CharaDownIconEffect::GetIconName(Effects::kCast[1], 2), "CharaUpIcon_01.png");
  EXPECT_EQ(CharaDownIconEffect::GetIconName("", 1), "CharaUpIcon_01.png");
  struct Height {
    const char* word;
    float y;
  };
  // Only the exact words match. Anything else, including the empty word and a longer word that
  // contains one of them, gives 64.
  for (const Height& row : {Height{"上", 180.0f}, Height{"中", 244.0f}, Height{"下", 308.0f}, Height{"", 64.0f},
                            Height{"真ん中", 64.0f}})
    EXPECT_EQ(CharaIconEffect::GetHeight(row.word), row.y) << row.word;
}

TEST_F(CharaIconEffectsTest, CharaUpWithoutPositionShowsNothingPlaysNothingAndEndsAtOnce) {
  // An empty position gives no particles and no sound, and a count of 1 means the effect is
  // removed in its first update.
  auto* effect = static_cast<CharaUpEffect*>(Add("キャラ上昇", "", ""));
  EXPECT_TRUE(effect->particles.empty());
  EXPECT_FALSE(Playing(CharaUpEffect::kSound));
  EXPECT_EQ(FramesUntilGone(effect), 1);
}

// Twenty particles around the character's x, left of it drifting left, pulled down by 0.2
// a frame; all die in the 61st update.
TEST_F(CharaIconEffectsTest, CharaUpThrowsTwentySparklesAroundTheCharacterThatAllDieInTheSixtyFirstFrame) {
  auto* effect = static_cast<CharaUpEffect*>(Add("キャラ上昇", "立ち絵左", ""));
  EXPECT_TRUE(Playing(CharaUpEffect::kSound));
  ASSERT_EQ(effect->particles.size(), 20u);
  for (const auto& particle : effect->particles) {
    // Spawn area: x within 100 either side of the left layer, and y from 166 to 265.
    EXPECT_GE(particle->x, kLeftLayerX - 100);
    EXPECT_LT(particle->x, kLeftLayerX + 100);
    EXPECT_GE(particle->y, 166);
    EXPECT_LT(particle->y, 266);
    EXPECT_TRUE(particle->speedY == -6.0f || particle->speedY == -7.0f);
    // Horizontal speed points away from the character: particles left of its x drift left, the
    // others right.
    if (particle->x < kLeftLayerX)
      EXPECT_LE(particle->speedX, 0.0f);
    else
      EXPECT_GE(particle->speedX, 0.0f);
    EXPECT_EQ(particle->board->scale, 0.8f);
  }
  const auto& first = *effect->particles[0];
  const int x = first.x, y = first.y;
  const float speedY = first.speedY;
  Frame();
  // x moves by speedX truncated to an int; y is added as a float and then truncated.
  EXPECT_EQ(first.x, x + static_cast<int>(first.speedX));
  // The move uses the old speedY, and the 0.2 pull is added only afterwards.
  EXPECT_EQ(first.y, static_cast<int>(static_cast<float>(y) + speedY));
  EXPECT_FLOAT_EQ(first.speedY, speedY + 0.2f);
  // The board is drawn 32 pixels left of the particle's x.
  EXPECT_EQ(first.board->x, first.x - 32);
  // After 60 updates in all, the first particle is dead and the effect goes in the next update.
  Frames(59);
  EXPECT_EQ(first.state, 0);
  EXPECT_EQ(FramesUntilGone(effect), 1);
}

TEST_F(CharaIconEffectsTest, TheUpIconSlidesInAtItsHeightHoldsFadesAndEndsTheEffect) {
  // The height word 下 looks up 308, and the icon uses the third cast member's picture.
  auto* effect = static_cast<CharaUpIconEffect*>(Add("キャラ上昇アイコン", "下", Effects::kCast[2]));
  EXPECT_TRUE(Playing(CharaUpIconEffect::kSound));
  ASSERT_NE(effect->icon, nullptr);
  // The icon starts at board x 1024 and slides left from there.
  EXPECT_EQ(effect->icon->board->x, 1024);
  ASSERT_EQ(effect->particles.size(), 10u);
  const auto& first = *effect->particles[0];
  Frame();
  // After one update the icon sits 40 above the table height: 308 - 40 = 268.
  EXPECT_EQ(effect->icon->board->y, 268);
  EXPECT_EQ(first.board->x, 958);
  EXPECT_EQ(first.board->y, 276);
  EXPECT_EQ(first.board->vertex->alpha, 255);
  // Particles appear in turn: the second one is still hidden after one update and shows after six.
  EXPECT_EQ(effect->particles[1]->board->vertex->alpha, 0);
  Frames(5);
  EXPECT_EQ(effect->particles[1]->board->vertex->alpha, 255);
  Frames(19);
  // After 25 updates the icon has stopped at x 924 and is holding.
  EXPECT_EQ(effect->icon->x, 924);
  EXPECT_EQ(effect->icon->state, CharaIconEffect::IconHolding);
  // The sampled point lies 98 left of the icon's x plus 100, and 75 down. Its colour proves that
  // the third cast member's icon was loaded and drawn.
  EXPECT_EQ(ColourAt(924 - 98 + 100, 268 + 75), kThirdUp);  // below the rising sparkles
  Frames(7);
  EXPECT_EQ(first.state, CharaIconEffect::ParticleDone);
  EXPECT_EQ(first.board->vertex->alpha, 0);
  // The hold lasts until update 86, where fading starts at full alpha. Update 87 takes alpha down
  // by 10, to 245.
  Frames(54);
  EXPECT_EQ(effect->icon->state, CharaIconEffect::IconFading);
  EXPECT_EQ(effect->icon->alpha, 255.0f);
  Frame();
  EXPECT_EQ(effect->icon->board->vertex->alpha, 245);
  // 112 - 87 = 25 more updates, so the effect is gone in update 112.
  EXPECT_EQ(FramesUntilGone(effect), 112 - 87);
}

// The up icon fades from update 37 to 62 over the down icon, which stays whole; the
// effect ends with the down icon in update 112.
TEST_F(CharaIconEffectsTest, TheDownIconIsUncoveredByTheFadingUpIconAndEndsTheEffect) {
  // An unknown name makes both icons fall back to CharaUpIcon_01. An empty position gives the
  // default height 64. icons[0] is the down icon and icons[1] the up icon.
  auto* effect = static_cast<CharaDownIconEffect*>(Add("キャラ下降アイコン", "", "名無し"));
  EXPECT_TRUE(Playing(CharaDownIconEffect::kSound));
  const auto& down = *effect->icons[0];
  const auto& up = *effect->icons[1];
  Frames(30);
  // After 30 updates, the point 98 left of x 1000 shows the first up icon's colour.
  EXPECT_EQ(ColourAt(1000 - 98, 145), kFirstUp);  // above the sinking sparkles
  Frames(6);
  EXPECT_EQ(up.state, CharaIconEffect::IconFading);
  EXPECT_EQ(up.alpha, 255.0f);
  Frame();
  // At update 37 the up icon has faded by 10, while the down icon under it stays fully opaque.
  EXPECT_EQ(up.board->vertex->alpha, 245);
  EXPECT_EQ(down.board->vertex->alpha, 255);
  Frames(25);
  EXPECT_EQ(up.state, CharaIconEffect::IconDone);
  EXPECT_EQ(down.board->vertex->alpha, 255);
  // The up icon is done, but the pixel still shows the same colour, because the down icon falls
  // back to the same picture.
  EXPECT_EQ(ColourAt(924 - 98 + 100, 145), kFirstUp) << "both icons are the first up icon";
  EXPECT_EQ(FramesUntilGone(effect), 112 - 62);
}

TEST_F(CharaIconEffectsTest, AnIconThatCannotBeLoadedKeepsTheTimeline) {
  // Neither of the second cast member's icons was written, so both boards are null.
  auto* effect = static_cast<CharaDownIconEffect*>(Add("キャラ下降アイコン", "中", Effects::kCast[1]));
  EXPECT_EQ(effect->icons[0]->board, nullptr);
  EXPECT_EQ(effect->icons[1]->board, nullptr);
  // The unloaded icons still follow the full 112-update timeline.
  EXPECT_EQ(FramesUntilGone(effect), 112);
}

}  // namespace
