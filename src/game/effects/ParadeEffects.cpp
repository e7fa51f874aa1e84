#include "game/effects/ParadeEffects.h"

#include <algorithm>

#include "effects/EffectSupport.h"
#include "effects/Random.h"
#include "graphics/TextureBoard.h"
#include "platform/system/Clock.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "背景パレード", &Make<BgParadeEffect>);
ORVANE_REGISTER(EffectRegistrar, "フォトオープン", &Make<PhotoOpenEffect>);

// Where a parade figure stands: a random row draws x first, then y, inside the rectangle
// of its points 0 and 1.
void PlaceFigure(const BgPointSet& set, int figure, int& x, int& y) {
  if (set.random != 1) {
    const auto& point = set.points[static_cast<std::size_t>(std::clamp(figure, 0, BgPointSet::kPointCount - 1))];
    x = point.x;
    y = point.y;
    return;
  }
  x = set.points[0].x + Random::Below(set.points[1].x - set.points[0].x);
  y = set.points[0].y + Random::Below(set.points[1].y - set.points[0].y);
}

}  // namespace

const BgPointSet kBgParadeTable[1] = {
    {BgParadeEffect::kDefaultBackground, 30, 0x88FFFFFFu, 1, {{{0, 100}, {1024, 400}}}},
};

BgPointSet BgParadeEffect::FindPointSet(const std::string& backgroundName) {
  BgPointSet found = kBgParadeTable[0];
  found.image.clear();
  if (backgroundName.empty()) return found;
  for (const BgPointSet& row : kBgParadeTable)
    if (row.image == backgroundName) return row;
  return found;
}

// A figure's numbers are drawn whether or not its animation loads, so that the figures
// that do show stand where they would with every one.
void BgParadeEffect::Initialize() {
  const BgPointSet set = FindPointSet(argument.empty() ? kDefaultBackground : argument);
  if (set.image.empty()) return;
  const int count = set.PlaceableCount(name);
  for (int i = 0; i < count; ++i) {
    auto figure = SparkleParticle::Create(kFigureAnimation);
    int x = 0, y = 0;
    PlaceFigure(set, i, x, y);
    const int alpha = 150 - Random::Below(50);
    const int delay = Random::Below(90);
    if (!figure) continue;
    figure->speedX = figure->speedY = 0.0f;
    SetCornerColours(figure->board, set.color);
    figure->x = x;
    figure->y = y;
    figure->board->blendMode = Drawing::BlendMode::Additive;
    SetBoardAlpha(*figure->board, static_cast<float>(alpha));
    figure->board->x = x;
    figure->board->y = y;
    figure->state = Resting;
    figure->delay = delay;
    figure->playMode = SparkleParticle::Stopped;
    figure->frameIndex = 0;
    figure->lastChange = 0;
    particles.push_back(std::move(figure));
  }
}

// One pass of the animation, then a rest of 90 to 119 frames.
void BgParadeEffect::Update() {
  for (auto& figure : particles) {
    if (figure->state == Playing) {
      if (figure->playMode == SparkleParticle::Stopped) {
        figure->state = Resting;
        figure->delay = Random::Below(30) + 90;
      }
    } else if (--figure->delay <= 0) {
      figure->playMode = SparkleParticle::Once;
      figure->frameIndex = 0;
      figure->lastChange = Platform::TimeGetTime();
      figure->state = Playing;
      figure->delay = 0;
    }
    figure->Update();
  }
}

// The burst's centre is (996, 430), less half a sparkle.
void PhotoOpenEffect::Initialize() {
  glitter.kind = 1;
  glitter.originX = 964.0f;
  glitter.originY = 398.0f;
  glitter.maxPerUpdate = 2;
  glitter.speed = 1.0f;
  glitter.mode = GlitterFlower::Emitting;
  glitter.visible = 1;
  countdown = kCountdown;
}

void PhotoOpenEffect::Update() {
  glitter.Update();
  if (--countdown > kStopAt) return;
  countdown = 0;
  if (glitter.mode == GlitterFlower::Emitting) glitter.mode = GlitterFlower::Stopping;
}

}  // namespace Effects
