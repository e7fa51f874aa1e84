/*
 * Registers "voice". Execute chooses between two paths. The unbound path, for a monologue with no
 * "object" or for the phone box, only plays the voice for the current box. The bound path also
 * names the voice in the box and ties it to each listed layer and to the waiting "set" commands.
 * On both paths, skipping or a failed load marks the box's voice as ended instead of playing it.
 */
#include "game/commands/VoiceCommand.h"

#include <vector>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "scenario/CommandRegistrar.h"
#include "scenario/ScenarioExecutor.h"
#include "scenes/ScenarioScene.h"
#include "util/TextUtility.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "voice", &MakeCommand<VoiceCommand>);

constexpr const char* kTargetDelimiters = " ,";

bool LoadVoice(const std::string& voice) {
  auto* sounds = Audio::SoundManager::GetInstance();
  // Load must return nonzero. A missing sound manager counts as a failed load.
  return sounds && sounds->Load(voice, Audio::Voice) != 0;
}

// The box listens before the voice starts, so that no end notice can come unheard.
void PlayFor(Objects::TextBox* box, const std::string& voice) {
  if (box) box->ListenToVoice(voice);
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->Play(voice, 0);
}

void MarkEnded(Objects::TextBox* box) {
  if (box) box->voiceEnded = 1;
}

}  // namespace

StateId VoiceCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen || !PassesSelectItemGate(*screen)) return StateId::Playing;
  const std::string voice = element.GetAttribute("name");
  if (voice.empty()) {
    Debug::DebugManager::Log("<voice>：nameの指定が必要です。");
    return StateId::Playing;
  }
  const std::string targets = element.GetAttribute("object");
  const std::string& boxName = screen->currentTextBoxName;
  // Cleared for every voice command that gets this far, whichever path follows and whether or not
  // the voice plays.
  screen->conductor.newPage = 0;
  // The phone box always takes the unbound path, even with "object" set. A monologue with "object"
  // set takes the bound one.
  if ((targets.empty() && boxName == Objects::TextBoxTypeNames::Monologue) ||
      boxName == Objects::TextBoxTypeNames::MobilePhone)
    return PlayUnbound(*screen, voice);
  return PlayBound(*screen, voice, targets);
}

StateId VoiceCommand::PlayUnbound(Scenes::ScenarioScene& screen, const std::string& voice) {
  Objects::TextBox* box = screen.GetCurrentTextBox();
  if (Skipping(screen) || !LoadVoice(voice)) {
    MarkEnded(box);
    return StateId::Playing;
  }
  PlayFor(box, voice);
  return StateId::Playing;
}

StateId VoiceCommand::PlayBound(Scenes::ScenarioScene& screen, const std::string& voice, const std::string& targets) {
  Objects::TextBox* box = screen.GetCurrentTextBox();
  // The name is stored before the skip and load check, so the box holds it even when nothing
  // plays.
  if (box) box->voiceName = voice;
  if (Skipping(screen) || !LoadVoice(voice)) {
    MarkEnded(box);
    return StateId::Playing;
  }
  std::vector<std::string> layers;
  // "object" may list several layers separated by spaces or commas.
  Utility::Split(targets, kTargetDelimiters, layers);
  for (const std::string& layer : layers) screen.objectManager.BindVoiceToLayer(layer, voice);
  PlayFor(box, voice);
  BindWaitingSets(screen, voice, targets);
  return StateId::Playing;
}

void VoiceCommand::BindWaitingSets(Scenes::ScenarioScene& screen, const std::string& voice,
                                   const std::string& targets) {
  // Only pending "set" elements get the two attributes; the others are left alone.
  for (const auto& waiting : screen.conductor.executor->pending) {
    if (waiting->element->name != "set") continue;
    waiting->element->AddAttribute("voicefile", voice);
    waiting->element->AddAttribute("voicetarget", targets);
  }
}

}  // namespace Scenario
