#pragma once
#include <array>
#include <vector>

#include "effects/Effect.h"
#include "objects/Layer.h"

namespace Objects {
class Background;
}

namespace Effects {

// "背景フェード": starts the fade in or out that every background of the named layer
// carries out by itself, and waits for it. The backgrounds belong to the stage: they
// are held weakly and forgotten once they leave it.
class BackgroundFadeEffect : public Effect {
public:
  ~BackgroundFadeEffect() override { BackgroundFadeEffect::Release(); }

  void Initialize() override;
  void Release() override { backgrounds.clear(); }
  void Update() override;
  using Effect::Draw;
  void Draw() override {}
  int IsFinished() override;
  // The layer named by the position; a name that is no layer gives one no stage has,
  // so that the effect is never placed.
  int GetLayer() const override { return fadeLayer; }

  std::vector<Handle<Objects::Background>> backgrounds;
  int fadeLayer = Objects::BackgroundLower;
};

// "背景涙": three tear drops over the scene, one after another: each fades in, holds
// for 300 frames and fades away; the effect ends when all three are gone.
class BgTearDropEffect : public Effect {
public:
  enum State : int { Appearing = 0, Holding = 1, Vanishing = 2, Gone = 3 };
  struct Drop {
    Drawing::TextureBoard* board = nullptr;
    int x = 0;
    int y = 0;
    float rotation = 0.0f;
    float scale = 1.0f;
    float alpha = 0.0f;
    int delay = 0;
    int state = Appearing;
  };

  ~BgTearDropEffect() override { BgTearDropEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override;
  int GetLayer() const override { return Objects::EffectUpper; }

  std::vector<Drop> drops;

private:
  static void Step(Drop& drop);
};

}  // namespace Effects
