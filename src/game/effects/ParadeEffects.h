#pragma once
#include "effects/Effect.h"
#include "effects/glitter/GlitterFlower.h"
#include "effects/particles/ParticleEffect.h"
#include "effects/stage/BgPointSet.h"
#include "objects/Layer.h"

namespace Effects {

// The point table of the parade: where its figures may stand on each background.
extern const BgPointSet kBgParadeTable[1];

// "背景パレード": small additive figures scattered over the parade background of the
// amusement park, each playing once, resting a while and playing again, until the effect
// is removed. A background in no row of the table shows nothing.
class BgParadeEffect : public ParticleEffect {
public:
  static constexpr const char* kDefaultBackground = "デート・遊園地内パレード.png";
  static constexpr const char* kFigureAnimation = "LoveUP01";
  enum FigureState : int { Playing = 0, Resting = 1 };

  // A copy of the row of that background; row 0 with an empty image for an empty name
  // or one in no row.
  static BgPointSet FindPointSet(const std::string& backgroundName);

  void Initialize() override;
  void Update() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::EffectLower; }
};

// "フォトオープン": a burst of sparkles at the lower right of the screen for 80 frames; it
// ends once the last sparkle has faded.
class PhotoOpenEffect : public Effect {
public:
  static constexpr int kCountdown = 100;
  // The burst stops when the countdown comes down to this.
  static constexpr int kStopAt = 20;

  ~PhotoOpenEffect() override { PhotoOpenEffect::Release(); }

  void Initialize() override;
  void Release() override { glitter.Release(); }
  // The sparkles, then one step of the countdown; only an update counts, so the burst
  // lasts the same frames however often it is asked whether it is finished.
  void Update() override;
  using Effect::Draw;
  void Draw() override { glitter.Draw(); }
  int IsFinished() override { return glitter.IsFinished(); }
  int GetLayer() const override { return Objects::Mostfront; }

  GlitterFlower glitter;
  int countdown = 0;
};

}  // namespace Effects
