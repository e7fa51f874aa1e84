/*
 * Drives two kinds of hit effect. HitAnimationEffect turns a Look into one sheet animation centred
 * on a layer's x and plays it once through the particle's own Update. It marks the particle Done
 * when playback stops, and IsFinished waits until every particle is Done. BloodEffect loads a
 * flash picture and a stain picture and makes both follow its anchor in Update. In Draw it picks
 * the flash or the stain by frame count, taking the stain's alpha from StainAlpha.
 */
#include "effects/character/HitEffects.h"

#include "effects/EffectSupport.h"
#include "effects/character/CharacterParticles.h"
#include "graphics/TextureBoardManager.h"
#include "platform/system/Clock.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "攻撃ヒット殴る", &Make<AttackEffect>);
ORVANE_REGISTER(EffectRegistrar, "攻撃ヒット斬る", &Make<CutEffect>);
ORVANE_REGISTER(EffectRegistrar, "ハルデ爆発", &Make<HammarBombEffect>);
ORVANE_REGISTER(EffectRegistrar, "血痕", &Make<BloodEffect>);

constexpr const char* kBloodFolder = "血痕\\";

Drawing::TextureBoard* BloodPicture(const char* file) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const std::string path = EffectPicturePath(kBloodFolder, file);
  // Gives null when the manager is missing, the path is empty or the load fails; the callers skip
  // a null board.
  Drawing::TextureBoard* board = boards && !path.empty() ? boards->CreateBoardFromImage(path) : nullptr;
  if (!board) return nullptr;
  SetBoardAlpha(*board, 255.0f);
  board->SetSourceRect(0, 0);
  board->x = 0;
  board->y = 0;
  return board;
}

}  // namespace

void HitAnimationEffect::Initialize() {
  if (position.empty()) return;
  auto particle = SparkleParticle::Create(look.animationName);
  if (!particle) return;
  // For AttackEffect this is LayerX - 64, with a top of 192.
  particle->x = LayerX(position) - look.frameWidth / 2;
  particle->y = look.top;
  particle->alpha = look.startAlpha;
  particle->state = Playing;
  SetBoardAlpha(*particle->board, particle->alpha);
  particle->board->x = particle->x;
  particle->board->y = particle->y;
  particle->board->scale = look.scale;
  particle->playMode = Objects::StopMotionAnimation::Once;
  particle->frameIndex = 0;
  particle->lastChange = Platform::TimeGetTime();
  particles.push_back(std::move(particle));
}

void HitAnimationEffect::Update() {
  for (const auto& particle : particles) {
    if (particle->state != Playing) continue;
    particle->Update();
    // Only a stopped Once play ends the particle; until then it keeps updating.
    if (particle->playMode != Objects::StopMotionAnimation::Stopped) continue;
    // The frame 0 it fell back to is never seen.
    particle->alpha = 0.0f;
    SetBoardAlpha(*particle->board, 0.0f);
    particle->state = Done;
  }
}

void HitAnimationEffect::Draw() {
  for (const auto& particle : particles)
    if (particle->state != Done) particle->Draw(nullptr);
}

int HitAnimationEffect::IsFinished() {
  return EveryParticle(particles, [](const SparkleParticle& particle) { return particle.state == Done; }) ? 1 : 0;
}

void BloodEffect::Initialize() {
  stainBoard = BloodPicture(kStainImage);
  flashBoard = BloodPicture(kFlashImage);
}

void BloodEffect::Release() {
  ReturnBoard(stainBoard);
  ReturnBoard(flashBoard);
}

void BloodEffect::Update() {
  // The anchor is copied every frame, so both boards follow it if it moves.
  for (Drawing::TextureBoard* board : {stainBoard, flashBoard}) {
    if (!board) continue;
    board->x = anchorX;
    board->y = anchorY;
  }
  ++frameCount;
}

int BloodEffect::StainAlpha(int frame) {
  static const int kFadeOut[] = {240, 220, 200, 180, 160, 140, 120, 100, 80, 60, 40};
  if (frame >= 4 && frame <= 6) return 200;
  if (frame >= 7 && frame <= 10) return 220;
  if (frame >= 12 && frame <= 15) return 240;
  if (frame == 16) return 255;
  // Frame 125, for example, reads kFadeOut[5] = 140. Frame 11 and frames 17 to 119 give -1, which
  // keeps the alpha last set.
  if (frame >= 120 && frame <= 130) return kFadeOut[frame - 120];
  return -1;
}

void BloodEffect::Draw() {
  if (frameCount <= 3) {
    if (flashBoard) flashBoard->Draw(nullptr);
    return;
  }
  const int alpha = StainAlpha(frameCount);
  // This is set before the stain is drawn, so the draw at frame 131 still paints it.
  if (frameCount >= kLastFrame) finished = 1;
  if (!stainBoard) return;
  if (alpha >= 0) SetBoardAlpha(*stainBoard, static_cast<float>(alpha));
  stainBoard->Draw(nullptr);
}

}  // namespace Effects
