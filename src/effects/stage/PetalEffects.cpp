/*
 * Gives the petal effects their random starts, falls and restarts. Initialize turns one Start per
 * petal from the member's Roll into a looping animated particle. Update counts down waiting
 * petals, moves falling ones, and hands a petal past the bottom to the member's Respawn. Roses
 * fall at once, while the table-driven members read every number from a Member row.
 */
#include "effects/stage/PetalEffects.h"

#include <algorithm>
#include <cmath>

#include "effects/Random.h"
#include "graphics/TextureBoard.h"
#include "platform/system/Clock.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "バラ", &Make<RoseEffect>);
ORVANE_REGISTER(EffectRegistrar, "ネリア歌", &Make<RoseBlackEffect>);
ORVANE_REGISTER(EffectRegistrar, "バラカラフル", &Make<RoseColorfulEffect>);
ORVANE_REGISTER(EffectRegistrar, "桜", &Make<SakuraEffect>);

constexpr const char* kRoseAnimations[] = {"薔薇アニメ01", "薔薇アニメ02", "薔薇アニメ04"};
constexpr const char* kRoseBlackAnimations[] = {"rose_black_01", "rose_black_02", "hoshi_black01", "hoshi_black01"};
constexpr const char* kRoseColorfulAnimations[] = {"rose_color_01", "rose_color_02", "rose_color_03", "rose_color_04",
                                                    "rose_color_05", "rose_color_06", "LoveCH01",      "LoveCH02"};
constexpr const char* kSakuraAnimations[] = {"sakura_eff_01", "sakura_eff_02", "sakura_eff_04"};

// Sakura's firstLarge of 3 equals its kind count, so its petals keep the small draws while
// Random::Below(3) stays under 3.
const WaitingPetalEffect::Member kRoseBlack{kRoseBlackAnimations, 4, 2, 16, 8, 3, 2, 0, 0};
const WaitingPetalEffect::Member kRoseColorful{kRoseColorfulAnimations, 8, 6, 16, 8, 3, 1, -1, 200};
const WaitingPetalEffect::Member kSakura{kSakuraAnimations, 3, 3, 12, 4, 5, 1, 0, 200};

constexpr int kBottom = 576;
constexpr int kTop = -100;
constexpr float kPetalAlpha = 200.0f;

}  // namespace

void PetalEffect::Initialize() {
  for (int i = 0; i < Count(); ++i) Add(Roll(i));
}

void PetalEffect::Add(const Start& start) {
  std::unique_ptr<SparkleParticle> petal = SparkleParticle::Create(start.animation);
  if (!petal) return;
  petal->board->scale = 1.0f / static_cast<float>(start.scaleDivisor);
  petal->playMode = Objects::StopMotionAnimation::Loop;
  petal->frameIndex = 0;
  petal->lastChange = Platform::TimeGetTime();
  petal->x = start.x;
  petal->y = start.y;
  petal->speedX = start.speedX;
  petal->speedY = start.speedY;
  if (Waits()) {
    petal->alpha = kPetalAlpha;
    petal->delay = start.delay;
    petal->state = Waiting;
    SetBoardAlpha(*petal->board, kPetalAlpha);
    petal->board->x = start.x;
    petal->board->y = start.y;
  }
  petals.push_back(std::move(petal));
}

void PetalEffect::Release() {
  for (auto& petal : petals) petal->Release();
  petals.clear();
}

void PetalEffect::Update() {
  for (auto& petal : petals) {
    if (Waits() && petal->state == Waiting) {
      // A delay of 0 or 1 falls from the next frame; a respawned petal stays Falling and never
      // waits again.
      if (--petal->delay <= 0) petal->state = Falling;
      continue;
    }
    Move(*petal);
  }
}

// The position is kept as ints and copied to the object's float position before the animation
// steps. At scale 0.25 a petal restarts only past y 2304, which is 576 / 0.25.
void PetalEffect::Move(SparkleParticle& petal) const {
  petal.x = static_cast<int>(static_cast<float>(petal.x) + petal.speedX);
  petal.y = static_cast<int>(static_cast<float>(petal.y) + petal.speedY);
  petal.Objects::Object::x = static_cast<float>(petal.x);
  petal.Objects::Object::y = static_cast<float>(petal.y);
  petal.StopMotionAnimation::Update();
  // Compared with the unscaled fall, so a small petal falls far below the screen first.
  if (static_cast<float>(petal.y) > static_cast<float>(kBottom) / petal.board->scale) Respawn(petal);
}

void PetalEffect::Draw() {
  for (auto& petal : petals) petal->Draw(nullptr);
}

PetalEffect::Start RoseEffect::Roll(int index) const {
  Start start;
  // The draws come in a fixed order, and odd indices make one extra speedX draw that replaces the
  // first.
  start.scaleDivisor = Random::Below(4) + 3;
  start.animation = kRoseAnimations[Random::Below(3)];
  start.speedX = static_cast<float>(-1 - 2 * Random::Below(5));
  if (index % 2 == 1) start.speedX = static_cast<float>(-10 + Random::Below(5));
  // std::max keeps the fall at 6 or more pixels a frame.
  start.speedY = static_cast<float>(std::max(Random::Below(16), 6));
  // The range widens with size: a divisor of 5 spreads starts over 256 plus up to 5120.
  start.x = 256 + Random::Below(static_cast<int>(std::trunc(static_cast<float>(start.scaleDivisor) * 1024.0f)));
  start.y = -420 - 20 * Random::Below(20);
  return start;
}

void RoseEffect::Respawn(SparkleParticle& petal) const {
  // Restarts land at least 1280 to the right, offset by 256 times one draw and then by a second
  // draw under 1024.
  const int column = 256 * Random::Below(3);
  petal.x = 1280 + column + Random::Below(1024);
  petal.y = -405 - 5 * Random::Below(20);
}

const WaitingPetalEffect::Member& RoseBlackEffect::Kind() const { return kRoseBlack; }
const WaitingPetalEffect::Member& RoseColorfulEffect::Kind() const { return kRoseColorful; }
const WaitingPetalEffect::Member& SakuraEffect::Kind() const { return kSakura; }

PetalEffect::Start WaitingPetalEffect::Roll(int) const {
  const Member& member = Kind();
  Start start;
  const int kind = Random::Below(member.kinds);
  start.animation = member.animations[kind];
  start.speedX = static_cast<float>(-1 - 2 * Random::Below(6));
  // The normal speed, x and scale are drawn even for large kinds and then overwritten, keeping the
  // draw order.
  start.speedY = static_cast<float>(std::max(Random::Below(member.speedRange), member.slowest));
  start.x = Random::Below(1024);
  start.y = kTop;
  start.scaleDivisor = Random::Below(4) + member.scaleBase;
  if (kind >= member.firstLarge) {
    // For the colourful hearts, kinds 6 and 7, this gives a divisor of 1 plus Random::Below(2) and
    // a speedX of -1 minus Random::Below(3).
    start.scaleDivisor = Random::Below(2) + member.largeScaleBase;
    start.speedX = static_cast<float>(member.largeSpeedXBase - Random::Below(3));
    start.speedY = static_cast<float>(4 + Random::Below(2));
  }
  start.delay = Random::Below(90);
  return start;
}

void WaitingPetalEffect::Respawn(SparkleParticle& petal) const {
  // Black roses restart over x from 0 and the others from 200, always on the top row at -100.
  petal.x = Kind().respawnLeft + Random::Below(1024);
  petal.y = kTop;
}

}  // namespace Effects
