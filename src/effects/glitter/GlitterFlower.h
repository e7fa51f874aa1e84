#pragma once
#include <list>
#include <memory>

#include "effects/Effect.h"
#include "objects/Animation.h"
#include "objects/Layer.h"

namespace Effects {

// A sparkle's animation. Its board is one 64 x 64 cell; a cell of another size (the strip
// of 64 x 6 in "pink.png" and "yellow.png") is stretched over the whole board.
class GlitterAnimation : public Objects::Animation {
protected:
  void ShowFrame(const Objects::Board& cell) override;
};

// One sparkle of a glitter flower: an animated picture flying at a fixed velocity.
class Glitter {
public:
  ~Glitter() { animation.Release(); }

  GlitterAnimation animation;
  float velocityX = 0.0f;
  float velocityY = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  int kind = 0;
};

// A sparkle source held and driven by another object (never registered): while it emits,
// every update sends a few sparkles from its origin in random directions, each fading
// out as it flies.
class GlitterFlower : public Effect {
public:
  static constexpr int kKinds = 3;
  static constexpr const char* kImageNames[kKinds] = {"mouse_00.png", "pink.png", "yellow.png"};
  static constexpr int kVariantCounts[kKinds] = {3, 1, 1};
  static constexpr const char* kFolder = "キラキラ\\";
  static constexpr int kFadeStep = 5;

  enum Mode : int { Emitting = 0, Idle = 1, Stopping = 2 };

  void Initialize() override {}
  // Every sparkle goes at once.
  void Release() override { sparkles.clear(); }
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return mode == Idle ? 1 : 0; }
  int GetLayer() const override { return Objects::EffectUpper; }

  float originX = 0.0f;
  float originY = 0.0f;
  int mode = Idle;
  // An emitting update makes up to one less than this many sparkles; none below 2.
  int maxPerUpdate = 5;
  // The sparkle picture; a value outside 0 to 2 takes the nearest.
  int kind = 0;
  float speed = 2.0f;
  std::list<std::unique_ptr<Glitter>> sparkles;

private:
  void Emit();
};

}  // namespace Effects
