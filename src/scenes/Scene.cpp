#include "scenes/Scene.h"

#include "app/OrvaneApp.h"

namespace Scenes {

constexpr int kDialogYes = 2;

// The yes/no dialog comes with the display objects; until then the request is taken as
// confirmed.
void Scene::OnQuitButton(void* control) {
  if (control == nullptr) OnDialogResult("GameEnd", kDialogYes);
}

void Scene::OnDialogResult(const std::string& dialogName, int result) {
  if (result != kDialogYes || dialogName != "GameEnd") return;
  if (CMainFrame* frame = theApp.GetMainWnd()) {
    frame->closeAllowed = 1;
    frame->PostCloseMessage();
  }
}

}  // namespace Scenes
