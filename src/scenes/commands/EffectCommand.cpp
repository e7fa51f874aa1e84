#include "scenes/commands/EffectCommand.h"

#include "effects/EffectManager.h"
#include "objects/TextBox.h"
#include "scenario/CommandRegistrar.h"
#include "scenario/Element.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "effect", &MakeCommand<EffectCommand>);

}  // namespace

// Inside a choice block only while jumping, outside one never while jumping; in the
// skip modes not the names marked to be skipped; no second exchange while one runs.
bool EffectCommand::Allowed(const Scenes::ScenarioScene& screen, const std::string& name) {
  const auto* effects = Effects::EffectManager::GetInstance();
  if (!effects || !PassesSelectItemGate(screen)) return false;
  if (Skipping(screen) && effects->IsSkip(name) == 1) return false;
  return !(effects->IsExchange(name) == 1 && effects->currentExchange);
}

StateId EffectCommand::Execute(Scenes::Scene* scene, const Element& element) {
  const std::string name = element.GetAttribute("name");
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  auto* effects = Effects::EffectManager::GetInstance();
  if (name.empty() || !screen || !Allowed(*screen, name)) return StateId::Playing;
  const std::string position = element.GetAttribute("position");
  const std::string argument = element.GetAttribute("argument");
  if (effects->TakeLoaded(name, position, argument)) return StateId::Playing;
  Effects::Effect* effect =
      Effects::EffectManager::AddToStage(effects->Create(name, position, argument), &screen->objectManager);
  if (!effect || effects->IsExchange(name) != 1) return StateId::Playing;
  effects->currentExchange = effect;
  if (Objects::TextBox* box = screen->GetCurrentTextBox()) box->closing = 1;
  return StateId::EffectWait;
}

}  // namespace Scenario
