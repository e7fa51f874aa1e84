/*
 * Three battle effects, each registered under its name: an opening card, a round banner and rising
 * affection animations. The first two are built from SlidePart pictures over a field of sparkles.
 * Each picture is a small state machine that the effect's Update advances one step a frame, from
 * sliding or zooming, through holding and fading, to done. These two effects are finished when
 * every part is done or absent, whatever the sparkles do. The third is a set of particles that
 * wait, appear at full alpha and fade as they rise. Initialize builds the pieces and plays the
 * effect's sound, and Release frees them.
 */
#include "game/effects/BattleEffects.h"

#include <algorithm>

#include "effects/EffectSupport.h"
#include "effects/Random.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"
#include "platform/system/Clock.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "バトル開始", &Make<BattleStartEffect>);
ORVANE_REGISTER(EffectRegistrar, "バトルラウンド", &Make<BattleRoundEffect>);
ORVANE_REGISTER(EffectRegistrar, "バトル好感度アップ", &Make<BattleCharaUpEffect>);

constexpr const char* kBattleFolder = "バトル\\";
constexpr int kHoldFrames = 90;

// Used as is when no graphics instance exists.
struct GameSize {
  int width = 1024;
  int height = 576;
};

GameSize CurrentGameSize() {
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  if (!graphics) return {};
  return {graphics->gameWidth, graphics->gameHeight};
}

// A banner of 512 x 128 entering from one side to the middle of the screen, 90 pixels
// right of centre.
std::unique_ptr<SlidePart> Banner(const std::string& file, int x, int y, float speedX, const GameSize& size) {
  auto part = std::make_unique<SlidePart>(512, 128, file);
  part->x = x;
  part->y = y;
  part->speedX = speedX;
  // With a width of 1024 the target is 512 - 256 + 90 = 346.
  part->targetX = size.width / 2 - 256 + 90;
  part->targetY = y;
  part->Show();
  return part;
}

std::unique_ptr<SlidePart> Part(int width, int height, const std::string& file, int x, int y, float speedX,
                                float speedY, int targetX, int targetY) {
  auto part = std::make_unique<SlidePart>(width, height, file);
  part->x = x;
  part->y = y;
  part->speedX = speedX;
  part->speedY = speedY;
  part->targetX = targetX;
  part->targetY = targetY;
  return part;
}

void DrawPart(const std::unique_ptr<SlidePart>& part) {
  if (part) part->Draw();
}

// A missing part counts as done, so it never holds the effect open.
bool PartDone(const std::unique_ptr<SlidePart>& part) { return !part || part->state == SlidePart::Done; }

}  // namespace

SlidePart::SlidePart(int width, int height, const std::string& file) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const std::string path = EffectPicturePath(kBattleFolder, file);
  // The board stays null when there is no board manager or the path is empty.
  if (boards && !path.empty()) board = boards->CreateBoard(width, height, path);
  if (board) board->rotationZ = rotation;
}

SlidePart::~SlidePart() { ReturnBoard(board); }

void SlidePart::Slide(bool fromRight) {
  switch (state) {
    case Sliding:
      MoveBy(x, speedX);
      // The slide is done when x passes the target. The banner, starting at 1114 and moving by
      // -80, is still at 394 after nine steps and reaches 314 on the tenth, which ends the slide.
      if (fromRight ? x < targetX : x > targetX) {
        // The speed becomes a one-pixel drift in the same direction, which Holding and Fading keep
        // applying.
        speedX = fromRight ? -1.0f : 1.0f;
        hold = kHoldFrames;
        state = Holding;
      }
      break;
    case Holding:
      MoveBy(x, speedX);
      // With hold at 90 the part stays in Holding for 91 updates.
      if (--hold < 0) state = Fading;
      break;
    case Fading:
      MoveBy(x, speedX);
      Fade();
      break;
    default: break;
  }
  // Alpha is pushed to the board in every state, Done included.
  ShowAlpha();
  if (board) {
    board->x = x;
    board->y = y;
  }
}

void SlidePart::Fade() {
  // From 255 it takes 25 steps to reach 5 and a 26th to reach 0.
  if (alpha > 10.0f) {
    alpha -= 10.0f;
  } else {
    alpha = 0.0f;
    state = Done;
  }
}

void SlidePart::Show() {
  if (!board) return;
  board->x = x;
  board->y = y;
  board->scale = scale;
  SetBoardAlpha(*board, alpha);
}

void SlidePart::ShowAlpha() {
  if (board) SetBoardAlpha(*board, alpha);
}

void SlidePart::Draw() {
  if (board) board->Draw(nullptr);
}

// Its origin is the middle of a 1024 x 576 screen less half a sparkle, whatever the game
// size.
void StartBattleGlitter(GlitterFlower& glitter) {
  glitter.kind = 1;
  glitter.originX = 480.0f;
  glitter.originY = 256.0f;
  glitter.maxPerUpdate = 2;
  glitter.speed = 6.0f;
  glitter.mode = GlitterFlower::Emitting;
  glitter.visible = 1;
}

void BattleRoundEffect::Initialize() {
  // With no argument no part is made, so IsFinished answers 1 at once.
  if (argument.empty()) return;
  const int round = ParseSaturatingInt(argument);
  const GameSize size = CurrentGameSize();
  banner = Banner(kBanner, size.width + 90, size.height / 2 - 128, -80.0f, size);
  // A round of "2" gives the file sp_vs_round2.png. This part starts at 90 - 512 = -422 and moves
  // right by 80, reaching 378 on its tenth step. That is past the target of 346 for a width of
  // 1024.
  roundPart = Banner("sp_vs_round" + std::to_string(round) + ".png", 90 - 512, size.height / 2 - 64, 80.0f, size);
  StartBattleGlitter(glitter);
  PlayEffectSound(kSound);
}

void BattleRoundEffect::Release() {
  banner.reset();
  roundPart.reset();
  glitter.Release();
}

void BattleRoundEffect::Update() {
  glitter.Update();
  if (banner) banner->Slide(true);
  if (roundPart) roundPart->Slide(false);
}

void BattleRoundEffect::Draw() {
  DrawPart(banner);
  DrawPart(roundPart);
  glitter.Draw();
}

int BattleRoundEffect::IsFinished() { return PartDone(banner) && PartDone(roundPart) ? 1 : 0; }

const BattleStartEffect::Partner BattleStartEffect::kPartnerTable[9] = {
    {kCast[0], "sp_vs_01.png", 1}, {kCast[1], "sp_vs_02.png", 2}, {kCast[2], "sp_vs_03.png", 3},
    {kCast[3], "sp_vs_04.png", 4}, {kCast[4], "sp_vs_05.png", 5}, {kCast[5], "sp_vs_06.png", 6},
    {kCast[6], "sp_vs_07.png", 7}, {kCast[7], "sp_vs_08.png", 8}, {kCast[8], "sp_vs_09.png", 9},
};

// Index 0 serves number 0, which no row carries; the rows give 1 to 9.
const char* const BattleStartEffect::kSoundTable[10] = {"S_se_01",  "VS_se_01", "VS_se_02", "VS_se_03", "VS_se_04",
                                                        "VS_se_05", "VS_se_06", "VS_se_07", "VS_se_08", "VS_se_09"};

std::string BattleStartEffect::GetPartnerPicture(const std::string& partnerName) {
  for (const Partner& row : kPartnerTable)
    if (!partnerName.empty() && partnerName == row.name) return row.picture;
  return kProtagonistPicture;
}

int BattleStartEffect::GetPartnerNumber(const std::string& partnerName) {
  for (const Partner& row : kPartnerTable)
    if (!partnerName.empty() && partnerName == row.name) return row.number;
  return 0;
}

void BattleStartEffect::Initialize() {
  // An empty argument picks the first row's partner.
  const std::string key = argument.empty() ? kPartnerTable[0].name : argument;
  partnerNumber = GetPartnerNumber(key);
  const GameSize size = CurrentGameSize();
  // Both pictures start a full 1024 beyond an edge, whatever the game size. Each takes 15 steps of
  // 80 to pass its target: 1024 - 80 x 15 = -176, which is below -150.
  protagonistPicture = Part(1024, 576, kProtagonistPicture, 1024, 0, -80.0f, 0.0f, -150, 0);
  partnerPicture = Part(1024, 576, GetPartnerPicture(key), -1024, 0, 80.0f, 0.0f, 150, 0);
  // The card is centred by halving its 380 x 326 size, and it zooms up from a tenth of that size.
  card = Part(380, 326, "sp_vs_card.png", size.width / 2 - 190, size.height / 2 - 163, 0.0f, 0.0f, 0, 0);
  card->scale = 0.1f;
  card->scaleLimit = 1.5f;
  card->state = SlidePart::ZoomingUp;
  // StepLetter compares only y against the target. V goes from 490 by -30 and passes 190 on its
  // eleventh step, at 160. S goes from -60 by 30 and passes 240 at 270.
  letterV = Part(170, 162, "sp_vs_v.png", 300, 490, 10.0f, -30.0f, 400, 190);
  letterS = Part(155, 166, "sp_vs_s.png", 580, -60, -10.0f, 30.0f, 480, 240);
  for (auto* letter : {letterV.get(), letterS.get()}) {
    // The letters start unseen and wait ten frames before moving.
    letter->alpha = 0.0f;
    letter->hold = 10;
  }
  // Every part's board gets its start position, scale and alpha before the first Update.
  for (auto* part : {protagonistPicture.get(), partnerPicture.get(), card.get(), letterV.get(), letterS.get()})
    part->Show();
  StartBattleGlitter(glitter);
  PlayEffectSound(kSound);
}

void BattleStartEffect::Release() {
  protagonistPicture.reset();
  partnerPicture.reset();
  card.reset();
  letterV.reset();
  letterS.reset();
  glitter.Release();
}

void BattleStartEffect::Update() {
  glitter.Update();
  if (protagonistPicture) protagonistPicture->Slide(true);
  if (partnerPicture) partnerPicture->Slide(false);
  if (card) StepCard();
  if (letterV) StepLetter(*letterV, true);
  if (letterS) StepLetter(*letterS, false);
}

// It zooms past 1.5 (the partner's sound plays at the peak), back under 1.0, where it
// settles, holds 90 frames and fades.
void BattleStartEffect::StepCard() {
  SlidePart& zoom = *card;
  switch (zoom.state) {
    case SlidePart::ZoomingUp:
      zoom.scale += 0.1f;
      if (zoom.board) zoom.board->scale = zoom.scale;
      if (zoom.scale > zoom.scaleLimit) {
        // The limit is reused as the floor for the way back.
        zoom.scaleLimit = 1.0f;
        zoom.state = SlidePart::ZoomingBack;
        // Clamped so the number indexes the ten-entry sound table.
        PlayEffectSound(kSoundTable[std::clamp(partnerNumber, 0, 9)]);
      }
      break;
    case SlidePart::ZoomingBack:
      zoom.scale -= 0.1f;
      if (zoom.scale < zoom.scaleLimit) {
        // Snapped to exactly 1.0, since the float steps may stop just below it.
        zoom.scale = 1.0f;
        zoom.hold = kHoldFrames;
        zoom.state = SlidePart::Holding;
      }
      if (zoom.board) zoom.board->scale = zoom.scale;
      break;
    case SlidePart::Holding:
      // Unlike Slide, the card does not drift while it holds.
      if (--zoom.hold < 0) zoom.state = SlidePart::Fading;
      break;
    case SlidePart::Fading:
      zoom.Fade();
      // The card's alpha reaches its board only while it is fading.
      zoom.ShowAlpha();
      break;
    default: break;
  }
}

// After ten waiting frames it moves and brightens by 15 a frame until it passes its
// target, then holds 90 frames and fades.
void BattleStartEffect::StepLetter(SlidePart& letter, bool fromBelow) {
  switch (letter.state) {
    case SlidePart::Sliding:
      // While waiting, the letter returns before ShowAlpha, and the board keeps the 0 alpha it was
      // shown with.
      if (letter.hold > 0) {
        --letter.hold;
        return;
      }
      letter.alpha = std::min(letter.alpha + 15.0f, 255.0f);
      MoveBy(letter.x, letter.speedX);
      MoveBy(letter.y, letter.speedY);
      if (letter.board) {
        letter.board->x = letter.x;
        letter.board->y = letter.y;
      }
      if (fromBelow ? letter.y < letter.targetY : letter.y > letter.targetY) {
        letter.hold = kHoldFrames;
        letter.state = SlidePart::Holding;
      }
      break;
    case SlidePart::Holding:
      // Brightening goes on while holding: eleven moving steps give 165, and six more frames of
      // holding reach 255.
      letter.alpha = std::min(letter.alpha + 15.0f, 255.0f);
      if (--letter.hold < 0) letter.state = SlidePart::Fading;
      break;
    case SlidePart::Fading: letter.Fade(); break;
    default: break;
  }
  letter.ShowAlpha();
}

int BattleStartEffect::IsFinished() {
  const bool done = PartDone(protagonistPicture) && PartDone(partnerPicture) && PartDone(card) && PartDone(letterV) &&
                    PartDone(letterS);
  return done ? 1 : 0;
}

void BattleStartEffect::Draw() {
  DrawPart(protagonistPicture);
  DrawPart(partnerPicture);
  DrawPart(card);
  DrawPart(letterV);
  DrawPart(letterS);
  glitter.Draw();
}

const NamePair BattleCharaUpEffect::kAnimationTable[10] = {
    {kProtagonist, "LoveCH00"}, {kCast[0], "LoveCH01"}, {kCast[1], "LoveCH02"}, {kCast[2], "LoveCH03"},
    {kCast[3], "LoveCH04"},     {kCast[4], "LoveCH05"}, {kCast[5], "LoveCH06"}, {kCast[6], "LoveCH07"},
    {kCast[7], "LoveCH08"},     {kCast[8], "LoveCH09"},
};

std::string BattleCharaUpEffect::GetAnimationName(const std::string& characterName) {
  if (characterName.empty()) return kAnimationTable[0].image;
  return LookUpName(kAnimationTable, characterName, kAnimationTable[0].image);
}

// Each rises beside the side's face, 4 to 9 pixels a frame, appearing after 0, 6, 12 or
// 18 frames. The numbers of an animation that cannot be loaded are drawn all the same, so
// that the others' stay as they would be.
void BattleCharaUpEffect::Initialize() {
  static constexpr int kOffsets[9] = {-20, -15, -10, -5, 0, 5, 10, 15, 20};
  // A missing position means the protagonist's side at x 40; any other position uses 250.
  const std::string side = position.empty() ? kProtagonist : position;
  const int baseX = side == kProtagonist ? 40 : 250;
  const std::string animation = GetAnimationName(argument.empty() ? kProtagonist : argument);
  for (int i = 0; i < 10; ++i) {
    auto particle = SparkleParticle::Create(animation);
    // Below(10) gives 0 to 9, so the draws 0 to 4 all give -4.
    const float speedY = static_cast<float>(std::min(-Random::Below(10), -4));
    const int x = baseX + kOffsets[Random::Below(9)];
    const int delay = Random::Below(4) * 6;
    if (!particle) continue;
    particle->speedX = 0.0f;
    particle->speedY = speedY;
    particle->x = x;
    particle->y = 100;
    particle->alpha = 0.0f;
    particle->delay = delay;
    particle->state = 2;
    particle->board->x = particle->x;
    particle->board->y = particle->y;
    particle->board->scale = 1.0f;
    SetBoardAlpha(*particle->board, 0.0f);
    particle->playMode = SparkleParticle::Loop;
    particle->frameIndex = 0;
    particle->lastChange = Platform::TimeGetTime();
    particles.push_back(std::move(particle));
  }
  PlayEffectSound(kSound);
}

// Particle states: 2 waiting, 0 rising, 4 done.
void BattleCharaUpEffect::Update() {
  for (auto& particle : particles) {
    if (particle->state == 2) {
      // A delay of 0 appears in the first update, and a delay of 18 in the nineteenth.
      if (--particle->delay < 0) {
        // Alpha then falls by 1 an update, so from 255 the particle rises for 256 updates before
        // it is done.
        particle->alpha = 255.0f;
        particle->state = 0;
      }
    } else if (particle->state == 0) {
      particle->alpha -= 1.0f;
      if (particle->alpha < 0.0f) particle->state = 4;
      MoveBy(particle->x, particle->speedX);
      MoveBy(particle->y, particle->speedY);
      particle->board->x = particle->x - 32;
      particle->board->y = particle->y - 32;
      particle->Update();
    }
    // Clamped because alpha reaches -1 on the last rising step.
    SetBoardAlpha(*particle->board, std::max(particle->alpha, 0.0f));
  }
}

int BattleCharaUpEffect::IsFinished() {
  // With no particles, as when every Create failed, the effect is finished at once.
  return std::all_of(particles.begin(), particles.end(), [](const auto& particle) { return particle->state == 4; })
             ? 1
             : 0;
}

}  // namespace Effects
