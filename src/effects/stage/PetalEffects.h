#pragma once

#include "effects/Effect.h"
#include "effects/particles/SparkleParticle.h"
#include "objects/Layer.h"

namespace Effects {

// Animated petals drifting down and to the left without end. A member makes each petal's
// draws in its own order and restarts it at its own place once it has fallen 576 pixels
// of its unscaled size. A petal whose animation cannot be loaded is left out; its draws
// are still made, so the others fall as they would with it.
class PetalEffect : public Effect {
public:
  enum PetalState : int { Waiting = 0, Falling = 1 };

  ~PetalEffect() override { PetalEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::EffectUpper; }

  SparkleParticles petals;

protected:
  struct Start {
    const char* animation = "";
    // The divisor of the board's scale.
    int scaleDivisor = 1;
    float speedX = 0.0f;
    float speedY = 0.0f;
    int x = 0;
    int y = 0;
    int delay = 0;
  };

  virtual int Count() const = 0;
  // The draws of the `index`th petal, in the member's order.
  virtual Start Roll(int index) const = 0;
  virtual void Respawn(SparkleParticle& petal) const = 0;
  // The rose petals fall at once, from a board at (0, 0) at full alpha.
  virtual bool Waits() const { return true; }

private:
  void Add(const Start& start);
  void Move(SparkleParticle& petal) const;
};

// "バラ": twenty rose petals in three animations, entering from above the right half.
class RoseEffect : public PetalEffect {
protected:
  int Count() const override { return 20; }
  Start Roll(int index) const override;
  void Respawn(SparkleParticle& petal) const override;
  bool Waits() const override { return false; }
};

// The thirty-petal members: each petal waits its delay at its start before it falls; the
// animations from `firstLarge` on are drawn larger and fall more slowly.
class WaitingPetalEffect : public PetalEffect {
public:
  struct Member {
    const char* const* animations;
    int kinds;
    int firstLarge;
    int speedRange;
    int slowest;
    int scaleBase;
    int largeScaleBase;
    int largeSpeedXBase;
    int respawnLeft;
  };

protected:
  int Count() const override { return 30; }
  Start Roll(int index) const override;
  void Respawn(SparkleParticle& petal) const override;
  virtual const Member& Kind() const = 0;
};

// "ネリア歌": black roses and stars.
class RoseBlackEffect : public WaitingPetalEffect {
protected:
  const Member& Kind() const override;
};

// "バラカラフル": roses of six colours and two hearts.
class RoseColorfulEffect : public WaitingPetalEffect {
protected:
  const Member& Kind() const override;
};

// "桜": cherry blossoms, smaller and slower.
class SakuraEffect : public WaitingPetalEffect {
protected:
  const Member& Kind() const override;
};

}  // namespace Effects
