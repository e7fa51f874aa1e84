/*
 * Registers the movie, asksave and save tags and runs them. Movie and asksave both fade every
 * sound out and return SceneWait, so the script waits. Movie pushes a movie screen over the play
 * screen. Asksave moves the line that play resumes from to the one after the tag. Save writes the
 * system variables into the save database on any scene and returns Playing whatever happens.
 */
#include "scenes/commands/MovieAndSaveCommands.h"

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "io/DataBaseManager.h"
#include "scenario/CommandRegistrar.h"
#include "scenes/MovieScene.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "variables/SystemVariableManager.h"

namespace Scenario {
namespace {

ORVANE_REGISTER(CommandRegistrar, "movie", &MakeCommand<MovieCommand>);
ORVANE_REGISTER(CommandRegistrar, "asksave", &MakeCommand<AskSaveCommand>);
ORVANE_REGISTER(CommandRegistrar, "save", &MakeCommand<SaveCommand>);

// Fade length in milliseconds for FadeOutChannel; the channel passed with it is -1, which the
// header describes as every sound fading out.
constexpr int kFadeOutMs = 100;

void FadeOutAllSounds() {
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->FadeOutChannel(-1, kFadeOutMs);
}

// The movie screen is made only over a play screen: one made for no screen would start
// its movie unseen.
void PushMovie(Scenes::ScenarioScene& screen, const std::string& file) {
  auto* manager = Scenes::SceneManager::GetInstance();
  if (!manager) return;
  // When the created scene is not a MovieScene, nothing is pushed and the play screen stays on
  // top.
  auto* movieScene = dynamic_cast<Scenes::MovieScene*>(manager->CreateScene("MovieScene"));
  if (!movieScene) return;
  movieScene->movieName = file;
  manager->PushScene(movieScene, &screen);
}

}  // namespace

StateId MovieCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  // A null scene or a jump skips both the movie and the fade. On a scene that is not the play
  // screen, no movie is pushed, but the sounds still fade and SceneWait is returned.
  if (!scene || (screen && Jumping(*screen))) return StateId::Playing;
  const std::string file = element.GetAttribute("file");
  if (file.empty()) {
    Debug::DebugManager::Log("<movie>：fileの指定が必要です。");
    return StateId::Playing;
  }
  if (screen) PushMovie(*screen, file);
  FadeOutAllSounds();
  return StateId::SceneWait;
}

StateId AskSaveCommand::Execute(Scenes::Scene* scene, const Element& element) {
  Scenes::ScenarioScene* screen = PlayScreen(scene);
  if (!screen) return StateId::Playing;
  if (Jumping(*screen)) {
    screen->EndJump();
    screen->conductor.mode = PlayMode::Normal;
    if (Objects::TextBox* box = screen->GetCurrentTextBox()) box->HideNow();
    screen->openTextBoxAtNextLetter = true;
  }
  // element.line + 1, so that a save made while waiting here resumes after this tag instead of
  // reaching it again.
  screen->conductor.SetResumeLine(element.line + 1);
  FadeOutAllSounds();
  return StateId::SceneWait;
}

StateId SaveCommand::Execute(Scenes::Scene*, const Element&) {
  auto* databases = IO::DataBaseManager::GetInstance();
  auto* system = Variable::SystemVariableManager::GetInstance();
  if (!databases || !system) return StateId::Playing;
  // When the save data cannot be made ready, the refusal is reported under the tag's name and the
  // variables are not written.
  if (!databases->EnsureSaveData()) {
    databases->TellRefusal("<save>");
    return StateId::Playing;
  }
  if (!system->Serialize(databases->saveData)) databases->saveData.LogFailure("The system variables were not saved");
  return StateId::Playing;
}

}  // namespace Scenario
