#pragma once
#include <string>

#include "effects/character/AffectionEffects.h"
#include "effects/particles/SpriteEffect.h"
#include "objects/Layer.h"

namespace Effects {

// "ウイルス": the love-up effect with virus sparkles and pictures and no sound.
class VirusEffect : public LoveUpEffect {
public:
  static constexpr const char* kFolder = "ウイルス\\";
  static constexpr const char* kVirusAnimations[3] = {"Virus01", "Virus01", "Virus01"};

protected:
  std::string ParticleAnimation() const override;
  std::string PicturePath() const override;
  void PlaySound() const override {}
};

// "ウイルス噴射": 20 sparkles spray from the lower part of the screen up and to the right
// and are thrown back below, until the effect is removed.
class VirusFlyEffect : public SpriteEffect {
public:
  static constexpr const char* kSprayAnimations[3] = {"LoveUp02", "LoveUp02", "LoveUp01"};

  void Initialize() override;
  void Update() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::EffectUpper; }
};

// "ウイルス回想": the backdrop of a recollection: a dark red veil fades in over the scene,
// four large additive virus tiles pulse and 30 sparkles rise and start again, until the
// effect is removed.
class VirusMemoryEffect : public SpriteEffect {
public:
  static constexpr const char* kMemoryAnimations[3] = {"LoveUp02", "LoveUp02", "LoveUp02"};
  enum VeilState : int { VeilFadingIn = 0, VeilDone = 3 };

  ~VirusMemoryEffect() override { VirusMemoryEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::EffectFace; }

  Drawing::TextureBoard* veil = nullptr;
  int veilState = VeilDone;

private:
  void StepVeil();
  int veilAlpha = 0;
};

}  // namespace Effects
