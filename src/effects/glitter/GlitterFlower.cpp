/*
 * Flies and fades the sparkles of a glitter flower. Emit builds each sparkle's looping animation
 * from the cells of its kind's picture and a random variant. It also gives the sparkle a random
 * direction and speed from the flower's origin. Update fades, animates and moves every sparkle,
 * removes those that reach alpha 0, and then either emits more or settles to Idle, by mode.
 */
#include "effects/glitter/GlitterFlower.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/Random.h"
#include "graphics/TextureBoard.h"
#include "settings/SettingManager.h"

namespace Effects {
namespace {

using Cells = std::vector<Objects::Board>;

// `count` cells of 64 x 64 in a row from (0, y), x in steps of 64.
void Row(Cells& cells, int y, int count) {
  // For example, a count of 3 at y 6 gives cells at x 0, 64 and 128.
  for (int i = 0; i < count; ++i) cells.push_back({64 * i, y, 64, 64});
}

// The cells of a kind's picture and variant. "mouse_00.png" takes its rows at the pixel
// offsets 0 to 3 and 6, as the picture is laid out; the fourth cell of the other two
// pictures is a strip 6 pixels high.
Cells CellsOf(int kind, int variant) {
  Cells cells;
  // Kinds 1 and 2 get 12 cells (7 + 5); kind 0 gets 13 in variant 0 and 14 in variants 1 and 2.
  if (kind != 0) {
    Row(cells, 0, 7);
    cells[3].height = 6;
    Row(cells, 64, 5);
  } else if (variant == 0) {
    Row(cells, 0, 6);
    Row(cells, 6, 7);
  } else if (variant == 1) {
    Row(cells, 1, 7);
    Row(cells, 1, 7);
  } else {
    Row(cells, 2, 7);
    Row(cells, 3, 7);
  }
  return cells;
}

int CellTicks() {
  const auto* settings = Setting::SettingManager::GetInstance();
  const int fps = settings && settings->system.gameFps > 0 ? settings->system.gameFps : 60;
  // This is integer division: 60 fps gives 3 ticks per cell, 30 gives 6, and any rate above 200
  // gives 0. A missing or non-positive rate counts as 60.
  return 200 / fps;
}

}  // namespace

void GlitterAnimation::ShowFrame(const Objects::Board& cell) {
  board->SetSourceRect(cell.x, cell.y, cell.width, cell.height);
}

void GlitterFlower::Update() {
  if (visible == 0) return;
  for (auto it = sparkles.begin(); it != sparkles.end();) {
    Glitter& sparkle = **it;
    // At 5 an update, a sparkle that starts at 255 lasts 51 updates before it is erased.
    sparkle.animation.alpha = std::max(sparkle.animation.alpha - kFadeStep, 0);
    sparkle.animation.Update();
    sparkle.x += sparkle.velocityX;
    sparkle.y += sparkle.velocityY;
    // erase returns the next position, so the loop neither skips nor revisits an entry.
    it = sparkle.animation.alpha == 0 ? sparkles.erase(it) : std::next(it);
  }
  if (mode == Emitting) {
    for (int n = Random::Below(maxPerUpdate); n > 0; --n) Emit();
  } else if (mode == Stopping && sparkles.empty()) {
    mode = Idle;
  }
}

void GlitterFlower::Emit() {
  auto sparkle = std::make_unique<Glitter>();
  sparkle->kind = std::clamp(kind, 0, kKinds - 1);
  const int variant = Random::Below(kVariantCounts[sparkle->kind]);
  Objects::Animation& animation = sparkle->animation;
  animation.imageFile = EffectPicturePath(kFolder, kImageNames[sparkle->kind]);
  animation.alpha = 255;
  const int ticks = CellTicks();
  for (const Objects::Board& cell : CellsOf(sparkle->kind, variant)) {
    auto frame = std::make_unique<Objects::AnimationParts>();
    frame->duration = ticks;
    frame->rect = cell;
    animation.frames.push_back(std::move(frame));
  }
  animation.Initialize();
  animation.playMode = Objects::Loop;
  sparkle->x = originX;
  sparkle->y = originY;

  // The angle comes in 3600 steps of 0.1 degree and is converted to radians.
  const double theta = Random::Below(3600) / 10.0 * 3.14159265358979323846 / 180.0;
  int length = static_cast<int>(speed * 10.0f);
  // A speed below 0.1 truncates to 0 and takes the default length 20.
  if (length == 0) length = 20;
  // The length is spread around itself: for speed 2 it is 20 + Random::Below(20) - 10, which after
  // the division by 10 is roughly 1 to 3 pixels per update.
  length = length + Random::Below(length) - length / 2;
  const float pixels = static_cast<float>(length) / 10.0f;
  sparkle->velocityX = static_cast<float>(-std::sin(theta)) * pixels;
  // An angle of 0 gives the velocity (0, pixels), a move along +y.
  sparkle->velocityY = static_cast<float>(std::cos(theta)) * pixels;
  sparkles.push_back(std::move(sparkle));
}

void GlitterFlower::Draw() {
  if (visible == 0) return;
  for (const auto& sparkle : sparkles) {
    const Platform::Matrix at = Platform::Matrix::Translation(sparkle->x, sparkle->y, 0.0f);
    sparkle->animation.Draw(&at);
  }
}

}  // namespace Effects
