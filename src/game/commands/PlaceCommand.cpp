/*
 * Registers "place". On the play screen, outside skipping, jumping and a choice's item, any
 * caption already on the place layer is queued for removal. A new caption built from "name" is
 * then added to that layer. An empty name leaves the shown caption as it is.
 */
#include "game/commands/PlaceCommand.h"

#include <memory>

#include "game/objects/Place.h"
#include "scenario/CommandRegistrar.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "place", &MakeCommand<PlaceCommand>);

}  // namespace

StateId PlaceCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen || Skipping(*screen) || Jumping(*screen) || InSelectItem(*screen)) return StateId::Playing;
  const std::string placeName = element.GetAttribute("name");
  if (placeName.empty()) return StateId::Playing;
  Objects::ObjectManager& stage = screen->objectManager;
  if (Objects::Object* shown = stage.FindInLayer(Objects::Place::kLayer, Objects::Place::kObjectName))
    stage.QueueRemove(shown);
  auto caption = std::make_unique<Objects::Place>();
  caption->Initialize();
  caption->Build(placeName);
  stage.Add(std::move(caption), Objects::Place::kLayer);
  return StateId::Playing;
}

}  // namespace Scenario
