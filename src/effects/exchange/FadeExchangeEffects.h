#pragma once
#include <string>

#include "effects/exchange/ExchangeEffect.h"

namespace Effects {

// The inner effects of the four fade exchanges. Each covers the frozen screen, holds,
// and (but the colour fade-in) reveals the new stage when its End effect asks; one alpha
// per cover, but the wipe, which works column by column.
class FadeExchangeEffect : public ExchangeEffect {
public:
  void Draw() override {}
  int IsFinished() override { return finished; }

  int finished = 0;
  int endRequested = 0;
};

// "色つきフェードインエフェクト": a cover of the colour fades away in front of the frozen
// screen; its End cuts to the new stage.
class ColorFadeInExchangeEffect : public FadeExchangeEffect {
public:
  static constexpr const char* kName = "色つきフェードインエフェクト";
  void Initialize() override;
  void Update() override;
  int step = 10;
};

// "色つきフェードアウトエフェクト": a cover of the colour fades in, holds, and fades out
// over the new stage.
class ColorFadeOutExchangeEffect : public FadeExchangeEffect {
public:
  static constexpr const char* kName = "色つきフェードアウトエフェクト";
  void Initialize() override;
  void Update() override;
  int step = 10;
};

// "ゆっくり暗転エフェクト": the frozen screen fades out over black, which later fades out
// over the new stage.
class FadeOutExchangeEffect : public FadeExchangeEffect {
public:
  static constexpr const char* kName = "ゆっくり暗転エフェクト";
  static constexpr const char* kCoverName = "FadeOutBlackBoard";
  void Initialize() override;
  void Update() override;
  int step = 5;
};

// "フェード左からエフェクト": a soft edge wipes the frozen screen away from the left onto
// the picture "黒演出.png", and later wipes that away onto the new stage.
class LeftFadeOutExchangeEffect : public FadeExchangeEffect {
public:
  static constexpr const char* kName = "フェード左からエフェクト";
  static constexpr const char* kCoverName = "LeftFadeOutBlackBoard";
  static constexpr int kEdgeWidth = 100;
  void Initialize() override;
  void Update() override;
  // x of the wipe's edge.
  int edge = 0;
};

}  // namespace Effects
