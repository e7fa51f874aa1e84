/*
 * The crow flocks. Each Initialize makes crows as sheet-animation particles with a position,
 * speed, flip and alpha. Each Update moves the flying crows, fades them, and stops a crow's
 * animation when it arrives or vanishes. The flock is finished when every crow is stopped, which
 * an empty flock already is.
 */
#include "effects/character/CrowEffects.h"

#include <cmath>

#include "effects/EffectSupport.h"
#include "effects/Random.h"
#include "effects/character/CharacterParticles.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoard.h"
#include "platform/system/Clock.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "カラス集合", &Make<CrowEffect>);
ORVANE_REGISTER(EffectRegistrar, "カラス散開", &Make<CrowFlyEffect>);

constexpr const char* kDefaultLayer = "立ち絵中";

// Setting lastChange to now times the first frame from the crow's start; Stop clears it to 0.
void StartFlying(SparkleParticle& crow) {
  crow.playMode = Objects::StopMotionAnimation::Loop;
  crow.frameIndex = 0;
  crow.lastChange = Platform::TimeGetTime();
}

}  // namespace

std::unique_ptr<SparkleParticle> CrowFlock::NewCrow() {
  auto crow = SparkleParticle::Create(kAnimationNames[Random::Below(3)]);
  if (crow) crow->board->scale = 1.0f;
  return crow;
}

void CrowFlock::Fly(SparkleParticle& crow) {
  // The float sum is truncated to int each frame, then the 256-pixel frame is centred by placing
  // its corner 128 left and up.
  crow.x = static_cast<int>(static_cast<float>(crow.x) + crow.speedX);
  crow.y = static_cast<int>(static_cast<float>(crow.y) + crow.speedY);
  PlaceParticle(crow, crow.x - kFrameSize / 2, crow.y - kFrameSize / 2);
  crow.Update();
}

void CrowFlock::Stop(SparkleParticle& crow) {
  crow.playMode = Objects::StopMotionAnimation::Stopped;
  crow.frameIndex = 0;
  crow.lastChange = 0;
}

int CrowFlock::IsFinished() {
  return EveryParticle(particles, [](const SparkleParticle& crow) { return crow.playMode == 0; }) ? 1 : 0;
}

void CrowEffect::Initialize() {
  targetX = LayerX(position.empty() ? kDefaultLayer : position);
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  targetY = (graphics ? graphics->gameHeight : 0) / 2;
  // The arrival box reaches 64 either side of the target x and 188 above and below its y. Left and
  // top are inclusive.
  arrivalLeft = targetX - 64;
  arrivalTop = targetY - 188;
  arrivalRight = targetX + 64;
  arrivalBottom = targetY + 188;
  for (int i = 0; i < kCrowCount; ++i) {
    int x = 0, y = 0;
    // Each crow starts one frame size beyond a random edge of a 1024 by 576 area.
    switch (Random::Below(4)) {
      case 0: x = Random::Below(1024), y = -kFrameSize; break;
      case 1: x = Random::Below(1024), y = 576 + kFrameSize; break;
      case 2: x = -kFrameSize, y = Random::Below(576); break;
      default: x = 1024 + kFrameSize, y = Random::Below(576); break;
    }
    auto crow = NewCrow();
    // The delay of 0, 3 or 6 is drawn before the null check, so a missing crow uses the same
    // draws.
    const int delay = Random::Below(3) * 3;
    if (!crow) continue;
    crow->flipHorizontal = x > targetX ? 1 : 0;
    crow->flipVertical = 0;
    crow->x = x;
    crow->y = y;
    // Dividing by 50 aims the crow at the target in about 50 frames; from x -256 to 512, speedX is
    // 15.36.
    crow->speedX = static_cast<float>(targetX - x) / 50.0f;
    crow->speedY = static_cast<float>(targetY - y) / 50.0f;
    crow->alpha = 0.0f;
    PlaceParticle(*crow, x - kFrameSize / 2, y - kFrameSize / 2);
    StartFlying(*crow);
    crow->delay = delay;
    SetBoardAlpha(*crow->board, 0.0f);
    particles.push_back(std::move(crow));
  }
}

bool CrowEffect::InArrival(int x, int y) const {
  return x >= arrivalLeft && x < arrivalRight && y >= arrivalTop && y < arrivalBottom;
}

void CrowEffect::Update() {
  for (const auto& crow : particles) {
    // A waiting crow holds back every crow after it.
    if (crow->delay > 0) {
      --crow->delay;
      return;
    }
    // A delay of 0 means the crow appears now; -1 records that it has, so it turns opaque only
    // once.
    if (crow->delay == 0) {
      crow->delay = -1;
      crow->alpha = 255.0f;
    }
    if (crow->playMode != Objects::StopMotionAnimation::Stopped) {
      Fly(*crow);
      if (InArrival(crow->x, crow->y)) Stop(*crow);
    }
    // From 255, falling 5.1 a frame, the crow fades in about 50 frames, near its flight time.
    if (crow->alpha >= 0.0f) {
      crow->alpha -= 5.1f;
      SetBoardAlpha(*crow->board, crow->alpha);
    }
  }
}

void CrowFlyEffect::Initialize() {
  if (position.empty()) return;
  const int x0 = LayerX(position);
  // One speed, 14 to 17, for the whole flock.
  const float speed = 14.0f + static_cast<float>(Random::Below(4));
  for (int i = 0; i < kCrowCount; ++i) {
    auto crow = NewCrow();
    float dx = static_cast<float>(Random::Below(1024) - 512);
    // dy runs from -576 to -1 and is never 0, so length is never 0 and every crow heads towards
    // smaller y.
    float dy = static_cast<float>(Random::Below(576) - 576);
    if (!crow) continue;
    const float length = std::sqrt(dx * dx + dy * dy);
    dx /= length;
    dy /= length;
    crow->flipHorizontal = dx < 0.0f ? 1 : 0;
    crow->x = x0;
    crow->y = kStartY;
    crow->speedX = dx * speed;
    crow->speedY = dy * speed;
    crow->alpha = 255.0f;
    PlaceParticle(*crow, x0 - kFrameSize / 2, kStartY - kFrameSize / 2);
    StartFlying(*crow);
    SetBoardAlpha(*crow->board, 255.0f);
    particles.push_back(std::move(crow));
  }
}

void CrowFlyEffect::Update() {
  for (const auto& crow : particles) {
    if (crow->alpha >= 0.0f) {
      // Alpha falls from 255 by 4 a frame and goes below 0 on frame 64, when the crow is stopped
      // and hidden.
      crow->alpha -= 4.0f;
      SetBoardAlpha(*crow->board, crow->alpha);
    }
    if (crow->playMode == Objects::StopMotionAnimation::Stopped) continue;
    Fly(*crow);
    if (crow->alpha < 0.0f) {
      Stop(*crow);
      SetBoardAlpha(*crow->board, 0.0f);
    }
  }
}

}  // namespace Effects
