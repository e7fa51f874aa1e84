/*
 * Implements probe scenes and a fake dialog that record each lifecycle call, input event and
 * dialog answer as one line in a shared log. Tests drain that log with Take and compare it against
 * an expected sequence. ProbeScene can also reopen a dialog from inside its answer. ColourScene
 * fills the game picture with one colour through a blank texture board. FakeDialog keeps a pointer
 * to the newest instance so a test can set its result.
 */
#include "scenes/SceneProbes.h"

#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "scenes/SceneManager.h"

namespace SceneProbes {

// A function-local static, so the log is created on first use and every probe in the process
// writes to the same one.
Log& Shared() {
  static Log log;
  return log;
}

Log Take() {
  Log taken;
  // Swapping empties the shared log in one step, so each Take returns only what happened since the
  // previous Take.
  taken.swap(Shared());
  return taken;
}

ProbeScene::ProbeScene(const std::string& probeName) { name = probeName; }
ProbeScene::~ProbeScene() { Shared().push_back("delete " + name); }
void ProbeScene::Initialize() {
  Scene::Initialize();
  Shared().push_back("init " + name);
}
void ProbeScene::Release() {
  Scene::Release();
  Shared().push_back("release " + name);
}
void ProbeScene::Update() { Shared().push_back("update " + name); }
void ProbeScene::Activate() { Shared().push_back("activate " + name); }
void ProbeScene::Deactivate() { Shared().push_back("deactivate " + name); }
void ProbeScene::OnDialogResult(const std::string& dialogName, int result) {
  Shared().push_back(name + " answered " + dialogName + " " + std::to_string(result));
  // Shown before the base handler runs, so tests can see whether the manager keeps or closes a
  // dialog opened from inside an answer.
  if (!reopen.empty()) Scenes::SceneManager::GetInstance()->ShowDialog(reopen, "again");
  Scene::OnDialogResult(dialogName, result);
}
void ProbeScene::OnLButtonDown(const Input::Point&) { Shared().push_back("press " + name); }
void ProbeScene::OnLButtonUp(const Input::Point&) { Shared().push_back("lift " + name); }
void ProbeScene::OnRButtonUp(const Input::Point&) { Shared().push_back("right lift " + name); }
void ProbeScene::OnKeyDown(std::int32_t key) { Shared().push_back("key " + std::to_string(key) + " " + name); }
void ProbeScene::OnKeyUp(std::int32_t key) { Shared().push_back("key up " + std::to_string(key) + " " + name); }

namespace {

ORVANE_REGISTER(Scenes::SceneRegistrar, "ColourScene", &Scenes::MakeScene<ColourScene>);

}  // namespace

void ColourScene::Initialize() {
  Scene::Initialize();
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  // The board is the size of the game picture, so its single colour covers the whole screen.
  board = Drawing::TextureBoardManager::GetInstance()->CreateBlankBoard(graphics->gameWidth, graphics->gameHeight, 0);
  board->vertex->colorLeftTop = board->vertex->colorLeftBottom = colour;
  board->vertex->colorRightTop = board->vertex->colorRightBottom = colour;
}
void ColourScene::Release() {
  Scene::Release();
  // The board is handed back only while a board manager instance still exists.
  if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->ReleaseBoard(board);
}
void ColourScene::Render() {
  Scene::Render();
  board->Draw(nullptr);
}

FakeDialog* FakeDialog::last = nullptr;

std::unique_ptr<Scenes::IDialog> FakeDialog::Create() {
  auto created = std::make_unique<FakeDialog>();
  last = created.get();
  return created;
}
FakeDialog::~FakeDialog() {
  Shared().push_back("delete dialog " + name);
  // Cleared only when this is the newest dialog, so last stays valid when an older dialog is
  // destroyed later.
  if (last == this) last = nullptr;
}
void FakeDialog::Show(const std::string& dialogName, const std::string& text) {
  name = dialogName;
  message = text;
  Shared().push_back("show dialog " + name);
}
void FakeDialog::Update() { Shared().push_back("update dialog " + name); }
// Logs the result at release, so tests see the value the manager left in it when it closed the
// dialog.
void FakeDialog::Release() { Shared().push_back("release dialog " + name + " " + std::to_string(result)); }
void FakeDialog::OnLButtonDown(const Input::Point&) { Shared().push_back("press dialog " + name); }
void FakeDialog::OnLButtonUp(const Input::Point&) { Shared().push_back("lift dialog " + name); }

}  // namespace SceneProbes
