#include "scenario/states/EffectWaitState.h"

namespace Scenario {

StateId EffectWaitState::Update(IScenarioScreen&) {
  const auto* exchange = IScreenExchange::GetInstance();
  return exchange && exchange->IsExchangeRunning() ? StateId::EffectWait : StateId::Playing;
}

}  // namespace Scenario
