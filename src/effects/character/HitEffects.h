#pragma once
#include <string>

#include "effects/Effect.h"
#include "effects/particles/SparkleParticle.h"
#include "objects/Layer.h"

namespace Effects {

// A blow on the character of the layer named by `position`: one sheet animation played
// once over it. Without `position`, or without its animation, nothing shows and the
// effect ends at once.
class HitAnimationEffect : public Effect {
public:
  enum State : int { Playing = 0, Done = 3 };

  struct Look {
    const char* animationName;
    // The frame width the animation is centred by, whatever its file says.
    int frameWidth;
    int top;
    float scale;
    float startAlpha;
  };

  explicit HitAnimationEffect(const Look& look) : look(look) {}
  ~HitAnimationEffect() override { HitAnimationEffect::Release(); }

  void Initialize() override;
  void Release() override { particles.clear(); }
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override;
  int GetLayer() const override { return Objects::EffectUpper; }

  SparkleParticles particles;

private:
  const Look look;
};

// "攻撃ヒット殴る": a punch burst at twice its size.
class AttackEffect : public HitAnimationEffect {
public:
  static constexpr const char* kAnimationName = "attack_w";
  AttackEffect() : HitAnimationEffect({kAnimationName, 128, 256 - 128 / 2, 2.0f, 200.0f}) {}
};

// "攻撃ヒット斬る": a slash at twice its size.
class CutEffect : public HitAnimationEffect {
public:
  static constexpr const char* kAnimationName = "cut";
  CutEffect() : HitAnimationEffect({kAnimationName, 256, 256 - 256 / 2, 2.0f, 200.0f}) {}
};

// "ハルデ爆発": an explosion hanging from the top of the screen.
class HammarBombEffect : public HitAnimationEffect {
public:
  static constexpr const char* kAnimationName = "bomb";
  HammarBombEffect() : HitAnimationEffect({kAnimationName, 128, 0, 1.0f, 255.0f}) {}
};

// "血痕": a flash picture for four frames, then the stain fading in, holding and fading
// out; it ends once frame 131 has been drawn.
class BloodEffect : public Effect {
public:
  static constexpr const char* kStainImage = "blood1.png";
  static constexpr const char* kFlashImage = "blood2.png";
  static constexpr int kLastFrame = 131;

  ~BloodEffect() override { BloodEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return finished; }
  int GetLayer() const override { return Objects::EffectUpper; }

  // The stain's alpha for the draw at a frame; negative where the last one stays.
  static int StainAlpha(int frame);

  Drawing::TextureBoard* stainBoard = nullptr;
  Drawing::TextureBoard* flashBoard = nullptr;
  int frameCount = 0;
  int finished = 0;
};

}  // namespace Effects
