#pragma once
#include <string>

#include "effects/EffectManager.h"
#include "effects/exchange/ExchangeEffect.h"
#include "objects/ObjectManager.h"

namespace Effects {

// The inner exchange of a Start or End effect, as long as a stage still holds it; one
// that was removed counts as finished and is never read again.
template <class Inner>
int InnerFinished(const Handle<Inner>& target) {
  Inner* inner = target.Get();
  return inner && inner->GetManager() ? inner->finished : 1;
}

// What the script starts: builds its family's inner exchange, which does the work, and
// ends with it. `Family` gives the inner class and name, what it passes on and how the
// inner begins.
template <class Family>
class ExchangeStart : public ExchangeEffect {
public:
  using Inner = typename Family::Inner;

  ExchangeStart() : ExchangeEffect(Family::kStartState) {}

  void Initialize() override {
    auto* effects = EffectManager::GetInstance();
    if (!effects) return;
    std::unique_ptr<Effect> built =
        effects->Build(Family::kInnerName, Objects::kLayerTable[Objects::Mostfront],
                       Family::kPassArgument ? argument : std::string());
    if (!built) return;
    built->Initialize();
    auto* inner = dynamic_cast<Inner*>(built.get());
    if (!EffectManager::AddToStage(std::move(built), EffectManager::CurrentStage())) return;
    target = inner;
    if (inner) Family::Begin(*inner);
  }
  void Release() override { target = {}; }
  void Update() override { finished = InnerFinished(target); }
  void Draw() override {}
  int IsFinished() override { return finished; }

  int finished = 0;
  Handle<Inner> target;
};

// What the script ends with: asks the running inner exchange of its family to reveal the
// new stage; without one it finishes at once. Its release gives the message window of
// the scene it was made on back its input.
template <class Family>
class ExchangeEnd : public ExchangeEffect {
public:
  using Inner = typename Family::Inner;

  ExchangeEnd() : ExchangeEffect(2) {}
  ~ExchangeEnd() override { ExchangeEnd::Release(); }

  void Initialize() override {
    home = EffectManager::CurrentStage();
    Objects::Object* found = home ? home->FindInLayer(Objects::Mostfront, Family::kInnerName) : nullptr;
    target = dynamic_cast<Inner*>(found);
    if (Inner* inner = target.Get())
      Family::Request(*inner);
    else
      finished = 1;
  }
  void Release() override {
    target = {};
    if (auto* effects = EffectManager::GetInstance(); effects && home) effects->ReopenMessageWindow(home);
    home = nullptr;
  }
  void Update() override {
    finished = InnerFinished(target);
    if (finished == 1 && EffectManager::GetInstance() && EffectManager::GetInstance()->currentExchange.Get() == this)
      ClearCurrentExchange();
  }
  void Draw() override {}
  int IsFinished() override { return finished; }

  int finished = 0;
  Handle<Inner> target;
};

}  // namespace Effects
