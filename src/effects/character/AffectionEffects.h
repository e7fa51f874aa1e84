#pragma once
#include <memory>
#include <string>

#include "effects/NamePair.h"
#include "effects/particles/SpriteEffect.h"
#include "objects/Layer.h"

namespace Effects {

// "好感度上昇": by the character standing on the layer named by `position`, 40 sparkles
// rise and six copies of the character's love-up picture float up, turning, growing and
// fading; ends when the six pictures have faded. Without a `position` it shows nothing
// and ends at once.
class LoveUpEffect : public SpriteEffect {
public:
  static constexpr const char* kFolder = "好感度上昇\\";
  static constexpr const char* kParticleAnimationName = "LoveUp01";
  static constexpr const char* kSound = "S_se_007";
  static const NamePair kImageTable[12];

  // The love-up picture of a character; "koukan_up_ch01.png" for an empty name or one in
  // no row.
  static std::string GetImageName(const std::string& name);

  void Initialize() override;
  void Update() override;
  int GetLayer() const override { return Objects::EffectUpper; }

protected:
  // What the virus effect changes: each sparkle's animation, the pictures, the sound.
  virtual std::string ParticleAnimation() const { return kParticleAnimationName; }
  virtual std::string PicturePath() const;
  virtual void PlaySound() const { PlayEffectSound(kSound); }

private:
  static void StepPicture(ImageSprite& picture);
};

// "ルート好感度": for the route named by the argument ("猫", "狼" or "家族"; any other word
// is the cat's) the screen darkens, the route's inner picture and then its base fade in
// and hold, the darkening lifts and both pictures fade; the route's sound plays once.
// Without an argument it shows nothing and ends at once.
class RouteLoveUpEffect : public Effect {
public:
  static constexpr const char* kFolder = "ルート好感度\\";
  struct Route {
    const char* word;
    const char* innerPicture;
    const char* basePicture;
    const char* sound;
  };
  static const Route kRoutes[3];

  enum Phase : int { Darkening = 0, Lightening = 1, Showing = 5, Closing = 7 };

  ~RouteLoveUpEffect() override { RouteLoveUpEffect::Release(); }

  // 0 cat, 1 wolf, 2 family; 0 for an empty or other word.
  static int GetRouteIndex(const std::string& word);

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override;
  int GetLayer() const override { return Objects::Mostfront; }

  std::unique_ptr<ImageSprite> inner;
  std::unique_ptr<ImageSprite> base;
  Drawing::TextureBoard* backdrop = nullptr;
  // Closing: nothing was made, the effect is done.
  int phase = Closing;
  int route = 0;

private:
  void StepBackdrop(int change, int limit, int next);
  void StepInner();
  void StepBase();
  int backdropAlpha = 0;
};

}  // namespace Effects
