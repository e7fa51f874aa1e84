/*
 * Drives the battle effects frame by frame, starting from the tables that tie each gauge partner
 * to its picture, sound and sparkle animation. The fixture writes single-colour pictures of fixed
 * sizes, two sparkle sheets and the sounds. Each test then adds an effect by name, side and
 * argument, steps frames, and checks part positions, states and alphas. Screen pixels are read
 * back through Colour, which packs them in the same layout as the fill constants, so a pixel shows
 * whose picture lies there. Each timeline is pinned down to the frame, and FramesUntilGone tells
 * how long each effect lasts after the last check.
 */
#include "game/effects/BattleEffects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/SoundManager.h"
#include "effects/particles/SpriteEffectFixture.h"
#include "game/objects/VSBar.h"
#include "graphics/TextureBoard.h"

namespace {

using Effects::BattleCharaUpEffect;
using Effects::BattleRoundEffect;
using Effects::BattleStartEffect;
using Effects::SlidePart;

// The fill colours in the same layout as Colour. Two pairs share a value, so each check picks its
// place so that only one picture can lie there.
constexpr const char* kFolder = "バトル";
constexpr std::uint32_t kBanner = 0xFFFF0080u;
constexpr std::uint32_t kRoundTwo = 0xFF00FF00u;
constexpr std::uint32_t kRoundZero = 0xFF0000FFu;
constexpr std::uint32_t kProtagonist = 0xFFFF0000u;
constexpr std::uint32_t kFirstPartner = 0xFF00FFFFu;
constexpr std::uint32_t kCard = 0xFFFFFFFFu;
constexpr std::uint32_t kProtagonistSparkle = 0xFF00FF00u;
constexpr std::uint32_t kSecondPartnerSparkle = 0xFF0000FFu;

class BattleEffectsTest : public SpriteEffectFixture {
protected:
  void SetUp() override {
    SpriteEffectFixture::SetUp();
    WritePicture(kFolder, "sp_vs_loveapearl.png", 512, 128, kBanner);
    WritePicture(kFolder, "sp_vs_round2.png", 512, 128, kRoundTwo);
    WritePicture(kFolder, "sp_vs_round0.png", 512, 128, kRoundZero);
    WritePicture(kFolder, "sp_vs_00.png", 1024, 576, kProtagonist);
    // Only the first partner's picture is written. A partner with any other number, such as the
    // third, finds no picture to load.
    WritePicture(kFolder, "sp_vs_01.png", 1024, 576, kFirstPartner);
    WritePicture(kFolder, "sp_vs_card.png", 380, 326, kCard);
    WritePicture(kFolder, "sp_vs_v.png", 170, 162, kCard);
    WritePicture(kFolder, "sp_vs_s.png", 155, 166, kCard);
    // Sparkle sheets exist only for the protagonist and the second partner, the two sides the
    // sparkle test uses.
    WriteSheet("LoveCH00", kProtagonistSparkle);
    WritePicture("キラキラ", "pink.png", 448, 128, 0xFFFFC0E0u);
    WriteSheet("LoveCH02", kSecondPartnerSparkle);
    for (const char* sound : {"S_se_009b", "S_se_01", "VS_se_01", "VS_se_02", "S_se_007b"}) WriteSound(sound);
  }
  static bool Playing(const std::string& sound) {
    // Counts only a sound that is loaded on the sound-effect channel and in its playing state.
    const Audio::Sound* playing = Audio::SoundManager::GetInstance()->GetSound(sound);
    return playing && playing->channel == Audio::Se && playing->state == Audio::Sound::Playing;
  }
  static std::uint32_t Colour(const Rgba& pixel) {
    // Alpha is forced to opaque, and red, green and blue go to bits 16, 8 and 0.
    return 0xFF000000u | (static_cast<std::uint32_t>(pixel.r) << 16) | (static_cast<std::uint32_t>(pixel.g) << 8) |
           pixel.b;
  }
};

TEST(BattleTablesTest, ThePartnersOfTheGaugeKeyTheBattlePicturesSoundsAndAnimationsInOneOrder) {
  // Entries 1 to 9 of the gauge's character table key every lookup with the same digit. For
  // example, entry 4 gives sp_vs_04.png, number 4, VS_se_04 and LoveCH04. Entry 0 is not checked.
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    const std::string partner = Objects::VSBar::kCharacterTable[k];
    EXPECT_EQ(BattleStartEffect::GetPartnerPicture(partner), "sp_vs_0" + std::to_string(k) + ".png");
    EXPECT_EQ(BattleStartEffect::GetPartnerNumber(partner), k);
    EXPECT_EQ(std::string(BattleStartEffect::kSoundTable[k]), "VS_se_0" + std::to_string(k));
    EXPECT_EQ(BattleCharaUpEffect::GetAnimationName(partner), "LoveCH0" + std::to_string(k));
  }
  // An empty, protagonist or unknown name falls back to picture 00 and number 0. Its animation
  // name is checked separately below.
  for (const std::string unknown : {"", "主人公", "名無し"}) {
    EXPECT_EQ(BattleStartEffect::GetPartnerPicture(unknown), "sp_vs_00.png");
    EXPECT_EQ(BattleStartEffect::GetPartnerNumber(unknown), 0);
  }
  EXPECT_EQ(BattleCharaUpEffect::GetAnimationName(""), "LoveCH00");
  EXPECT_EQ(BattleCharaUpEffect::GetAnimationName("名無し"), "LoveCH00");
  EXPECT_EQ(BattleCharaUpEffect::GetAnimationName("主人公"), "LoveCH00");
}

// The banner comes from the right and the round number from the left; both pass their
// targets in frame 10, drift on a pixel a frame, fade from frame 101 and are done in 127.
TEST_F(BattleEffectsTest, TheRoundBannerSlidesInHoldsAndFadesOnItsTimeline) {
  auto* round = static_cast<BattleRoundEffect*>(Add("バトルラウンド", "", "2"));
  EXPECT_EQ(round->GetLayer(), Objects::EffectUpper);
  EXPECT_TRUE(Playing(BattleRoundEffect::kSound));
  // The banner starts 90 pixels beyond 1024, at 1114, and the round number starts one width of 512
  // to the left of 90, at -422.
  EXPECT_EQ(round->banner->x, 1024 + 90);
  EXPECT_EQ(round->roundPart->x, 90 - 512);
  Frames(9);
  EXPECT_EQ(round->banner->state, SlidePart::Sliding);
  Frame();
  // By frame 10 the banner stands at 314 and the round number at 378, both now holding.
  EXPECT_EQ(round->banner->x, 314);
  EXPECT_EQ(round->roundPart->x, 378);
  EXPECT_EQ(round->banner->state, SlidePart::Holding);
  EXPECT_EQ(round->roundPart->state, SlidePart::Holding);
  Frame();
  // While holding they drift one pixel a frame in opposite directions, giving 313 and 379 in frame
  // 11.
  EXPECT_EQ(round->banner->x, 313);
  EXPECT_EQ(round->roundPart->x, 379);
  const auto screen = Screen();
  // Away from the sparkles in the middle.
  EXPECT_EQ(Colour(TargetAt(screen, 313 + 500, 170)), kBanner);
  EXPECT_EQ(Colour(TargetAt(screen, 379 + 20, 330)), kRoundTwo);
  // Frames 12 to 100 keep holding, and frame 101 starts the fade at full alpha.
  Frames(89);
  EXPECT_EQ(round->banner->state, SlidePart::Holding);
  Frame();
  EXPECT_EQ(round->banner->state, SlidePart::Fading);
  EXPECT_EQ(round->banner->alpha, 255.0f);
  Frame();
  // Frame 102 shows the first fade step, from 255 down to 245.
  EXPECT_EQ(round->banner->board->vertex->alpha, 245);
  // Frame 102 plus 25 more frames ends the effect in frame 127.
  EXPECT_EQ(FramesUntilGone(round), 127 - 102);
}

TEST_F(BattleEffectsTest, ARoundWithoutArgumentShowsNothingAndOneThatIsNoNumberShowsRoundZero) {
  // With no argument no parts are made, and the effect ends after a single frame.
  auto* empty = static_cast<BattleRoundEffect*>(Add("バトルラウンド", "", ""));
  EXPECT_EQ(empty->banner, nullptr);
  EXPECT_EQ(empty->roundPart, nullptr);
  EXPECT_EQ(FramesUntilGone(empty), 1);

  auto* wordy = static_cast<BattleRoundEffect*>(Add("バトルラウンド", "", "第二"));
  Frames(11);
  // 256 is half the round picture's width of 512, so the probe falls on its middle. The
  // non-numeric "第二" showed the round-zero picture.
  EXPECT_EQ(Colour(TargetAt(Screen(), wordy->roundPart->x + 256, 288)), kRoundZero);
}

// The sparkles pour from (480, 256), at most one a frame, whatever the game size.
TEST_F(BattleEffectsTest, TheRoundSparklesComeFromTheMiddleAtMostOneAFrame) {
  auto* round = static_cast<BattleRoundEffect*>(Add("バトルラウンド", "", "1"));
  EXPECT_EQ(round->glitter.originX, 480.0f);
  EXPECT_EQ(round->glitter.originY, 256.0f);
  std::size_t before = 0;
  int made = 0;
  for (int frame = 0; frame < 40; ++frame) {
    Frame();
    // Over 40 frames the sparkle count grows by at most one each frame, and it must grow at least
    // once.
    EXPECT_LE(round->glitter.sparkles.size(), before + 1);
    made += round->glitter.sparkles.size() > before ? 1 : 0;
    before = round->glitter.sparkles.size();
  }
  EXPECT_GT(made, 0);
}

// The frame after which a check must hold, a label for the failure message, and the check itself.
struct StartEvent {
  int frame;
  const char* what;
  std::function<bool(const BattleStartEffect&)> holds;
};

TEST_F(BattleEffectsTest, TheOpeningCardKeepsItsTimelineFrameByFrame) {
  auto* start = static_cast<BattleStartEffect*>(Add("バトル開始", "", ""));
  // With no argument the partner number is 1.
  EXPECT_EQ(start->partnerNumber, 1);
  EXPECT_TRUE(Playing(BattleStartEffect::kSound));
  const std::vector<StartEvent> events = {
      {10, "letters wait", [](const auto& e) { return e.letterV->x == 300 && e.letterV->y == 490 && e.letterV->alpha == 0; }},
      {11, "letters move", [](const auto& e) { return e.letterV->y == 460 && e.letterS->y == -30 && e.letterV->alpha == 15; }},
      {13, "card rising", [](const auto& e) { return e.card->state == SlidePart::ZoomingUp; }},
      {14, "card peaks", [](const auto& e) { return e.card->state == SlidePart::ZoomingBack && e.card->scale > 1.5f; }},
      {14, "pictures slide", [](const auto& e) { return e.protagonistPicture->state == SlidePart::Sliding; }},
      {15, "pictures pass", [](const auto& e) {
         return e.protagonistPicture->x == -176 && e.partnerPicture->x == 176 &&
                e.protagonistPicture->state == SlidePart::Holding;
       }},
      {19, "card settling", [](const auto& e) { return e.card->state == SlidePart::ZoomingBack; }},
      {20, "card settles", [](const auto& e) { return e.card->state == SlidePart::Holding && e.card->scale == 1.0f; }},
      {20, "letters fly", [](const auto& e) { return e.letterV->state == SlidePart::Sliding; }},
      {21, "letters arrive", [](const auto& e) {
         return e.letterV->x == 410 && e.letterV->y == 160 && e.letterS->x == 470 && e.letterS->y == 270 &&
                e.letterV->state == SlidePart::Holding;
       }},
      {105, "pictures hold", [](const auto& e) { return e.protagonistPicture->state == SlidePart::Holding; }},
      {106, "pictures fade", [](const auto& e) { return e.partnerPicture->state == SlidePart::Fading; }},
      {111, "card fades", [](const auto& e) { return e.card->state == SlidePart::Fading && e.card->alpha == 255.0f; }},
      {112, "letters fade", [](const auto& e) { return e.letterS->state == SlidePart::Fading; }},
      {132, "pictures done", [](const auto& e) { return e.protagonistPicture->state == SlidePart::Done; }},
      {137, "card done", [](const auto& e) { return e.card->state == SlidePart::Done && e.letterV->state != SlidePart::Done; }},
  };
  int frame = 0;
  for (const StartEvent& event : events) {
    // Events that share a frame run without advancing, since the counter already stands there.
    while (frame < event.frame) {
      Frame();
      ++frame;
      if (frame <= 16) {
        // Through frame 16 the first partner's sound is off before frame 14 and playing from it
        // on.
        EXPECT_EQ(Playing("VS_se_01"), frame >= 14) << frame;
      }
    }
    EXPECT_TRUE(event.holds(*start)) << event.what << " in frame " << frame;
  }
  // After the check in frame 137, one more frame ends the effect, in frame 138.
  EXPECT_EQ(FramesUntilGone(start), 1);
}

TEST_F(BattleEffectsTest, AnUnknownPartnerFacesTheProtagonistAndSoundsTheDefault) {
  auto* start = static_cast<BattleStartEffect*>(Add("バトル開始", "", "名無し"));
  EXPECT_EQ(start->partnerNumber, 0);
  Frames(16);
  const auto screen = Screen();
  // Both probes, near the left and right edges, show the protagonist picture, so an unknown
  // partner faces the protagonist.
  EXPECT_EQ(Colour(TargetAt(screen, 100, 20)), kProtagonist);
  EXPECT_EQ(Colour(TargetAt(screen, 1000, 20)), kProtagonist);
  EXPECT_TRUE(Playing("S_se_01"));
}

TEST_F(BattleEffectsTest, APartnerPictureThatCannotBeLoadedLeavesTheTimelineAsItIs) {
  auto* start = static_cast<BattleStartEffect*>(Add("バトル開始", "", Objects::VSBar::kCharacterTable[3]));
  // The third partner's picture was never written, so its board is null, but its part still moves
  // as usual.
  EXPECT_EQ(start->partnerPicture->board, nullptr);
  Frames(15);
  EXPECT_EQ(start->partnerPicture->x, 176);
  // The effect is still gone in frame 138, the same as with a loaded picture.
  EXPECT_EQ(FramesUntilGone(start), 138 - 15);
}

// The particles rise beside a side's face, 4 to 9 pixels a frame, appearing after 0, 6,
// 12 or 18 frames; each is done 256 frames after it appeared.
TEST_F(BattleEffectsTest, TheAffectionSparklesRiseBesideTheSideAndEndTheirOwnTimeAfterAppearing) {
  struct Case {
    const char* side;
    const char* character;
    int baseX;
    std::uint32_t colour;
  };
  // An empty side and the protagonist's side both place particles at x 40 with the protagonist's
  // sheet. The other side places them at 250 with the second partner's sheet.
  for (const Case& test : {Case{"", "", 40, kProtagonistSparkle}, Case{"相手", "ユイ", 250, kSecondPartnerSparkle},
                           Case{"主人公", "名無し", 40, kProtagonistSparkle}}) {
    SCOPED_TRACE(test.side);
    Audio::SoundManager::GetInstance()->UnloadAll();
    auto* effect = static_cast<BattleCharaUpEffect*>(Add("バトル好感度アップ", test.side, test.character));
    EXPECT_TRUE(Playing(BattleCharaUpEffect::kSound));
    EXPECT_EQ(effect->GetLayer(), Objects::Mostfront);
    ASSERT_EQ(effect->particles.size(), 10u);
    int lastDelay = 0;
    for (const auto& particle : effect->particles) {
      // Each of the 10 particles sits within 20 pixels of its side's base, in steps of 5. Each
      // rises 4 to 9 pixels a frame, waits a multiple of 6 frames up to 18, and starts invisible.
      EXPECT_GE(particle->x, test.baseX - 20);
      EXPECT_LE(particle->x, test.baseX + 20);
      EXPECT_EQ((particle->x - test.baseX) % 5, 0);
      EXPECT_LE(particle->speedY, -4.0f);
      EXPECT_GE(particle->speedY, -9.0f);
      EXPECT_EQ(particle->delay % 6, 0);
      EXPECT_LE(particle->delay, 18);
      EXPECT_EQ(particle->board->vertex->alpha, 0);
      lastDelay = std::max(lastDelay, particle->delay);
    }
    const auto& first = *effect->particles[0];
    // A particle with a delay of d appears in frame d+1, for example in frame 7 for a delay of 6.
    const int appears = first.delay + 1;
    const int startY = first.y;
    Frames(appears);
    EXPECT_EQ(first.state, 0);
    EXPECT_EQ(first.board->vertex->alpha, 255);
    EXPECT_EQ(first.y, startY);
    Frame();
    // It first moves one frame after appearing, by its speed, and its alpha falls by 1 a frame.
    EXPECT_EQ(first.y, startY + static_cast<int>(first.speedY));
    EXPECT_EQ(first.board->vertex->alpha, 254);
    // Only the blue channel is compared, as a test of being above or below the middle, since the
    // particle may be blended with what lies beneath it.
    EXPECT_EQ(TargetAt(Screen(), first.x, first.y).b > 128, (test.colour & 0xFFu) > 128);
    Frames(255 - 1);
    EXPECT_EQ(first.state, 0);
    // If the first particle also had the largest delay, nothing is left and the effect ends in the
    // next frame. Otherwise that particle's last check (state 4, alpha 0) would run, so the rest
    // of the loop is skipped.
    if (lastDelay == appears - 1) {
      EXPECT_EQ(FramesUntilGone(effect), 1);
      continue;
    }
    Frame();
    // 256 frames after it appeared, the particle reaches state 4 with alpha 0.
    EXPECT_EQ(first.state, 4);
    EXPECT_EQ(first.board->vertex->alpha, 0);
    // The particles that appeared later need as many more frames as their delays exceed this
    // one's.
    EXPECT_EQ(FramesUntilGone(effect), lastDelay - (appears - 1));
  }
}

}  // namespace
