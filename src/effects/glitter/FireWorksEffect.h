#pragma once
#include <array>

#include "effects/Effect.h"
#include "objects/Layer.h"

namespace Effects {

// "花火": pairs of additive bursts that grow and fade at a random place in random
// colours, each launch with its sound, until the effect is removed. It lies behind the
// characters.
class FireWorksEffect : public Effect {
public:
  static constexpr const char* kSound = "se_04_033b";

  enum Phase : int { Growing = 0, Waiting = 1, Fading = 2, Done = 3 };

  struct Burst {
    Drawing::TextureBoard* board = nullptr;
    int x = 0;
    int y = 0;
    float rotation = 0.0f;
    float scale = 0.0f;
    float maxScale = 1.0f;
    float alpha = 255.0f;
    int hold = 0;
    int phase = Growing;
  };

  ~FireWorksEffect() override { FireWorksEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::EffectLower; }

  // Burst 0, "fireworks_00.png" at the centre, keeps scale 0 and is never stepped; bursts
  // 1 and 2 are the pair. Like the flash board, which keeps alpha 0, burst 0 is drawn
  // every frame and never shows.
  std::array<Burst, 3> bursts;
  Drawing::TextureBoard* flashBoard = nullptr;

private:
  static void Step(Burst& burst);
  void Relaunch();
  static void Show(Burst& burst);
};

}  // namespace Effects
