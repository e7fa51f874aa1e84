/*
 * Registers "vsbar". On the battle scene it turns "partner" into a gauge character number and
 * rebuilds the gauge for it. An empty or unknown name is logged, and the gauge stays as it was.
 */
#include "game/commands/VSBarCommand.h"

#include "debug/DebugManager.h"
#include "game/scenes/VSScene.h"
#include "scenario/CommandRegistrar.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "vsbar", &MakeCommand<VSBarCommand>);

}  // namespace

StateId VSBarCommand::Execute(Scenes::Scene* scene, const Element& element) {
  auto* battle = dynamic_cast<Scenes::VSScene*>(scene);
  if (!battle) return StateId::Playing;
  const std::string partnerName = element.GetAttribute("partner");
  if (partnerName.empty()) {
    Debug::DebugManager::Log("<vsbar>:partnerの指定が必要です");
    return StateId::Playing;
  }
  const int number = Objects::VSBar::FindCharacter(partnerName);
  if (number < 0) {
    Debug::DebugManager::Log("<vsbar>:指定のpartnerは無効です(" + partnerName + ")");
    return StateId::Playing;
  }
  // The old gauge is released on the same object before it is set up again.
  battle->vsBar.Release();
  battle->vsBar.Setup(number);
  return StateId::Playing;
}

}  // namespace Scenario
