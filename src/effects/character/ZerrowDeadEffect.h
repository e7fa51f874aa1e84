#pragma once
#include "effects/particles/SpriteEffect.h"
#include "objects/Layer.h"

namespace Effects {

// "ゼロウ死亡": by the character standing on the layer named by `position`, twenty feathers
// appear one after another near the bottom of the screen and fly up past the top edge,
// turning slowly, while forty star sparkles rise around them, half of them added in a
// light cyan; ends when the last feather has left the screen. Without a `position` it
// shows nothing and ends at once.
class ZerrowDeadEffect : public SpriteEffect {
public:
  static constexpr const char* kFolder = "ゼロウ死亡\\";
  static constexpr const char* kFeatherImage = "feather.png";
  static constexpr const char* kParticleAnimationName = "hoshi_black01";

  void Initialize() override;
  void Update() override;
  int GetLayer() const override { return Objects::EffectUpper; }

private:
  static void StepFeather(ImageSprite& feather);
};

}  // namespace Effects
