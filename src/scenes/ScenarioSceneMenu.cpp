// The play screen's menu: the buttons of its text boxes and of the CG-click layout, the
// screens they open over it, the quick save, and the auto, skip and jump modes.
#include <map>

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "effects/EffectManager.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "input/InputManager.h"
#include "io/SaveManager.h"
#include "objects/BoardObject.h"
#include "objects/ColorBoard.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/MenuScreens.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "scenes/special/EventGraphicScene.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"

namespace Scenes {
namespace {

using Scenario::PlayMode;

// Channel 0 plays the jump's music again at EndJump, and channel 2 is unloaded when a skip starts.
constexpr int kMenuMusicChannel = 0;
constexpr int kMenuVoiceChannel = 2;
// The jump cover is found again on the front layer under this name; StartJump adds one only if
// none is there.
constexpr const char* kJumpBoard = "_jumpboard_";
// Opaque black, with the alpha in the top byte. The vertex alpha of 0 starts the cover invisible,
// and its fade brings it in.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

bool Skipping(PlayMode mode) { return mode == PlayMode::SkipRead || mode == PlayMode::SkipAll; }

// Black over the whole game, fading in.
std::unique_ptr<Objects::ColorBoard> MakeJumpBoard() {
  auto cover = std::make_unique<Objects::ColorBoard>();
  cover->name = kJumpBoard;
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  // Without a board manager or graphics, the cover has no board and no vertex to colour.
  cover->board = boards && graphics ? boards->CreateBlankBoard(graphics->gameWidth, graphics->gameHeight, 0) : nullptr;
  if (Drawing::Vertex* vertex = cover->board ? cover->board->vertex.get() : nullptr) {
    vertex->colorLeftTop = vertex->colorLeftBottom = vertex->colorRightTop = vertex->colorRightBottom = kOpaqueBlack;
    vertex->alpha = 0;
  }
  cover->fadeState = Objects::ColorBoard::FadingIn;
  return cover;
}

}  // namespace

// A button clicked while the glossary tip is open waits, pending, until it has closed.
void ScenarioScene::OnMenuButton(const std::string& buttonName) {
  if (TipsOpen()) return;
  // Input is used up after the action runs, and the pending name is cleared only once it has run.
  RunMenuAction(buttonName);
  if (auto* input = Input::InputManager::GetInstance()) input->inputEnabled = 0;
  pendingMenuButton.clear();
}

void ScenarioScene::RunMenuAction(const std::string& buttonName) {
  // Names not in the table do nothing but are still cleared by OnMenuButton. "tb_CGClick" comes
  // from OnCgClick, and "!_back" leaves the play.
  static const std::map<std::string, void (ScenarioScene::*)()> actions = {
      {"tbD_SAVE", &ScenarioScene::SaveFromMenu},
      {"tbD_LOAD", &ScenarioScene::OpenLoadScene},
      {"tbD_WORDS", &ScenarioScene::OpenWordScene},
      {"tbD_HISTORY", &ScenarioScene::OpenHistoryScene},
      {"tbD_STATUS", &ScenarioScene::OpenStatusScene},
      {"tbD_CONFIG", &ScenarioScene::OpenConfigScene},
      {"tbU_JUMP", &ScenarioScene::JumpFromMenu},
      {"tbU_AUTO", &ScenarioScene::ToggleAuto},
      {"tbU_SKIP", &ScenarioScene::ToggleSkip},
      {"tbU_QSAVE", &ScenarioScene::QuickSave},
      {"tbU_QLOAD", &ScenarioScene::OpenQuickLoadScene},
      {"tbU_x", &ScenarioScene::HideTextBox},
      {"tb_CGClick", &ScenarioScene::OpenEventGraphicScene},
      {"!_back", &ScenarioScene::LeaveScenario},
  };
  const auto found = actions.find(buttonName);
  if (found != actions.end()) (this->*found->second)();
}

// The save screen shows the play screen as it was before the save screen opened.
void ScenarioScene::SaveFromMenu() {
  TakeSavePicture();
  OpenSaveScene();
}

void ScenarioScene::TakeSavePicture() {
  auto* saves = IO::SaveManager::GetInstance();
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  // Without graphics an empty image is passed, so the saves get no picture rather than an older
  // one.
  if (saves) saves->TakeThumbnail(graphics ? graphics->CaptureScreenImage() : Platform::Image{});
}

void ScenarioScene::JumpFromMenu() {
  const auto* options = Variable::Preference::GetInstance();
  // The jump starts only when the jump option is on, even after the button was clicked.
  if (options && options->jumpmode != 0) StartJump();
}

void ScenarioScene::OpenSaveScene() { OpenSaveLoad(ISaveLoadScreen::Save); }
void ScenarioScene::OpenLoadScene() { OpenSaveLoad(ISaveLoadScreen::Load); }
void ScenarioScene::OpenWordScene() { OpenOverPlay("WordScene"); }
void ScenarioScene::OpenHistoryScene() { OpenOverCapture("HistoryScene"); }
void ScenarioScene::OpenStatusScene() { OpenOverPlay("StatusScene"); }
void ScenarioScene::OpenConfigScene() { OpenOverPlay("ConfigScene"); }
void ScenarioScene::OpenQuickLoadScene() { OpenOverCapture("QuickLoadScene"); }

void ScenarioScene::OpenOverPlay(const std::string& sceneName) {
  auto* manager = SceneManager::GetInstance();
  if (manager) manager->PushScene(manager->CreateScene(sceneName), this);
}

// Pushed whatever its kind; only a save and load screen takes the mode.
void ScenarioScene::OpenSaveLoad(int mode) {
  auto* manager = SceneManager::GetInstance();
  Scene* opened = manager ? manager->CreateScene("SaveLoadScene") : nullptr;
  if (!opened) return;
  if (auto* saveLoad = dynamic_cast<ISaveLoadScreen*>(opened)) saveLoad->SetMode(mode);
  manager->PushScene(opened, this);
}

// Captured before the screen-change fade takes its own capture of the same frame.
void ScenarioScene::OpenOverCapture(const std::string& sceneName) {
  auto* manager = SceneManager::GetInstance();
  Scene* opened = manager ? manager->CreateScene(sceneName) : nullptr;
  // Nothing opens when no scene was created or the scene cannot take a backdrop.
  auto* backdrop = dynamic_cast<IBackdropScreen*>(opened);
  if (!backdrop) return;
  backdrop->SetBackground(SceneManager::CaptureScreenBoard());
  manager->PushScene(opened, this);
}

void ScenarioScene::OpenEventGraphicScene() {
  const auto* play = Variable::PlayData::GetInstance();
  auto* manager = SceneManager::GetInstance();
  if (!play || play->eventGraphicName.empty() || !manager) return;
  auto* viewer = dynamic_cast<EventGraphicScene*>(manager->CreateScene("EventGraphicScene"));
  if (!viewer) return;
  // The viewer opens at the page kept in eventGraphicPage and is put in click mode.
  viewer->Open(play->eventGraphicName, eventGraphicPage);
  viewer->openedFromPlayScreen = 1;
  if (viewer->mode != EventGraphicScene::Click) viewer->SetMode(EventGraphicScene::Click);
  manager->PushScene(viewer, this);
}

void ScenarioScene::QuickSave() {
  auto* saves = IO::SaveManager::GetInstance();
  if (!saves) return;
  // The picture is taken before saving, so the quick save stores the page as it is shown.
  TakeSavePicture();
  saves->Save(saves->GetQuickSaveId(), *this);
}

void ScenarioScene::StartJump() {
  // The stage is cleared first, then the cover is added on the front layer.
  objectManager.Clear();
  conductor.mode = PlayMode::Jump;
  if (!objectManager.FindInLayer(Objects::Mostfront, kJumpBoard)) objectManager.Add(MakeJumpBoard(), Objects::Mostfront);
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->UnloadAll();
  if (auto* effects = Effects::EffectManager::GetInstance()) effects->RemoveAllEffects(objectManager);
  HideTextBox();
  // HideTextBox closes only a shown box. Setting closing on the box makes PlayerMayToggle refuse,
  // so the player cannot bring it back during the jump.
  if (Objects::TextBox* box = GetCurrentTextBox()) box->closing = 1;
}

void ScenarioScene::EndJump() {
  // The cover fades out rather than being removed at once.
  if (auto* cover = dynamic_cast<Objects::ColorBoard*>(objectManager.FindInLayer(Objects::Mostfront, kJumpBoard)))
    cover->fadeState = Objects::ColorBoard::FadingOut;
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->PlayChannel(kMenuMusicChannel);
  // The dialogue box becomes current and opens, whatever box was current before.
  currentTextBoxName = kDefaultTextBox;
  if (Objects::TextBox* box = GetCurrentTextBox()) {
    box->SetState(Objects::Opening);
    if (Controls::Button* jump = box->FindButton("tbU_JUMP")) jump->enabled = 0;
  }
  if (auto* play = Variable::PlayData::GetInstance()) play->jumpLocked = 1;
  conductor.inSelectItem = 0;
}

// The skip marks are left as they are.
void ScenarioScene::ToggleAuto() {
  // Only Auto counts as leaving; any other mode, Jump included, enters Auto.
  const bool leaving = conductor.mode == PlayMode::Auto;
  conductor.mode = leaving ? PlayMode::Normal : PlayMode::Auto;
  SetNormalMarks(leaving ? 1 : 0);
  SetAutoMarks(leaving ? 0 : 1);
  ShowModeButtons();
}

// The auto marks are left as they are.
void ScenarioScene::ToggleSkip() {
  // Leaving a skip returns to Normal. From Auto, a skip starts and the auto marks stay shown.
  if (Skipping(conductor.mode)) {
    conductor.mode = PlayMode::Normal;
    SetNormalMarks(1);
    SetSkipMarks(0);
  } else {
    EnterSkipMode();
  }
  ShowModeButtons();
}

// In Normal the normal marks come back at the next update.
void ScenarioScene::EnterSkipMode() {
  // With skipmode off and the current line unread, the mode stays as it is; for example, Normal
  // stays Normal, but the skip marks are still shown.
  PlayMode next = conductor.mode;
  const auto* options = Variable::Preference::GetInstance();
  if (options && options->skipmode != 0)
    next = PlayMode::SkipAll;
  else if (CurrentLineRead())
    next = PlayMode::SkipRead;
  // The voice channel is unloaded only when the mode actually changes, so a skip that is already
  // running keeps its voice.
  if (next != conductor.mode)
    if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->UnloadChannel(kMenuVoiceChannel);
  conductor.mode = next;
  SetNormalMarks(0);
  SetSkipMarks(1);
}

bool ScenarioScene::CurrentLineRead() const {
  const Objects::TextBox* box = GetCurrentTextBox();
  const auto* marks = Scenario::AlreadyReadTextManager::GetInstance();
  // This is false without a current box or a read-text manager. The line is looked up by the box's
  // script name and source line.
  return box && marks && marks->IsRead(box->scriptName, box->sourceLine);
}

void ScenarioScene::ShowModeButtons() {
  const PlayMode mode = conductor.mode;
  if (mode == PlayMode::Auto)
    SetModeButtons(1, 0);
  else if (Skipping(mode) || mode == PlayMode::Jump)
    SetModeButtons(0, 1);
  else
    SetModeButtons(0, 0);
}

}  // namespace Scenes
