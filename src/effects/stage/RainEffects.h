#pragma once
#include <memory>
#include <vector>

#include "effects/Effect.h"
#include "objects/Layer.h"

namespace Effects {

// "雨": 300 streaks falling without end, straight down or, with the argument "斜め",
// slanted to the left.
class RainEffect : public Effect {
public:
  enum DropState : int { Falling = 0, WaitingAtTop = 1 };
  struct Drop {
    Drawing::TextureBoard* board = nullptr;
    // The drop's centre.
    int x = 0;
    int y = 0;
    float speedX = 0.0f;
    float speedY = 0.0f;
    int delay = 0;
    int state = Falling;
  };

  ~RainEffect() override { RainEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::EffectUpper; }

  std::vector<std::unique_ptr<Drop>> drops;
  int kind = 1;

protected:
  // A drop of the current kind at its start, centre (x, y).
  void AddDrop(int x, int y);
  // Moves a falling drop; true when it has passed the bottom and restarted at the top.
  bool Fall(Drop& drop) const;
};

// "雨ふりはじめ": three drops for the given number of milliseconds, each waiting a
// second at the top before it falls again; then the effect finishes.
class RainStartEffect : public RainEffect {
public:
  static constexpr int kFinished = 3;

  void Initialize() override;
  void Update() override;
  int IsFinished() override { return finished == kFinished ? 1 : 0; }

  int framesLeft = 0;
  int finished = 0;
};

}  // namespace Effects
