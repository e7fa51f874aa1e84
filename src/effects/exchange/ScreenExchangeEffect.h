#pragma once
#include "effects/exchange/ExchangeEffect.h"

namespace Effects {

// "場面転換エフェクト": the picture "screen.png" covers the frozen screen pixel by pixel
// in the order of the mask "mask.png" (dark areas last) and uncovers the new stage in the
// reverse order; each pixel's alpha moves by 10 a frame.
class ScreenExchangeEffect : public ExchangeEffect {
public:
  static constexpr const char* kName = "場面転換エフェクト";
  static constexpr const char* kFolder = "画面転換\\";
  static constexpr int kStep = 10;

  void Initialize() override;
  void Update() override;
  void Draw() override {}
  int IsFinished() override { return finished; }

  // Start covering, with the exchange sound.
  void Begin();
  // Start revealing: the alpha starts again from the mask.
  void End();

  int finished = 0;

private:
  void LoadMask();
  // Covered or revealed: the wait ends.
  void CompletePhase();
};

}  // namespace Effects
