#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "effects/stage/BgPointSet.h"
#include "objects/Layer.h"

namespace Effects {

// One row of the lamp table: the glows of one painted background, in two lists drawn
// with two pictures.
struct BgLampSet {
  static constexpr int kLampCount = 8;
  struct LampPlace {
    int x = 0;
    int y = 0;
    std::uint32_t color = 0;
    // 0: a steady lamp; any other value flickers.
    int flicker = 0;
    float scale = 1.0f;
    // The flicker profile, 0 to 2.
    int kind = 0;
  };

  std::string image;
  int fire01Count = 0;
  int fire02Count = 0;
  std::array<LampPlace, kLampCount> fire01{};
  std::array<LampPlace, kLampCount> fire02{};
};

extern const BgLampSet kBgLampTable[23];
extern const BgPointSet kBgStarTable[5];

// "背景ランプ": additive glows at the lamps of the background named by the argument,
// flickering each by its profile, until the effect is removed.
class BgLampEffect : public Effect {
public:
  enum State : int { Dimming = 0, Brightening = 1, Steady = 2 };
  struct Lamp {
    Drawing::TextureBoard* board = nullptr;
    int kind = 0;
    int state = Dimming;
  };

  ~BgLampEffect() override { BgLampEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::EffectLower; }

  // A copy of the first row keyed by that name; a copy with an empty image when none is.
  static BgLampSet FindLampSet(const std::string& name);

  std::vector<Lamp> lamps;

private:
  void AddLamps(const std::string& picture, const std::array<BgLampSet::LampPlace, BgLampSet::kLampCount>& places,
                int count);
};

// "背景星": additive stars twinkling in the night sky of the background named by the
// argument, until the effect is removed.
class BgStarEffect : public Effect {
public:
  enum State : int { Dimming = 0, Brightening = 1 };
  struct Star {
    Drawing::TextureBoard* board = nullptr;
    int delay = 0;
    int state = Dimming;
  };

  ~BgStarEffect() override { BgStarEffect::Release(); }

  void Initialize() override;
  void Release() override;
  void Update() override;
  using Effect::Draw;
  void Draw() override;
  int IsFinished() override { return 0; }
  int GetLayer() const override { return Objects::EffectLower; }

  // A copy of the first row keyed by that name; a copy with an empty image when none is.
  static BgPointSet FindPointSet(const std::string& name);

  std::vector<Star> stars;
};

}  // namespace Effects
