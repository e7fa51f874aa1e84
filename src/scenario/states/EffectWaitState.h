#pragma once
#include "scenario/states/ForwardingState.h"
#include "util/Singleton.h"

namespace Scenario {

// What the effect wait needs of the effects: whether a screen exchange is still before
// its switching phase. The effect manager implements it; without one nothing holds up
// play.
class IScreenExchange : public Utility::Singleton<IScreenExchange> {
public:
  ~IScreenExchange() override = default;
  virtual bool IsExchangeRunning() const = 0;
};

// Waits for the running screen exchange, in every mode.
class EffectWaitState : public ForwardingState {
public:
  StateId Update(IScenarioScreen& screen) override;
  StateId UpdateAuto(IScenarioScreen& screen) override { return UpdateDefault(screen); }
  StateId UpdateSkip(IScenarioScreen& screen) override { return UpdateDefault(screen); }
};

}  // namespace Scenario
