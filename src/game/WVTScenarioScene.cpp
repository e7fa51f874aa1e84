#include "game/WVTScenarioScene.h"

#include "audio/SoundManager.h"
#include "scenes/MenuMusic.h"
#include "variables/SystemVariableManager.h"

namespace Scenes {
namespace {

ORVANE_REGISTER(Utility::Registrar<MenuMusic>, kMenuMusicName, {&WVTScenarioScene::PlayMenuBgm});

}  // namespace

void WVTScenarioScene::PlayMenuBgm() {
  auto* variables = Variable::SystemVariableManager::GetInstance();
  if (endingFlagResetPending == 1 && variables) {
    variables->SetValue(kEndingVariable, 0);
    endingFlagResetPending = 0;
  }
  if (menuBgmName.empty()) menuBgmName = kMenuTrack;
  const bool endingCleared = variables && variables->GetValue(kEndingVariable) > 0;
  const std::string track = endingCleared ? kEndingTrack : menuBgmName;
  auto* sounds = Audio::SoundManager::GetInstance();
  if (sounds && sounds->Load(track, Audio::Bgm)) sounds->Play(track, 0);
}

}  // namespace Scenes
