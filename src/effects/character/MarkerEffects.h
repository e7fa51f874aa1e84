#pragma once
#include <memory>

#include "effects/Effect.h"
#include "effects/particles/ImageSprite.h"
#include "objects/Layer.h"

namespace Effects {

// "回想": the recollection look, a base layer under a frame over the whole screen whose
// strength swings slowly between 64 and 255; with "夢" the base layer is left out. It
// stays until the effects are cleared.
class MemoryEffect : public Effect {
public:
  static constexpr const char* kDreamWord = "夢";
  enum Pulse : int { Rising = 0, Falling = 1 };

  ~MemoryEffect() override { MemoryEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::EffectFace; }

  Drawing::TextureBoard* baseBoard = nullptr;
  Drawing::TextureBoard* frameBoard = nullptr;
  // The frame first brightens from its starting 128.
  int pulseDirection = Rising;
};

// "グルーミング": a "good" or "bad" icon that pops up large at the effect's anchor and
// fades out in 23 frames with its sound. With an empty argument nothing is made and the
// effect ends at once.
class GroomingEffect : public Effect {
public:
  enum Kind : int { Bad = 0, Good = 1 };
  enum State : int { Popping = 0, Fading = 1, Waiting = 2, Done = 3 };
  static constexpr const char* kGoodWord = "Good";
  static constexpr int kIconSize = 64;

  ~GroomingEffect() override { GroomingEffect::Release(); }

  void Initialize() override;
  void Release() override { sprite.reset(); }
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return !sprite || sprite->state == Done ? 1 : 0; }
  int GetLayer() const override { return Objects::Mostfront; }

  std::unique_ptr<ImageSprite> sprite;
  int kind = Bad;
};

// "スキンシップ開始": the touch marker, a ring that widens and fades again and again and a
// glow that pulses, both around the anchor. Once `closing` is set the ring widens a last
// time, the glow fades, and the marker reports itself finished. The touch-area state
// builds markers of its own outside every stage: their Release frees only their boards.
class SkinshipStartEffect : public Effect {
public:
  static constexpr const char* kImages[2] = {"クリックシステム\\click02.png", "クリックシステム\\click03.png"};

  ~SkinshipStartEffect() override { SkinshipStartEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return finished; }
  int GetLayer() const override { return Objects::EffectUpper; }

  int closing = 0;
  Drawing::TextureBoard* ringBoard = nullptr;
  Drawing::TextureBoard* glowBoard = nullptr;
  int finished = 0;
  float glowAlpha = 255.0f;
  float glowStep = 10.0f;
  int ringPause = 20;

private:
  // Each true once its part has closed.
  bool StepGlow();
  bool StepRing();
  void Place();
};

}  // namespace Effects
