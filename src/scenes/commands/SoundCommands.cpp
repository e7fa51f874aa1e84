/*
 * Registers bgm and se. Both play through the SoundManager singleton, which loads each sound by
 * name onto its channel before playing it.
 */
#include "scenes/commands/SoundCommands.h"

#include "audio/SoundManager.h"
#include "scenario/CommandRegistrar.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "bgm", &MakeCommand<BgmCommand>);
ORVANE_REGISTER(CommandRegistrar, "se", &MakeCommand<SeCommand>);

// Play is skipped when loading does not succeed; loop is passed through as given.
void LoadAndPlay(const std::string& name, Audio::SoundChannel channel, int loop) {
  auto* sounds = Audio::SoundManager::GetInstance();
  if (sounds && sounds->Load(name, channel)) sounds->Play(name, loop);
}

}  // namespace

StateId BgmCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  auto* sounds = Audio::SoundManager::GetInstance();
  // Bgm does nothing off the play screen, whereas se still plays there.
  if (!screen || !sounds || !PassesSelectItemGate(*screen)) return StateId::Playing;
  const std::string name = element.GetAttribute("name");
  // A name takes precedence, so state is ignored whenever name is given.
  if (!name.empty()) {
    LoadAndPlay(name, Audio::Bgm, 0);
    return StateId::Playing;
  }
  const std::string state = element.GetAttribute("state");
  // Any other state value, or none, leaves the music channel as it is.
  if (state == "pause") sounds->PauseChannel(Audio::Bgm);
  if (state == "resume") sounds->PlayChannel(Audio::Bgm);
  return StateId::Playing;
}

StateId SeCommand::Execute(Scenes::Scene* scene, const Element& element) {
  const Scenes::ScenarioScene* screen = PlayScreen(scene);
  // Off the play screen neither the gate nor skipping applies, so the effect plays.
  if (screen && (!PassesSelectItemGate(*screen) || Skipping(*screen))) return StateId::Playing;
  const std::string name = element.GetAttribute("name");
  // Loop is 1 only for exactly "on".
  if (!name.empty()) LoadAndPlay(name, Audio::Se, element.GetAttribute("loop") == "on" ? 1 : 0);
  return StateId::Playing;
}

}  // namespace Scenario
