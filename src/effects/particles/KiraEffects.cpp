/*
 * Runs the two sparkle effects over particles of a stop-motion animation. Each Initialize draws a
 * launch for every slot, asks NextParticle for the particle and, if it loads, starts it waiting.
 * Each Update counts down a waiting particle's delay. After that, every frame the particle moves
 * by its speeds, has its board placed and its animation advanced, and returns to its starting band
 * once it leaves the screen.
 */
#include "effects/particles/KiraEffects.h"

#include <algorithm>

#include "debug/DebugManager.h"
#include "effects/EffectSupport.h"
#include "effects/Random.h"
#include "effects/exchange/ExchangeEffect.h"
#include "graphics/TextureBoard.h"
#include "platform/system/Clock.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "キラキラ", &Make<KiraEffect>);
ORVANE_REGISTER(EffectRegistrar, "キラキラ降る", &Make<KiraFallEffect>);

constexpr const char* kProtagonist = "主人公";
constexpr int kBottom = 576;

// The sum is truncated towards zero: position -3 with speed 2 gives -1.
int Moved(int position, float speed) { return static_cast<int>(speed + static_cast<float>(position)); }

struct SparkleLaunch {
  float speedX;
  float speedY;
  int x;
  int y;
  int delay;
  float alpha;
  float scale;
};

// A waiting particle with its board where the particle starts, its animation looping.
void Start(SparkleParticle& particle, const SparkleLaunch& launch) {
  particle.speedX = launch.speedX;
  particle.speedY = launch.speedY;
  particle.x = launch.x;
  particle.y = launch.y;
  particle.alpha = launch.alpha;
  particle.delay = launch.delay;
  particle.state = 0;
  // The particle's board is written here without a check, so any particle passed in must have one.
  SetBoardAlpha(*particle.board, launch.alpha);
  particle.board->x = launch.x;
  particle.board->y = launch.y;
  particle.board->scale = launch.scale;
  particle.playMode = Objects::StopMotionAnimation::Loop;
  particle.frameIndex = 0;
  particle.lastChange = Platform::TimeGetTime();
}

}  // namespace

std::unique_ptr<SparkleParticle> SparkleEffect::NextParticle(const std::string& animationName) {
  // After one failure, every later call returns null without another load or log line.
  if (unloadable) return nullptr;
  std::unique_ptr<SparkleParticle> particle = SparkleParticle::Create(animationName);
  if (!particle) {
    unloadable = true;
    Debug::DebugManager::Log(name + ": no sparkles without the animation " + animationName);
  }
  return particle;
}

// The protagonist's row, then the cast's.
const NamePair KiraEffect::kAnimationTable[10] = {
    {"主人公", "LoveUp01"},  {kCast[0], "LoveCH01"}, {kCast[1], "LoveCH02"}, {kCast[2], "LoveCH03"},
    {kCast[3], "LoveCH04"}, {kCast[4], "LoveCH05"}, {kCast[5], "LoveCH06"}, {kCast[6], "LoveCH07"},
    {kCast[7], "LoveCH08"}, {kCast[8], "LoveCH09"},
};

std::string KiraEffect::GetAnimationName(const std::string& character) {
  const std::string protagonist = LookUpName(kAnimationTable, kProtagonist, std::string());
  // An empty name, or one missing from the table, gives the protagonist's "LoveUp01".
  return character.empty() ? protagonist : LookUpName(kAnimationTable, character, protagonist);
}

// The draws of a slot are made whether or not its particle loads.
void KiraEffect::Initialize() {
  const std::string animationName = GetAnimationName(argument.empty() ? kProtagonist : argument);
  for (int i = 0; i < kCount; ++i) {
    std::unique_ptr<SparkleParticle> particle = NextParticle(animationName);
    // std::min keeps the rise at 4 or more a frame: a draw of 2 gives -4, and a draw of 7 gives
    // -7.
    const float speedY = static_cast<float>(std::min(-Random::Below(10), -4));
    // x is 112 plus a draw below 800; y is 138 plus a draw below 300.
    const int x = Random::Below(800) - 400 + 512;
    const int y = Random::Below(300) + 138;
    const int delay = Random::Below(90);
    if (!particle) continue;
    // Alpha 0 keeps a waiting particle hidden until its delay runs out.
    Start(*particle, {0.0f, speedY, x, y, delay, 0.0f, 0.8f});
    particles.push_back(std::move(particle));
  }
}

void KiraEffect::Update() {
  for (const auto& particle : particles) {
    if (particle->state == 0) {
      // A delay of 1 shows the particle on the first update, and it starts moving on the next.
      if (--particle->delay <= 0) {
        particle->alpha = 255.0f;
        SetBoardAlpha(*particle->board, particle->alpha);
        particle->state = 1;
      }
      continue;
    }
    particle->x = Moved(particle->x, particle->speedX);
    particle->y = Moved(particle->y, particle->speedY);
    // Half of kFrameSize (32) centres the 64-pixel frame on the particle's position.
    particle->board->x = particle->x - kFrameSize / 2;
    particle->board->y = particle->y - kFrameSize / 2;
    particle->Update();
    // The wrap comes after the board is placed, so the board shows at 576 only on the next update.
    if (particle->y < 0) particle->y = kBottom;
  }
}

void KiraFallEffect::Initialize() {
  // With no argument there is no tint, and no particle is made.
  if (argument.empty()) return;
  const std::uint32_t tint = ParseOpaqueColour(argument);
  for (int i = 0; i < kCount; ++i) {
    std::unique_ptr<SparkleParticle> particle = NextParticle(kFallAnimationName);
    // Each particle moves left by 1 or more and down by 2 or more (std::max) a frame.
    const float speedX = static_cast<float>(-1 - Random::Below(2));
    const float speedY = static_cast<float>(std::max(Random::Below(4), 2));
    const int x = Random::Below(1024);
    // y starts above the top edge: a draw below 200, less 300.
    const int y = Random::Below(200) - 300;
    const int delay = Random::Below(150);
    if (!particle) continue;
    Start(*particle, {speedX, speedY, x, y, delay, 255.0f, 1.0f});
    SetCornerColours(particle->board, tint);
    particles.push_back(std::move(particle));
  }
}

void KiraFallEffect::Update() {
  for (const auto& particle : particles) {
    if (particle->state == 0) {
      // These particles already have alpha 255, so their delay only holds them still.
      if (--particle->delay <= 0) particle->state = 1;
      continue;
    }
    particle->x = Moved(particle->x, particle->speedX);
    particle->y = Moved(particle->y, particle->speedY);
    particle->board->x = particle->x;
    particle->board->y = particle->y;
    particle->Update();
    // The limit is divided by the board's scale, so at scale 1.0 a particle returns once y passes
    // 576. Its speeds are kept.
    if (static_cast<float>(particle->y) > static_cast<float>(kBottom) / particle->board->scale) {
      particle->x = Random::Below(1024);
      particle->y = Random::Below(200) - 300;
    }
  }
}

}  // namespace Effects
