#pragma once
#include <memory>
#include <vector>

#include "effects/Effect.h"
#include "objects/Layer.h"

namespace Effects {

// "黒い霧": ten fog bands drifting right over the background without end, over a half
// black overlay that darkens the layers below. "夢世界" and "砂煙" are the same bands
// in their own pictures, speeds and heights, without the overlay.
class FogEffect : public Effect {
public:
  // What the members of the fog family differ in.
  struct Kind {
    const char* folder;
    const char* image;
    int boardWidth;
    float baseSpeed;
    // The band's y; below 0 for the rows of `kBandRows`.
    int fixedY;
    bool overlay;
  };
  struct Band {
    Drawing::TextureBoard* board = nullptr;
    int x = 0;
    int y = 0;
    float speed = 0.0f;
  };

  ~FogEffect() override { FogEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::EffectLower; }

  std::vector<std::unique_ptr<Band>> bands;
  Drawing::TextureBoard* overlay = nullptr;

protected:
  virtual const Kind& Member() const;
};

class DreamFogEffect : public FogEffect {
protected:
  const Kind& Member() const override;
};

class SandFogEffect : public FogEffect {
protected:
  const Kind& Member() const override;
};

// "煙": a column of puffs rising one after another, a white flash over the screen and
// two wide smoke layers that drift and fade; it finishes when its timeline is over.
class SmokeEffect : public Effect {
public:
  enum State : int {
    Shown = 0,
    Done = 3,
    PuffWaiting = 2,
    FlashWaiting = 4,
    Flash = 5,
    DriftWaiting = 6,
    Drifting = 7,
  };
  struct Puff {
    Drawing::TextureBoard* board = nullptr;
    int x = 0;
    int y = 0;
    float alpha = 0.0f;
    int delay = 0;
    int duration = 0;
    int state = Done;
  };

  ~SmokeEffect() override { SmokeEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override;
  int GetLayer() const override { return Objects::EffectUpper; }

  std::vector<std::unique_ptr<Puff>> puffs;

private:
  static void Step(Puff& puff);
  static void StepFlash(Puff& puff);
  static void StepDrift(Puff& puff);
  static void CountDown(Puff& puff);
};

}  // namespace Effects
