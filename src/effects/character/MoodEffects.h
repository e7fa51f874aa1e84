#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "effects/Effect.h"
#include "effects/particles/ImageSprite.h"
#include "effects/particles/SparkleParticle.h"
#include "objects/Layer.h"

namespace Effects {

// "シルエット": three figures of one kind fade in one after another (left, right, middle)
// and stay until the effects are cleared. With an empty argument nothing is made and the
// effect ends at once.
class SilhouetteEffect : public Effect {
public:
  enum State : int { FadingIn = 1, Holding = 4, Idle = 5 };

  ~SilhouetteEffect() override { SilhouetteEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override;
  int GetLayer() const override { return Objects::EffectUpper; }

  // The figure kind of an argument; a word not in the table gives the cat soldiers.
  static int GetKind(const std::string& argument);

  std::unique_ptr<ImageSprite> left;
  std::unique_ptr<ImageSprite> center;
  std::unique_ptr<ImageSprite> right;
  int kind = 0;
  // Nothing here starts the middle figure's fade-out that would end the effect.
  int finishedState = 0;

private:
  // One fade-in step of a side figure; true when it has just become fully visible.
  static bool FadeInSide(ImageSprite& sprite);
  void StepCenter();
};

// "オーラ": a dark blue aura added onto the picture behind the characters, at the x of
// the layer named by `position`, fading in, holding and fading out; with "暗転" the whole
// screen darkens and lightens again meanwhile. It stays until the effects are cleared;
// with an empty `position` nothing is made and the effect ends at once.
class OuraEffect : public Effect {
public:
  static constexpr const char* kAnimationName = "aura";
  static constexpr const char* kDarkenWord = "暗転";
  static constexpr std::uint32_t kAuraColour = 0xCC222244u;
  enum AuraState : int { FadingIn = 0, Holding = 1, FadingOut = 2, Faded = 3 };
  enum DarkState : int { Darkening = 0, Dark = 1, Lightening = 2 };

  ~OuraEffect() override { OuraEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return made ? 0 : 1; }
  int GetLayer() const override { return Objects::EffectLower; }

  SparkleParticles particles;
  int darken = 0;
  Drawing::TextureBoard* darkBoard = nullptr;
  int darkState = Darkening;
  int darkHold = 0;

private:
  void StepDarkening();
  static void StepAura(SparkleParticle& aura);
  int made = 0;
};

// "ポルターガイスト": five glowing lights rise across the screen again and again while
// the screen flashes red at random intervals, each flash after the first announced by its
// sound. It stays until the effects are cleared.
class PoltergeistEffect : public Effect {
public:
  static constexpr const char* kAnimationName = "GlowCL00";
  static constexpr const char* kSoundName = "se_03_011";
  static constexpr int kLightCount = 5;
  enum FlashState : int { Flashing = 0, Clear = 1, Lit = 3 };
  enum LightState : int { Waiting = 0, Rising = 2 };

  ~PoltergeistEffect() override { PoltergeistEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::EffectUpper; }

  SparkleParticles particles;
  Drawing::TextureBoard* flashBoard = nullptr;
  int flashState = Flashing;
  int flashCounter = 0;

private:
  void StepFlash();
  static void StepLight(SparkleParticle& light);
};

}  // namespace Effects
