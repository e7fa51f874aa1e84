#include "scenes/SceneManager.h"

#include <cstdlib>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "gamedata/AchievementManager.h"
#include "gamedata/EventGraphicManager.h"
#include "gamedata/TipsManager.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "io/IBacklog.h"
#include "io/PackedFileManager.h"
#include "io/SaveManager.h"
#include "objects/BoardObject.h"
#include "objects/ICurrentScene.h"
#include "input/InputManager.h"
#include "input/MouseDecorater.h"
#include "platform/Clock.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandManager.h"
#include "scenario/HistoryManager.h"
#include "scenario/IBacklogSnapshots.h"
#include "settings/SettingManager.h"
#include "variables/PlayData.h"
#include "variables/Preference.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

namespace Scenes {
namespace {

// The bars around the picture in full screen.
constexpr std::uint32_t kBackBufferColour = 0xFF000000u;

// The backlog record and the save manager meet here: clearing the record deletes the
// snapshots kept with its pages, and a loaded play starts with an empty record.
class SaveManagerSnapshots : public Scenario::IBacklogSnapshots {
public:
  void DeleteSnapshots() override {
    if (auto* saves = IO::SaveManager::GetInstance()) saves->DeleteSnapshots();
  }
} snapshots;

class BacklogRecordPages : public IO::IBacklog {
public:
  void AddPage(const std::string& text, const std::string& voice, const std::string& speaker,
               const std::string& script, int line) override {
    if (auto* record = Scenario::HistoryManager::GetInstance()) record->AddEntry(text, voice, speaker, script, line);
  }
  void DropPages() override {
    if (auto* record = Scenario::HistoryManager::GetInstance()) record->EmptyRecord();
  }
} pages;

}  // namespace

// Objects reach the current scene's stage and the play screen's pending menu button here.
class SceneManager::CurrentSceneAccess : public Objects::ICurrentScene {
public:
  explicit CurrentSceneAccess(SceneManager& owner) : owner(owner) {}
  Objects::ObjectManager* GetObjectManager() override {
    return owner.currentScene ? &owner.currentScene->objectManager : nullptr;
  }
  // No scene of the engine is a play screen yet.
  std::string* GetPendingMenuButton() override { return nullptr; }

private:
  SceneManager& owner;
};

SceneManager::SceneManager() : currentSceneAccess(std::make_unique<CurrentSceneAccess>(*this)) {}
SceneManager::~SceneManager() = default;

Scene* SceneManager::CreateScene(const std::string& sceneName) {
  SceneFactory factory = SceneRegistry::Find(sceneName);
  if (!factory) return nullptr;
  Scene* created = factory();
  if (created) created->name = sceneName;
  return created;
}

void SceneManager::Initialize() {
  std::srand(Platform::TimeGetTime());
  deviceReady = 1;

  commandManager = std::make_unique<Scenario::CommandManager>();
  dataBaseManager = std::make_unique<IO::DataBaseManager>();
  dataBaseManager->OpenGameData();
  dataBaseManager->OpenSaveData();
  dataBaseManager->OpenHistory();
  saveManager = std::make_unique<IO::SaveManager>();
  saveManager->backlog = &pages;
  preference = std::make_unique<Variable::Preference>();
  playData = std::make_unique<Variable::PlayData>();
  playData->Reset();
  // The sound timer thread reads the voice switches: the list is built before it starts.
  preference->DeserializeCharacterVoice(dataBaseManager->saveData);
  if (Setting::SettingManager::GetInstance()->system.pack != 0) {
    packedFileManager = std::make_unique<IO::PackedFileManager>();
    packedFileManager->Initialize(IO::FileManager::GetInstance()->GetPath(IO::Resource));
  }
  soundManager = std::make_unique<Audio::SoundManager>();
  soundManager->Initialize();
  textureBoardManager = std::make_unique<Drawing::TextureBoardManager>();

  systemVariableManager = std::make_unique<Variable::SystemVariableManager>();
  // A save database made at this start is complete once seeded; otherwise the next start
  // makes and seeds it again.
  if (dataBaseManager->IsNewSaveData() && systemVariableManager->Initialize(dataBaseManager->gameData) &&
      systemVariableManager->Serialize(dataBaseManager->saveData))
    dataBaseManager->CompleteSaveData();
  systemVariableManager->Deserialize(dataBaseManager->saveData);
  variableManager = std::make_unique<Variable::VariableManager>();
  variableManager->Initialize(dataBaseManager->gameData);

  debugManager = std::make_unique<Debug::DebugManager>();
  debugManager->OpenWindow();
  const auto& system = Setting::SettingManager::GetInstance()->system;
  alreadyReadTextManager = std::make_unique<Scenario::AlreadyReadTextManager>();
  alreadyReadTextManager->SetTextTags(system.alreadyReadTextDelimiter);
  historyManager = std::make_unique<Scenario::HistoryManager>(&snapshots);

  preference->Deserialize(dataBaseManager->saveData);
  alreadyReadTextManager->Load(dataBaseManager->saveData);
  mouseDecorater = std::make_unique<Input::MouseDecorater>();
  mouseDecorater->Initialize();
  achievementManager = std::make_unique<GameData::AchievementManager>();

  tipsManager = std::make_unique<GameData::TipsManager>();
  tipsManager->Load(dataBaseManager->gameData);
  eventGraphicManager = std::make_unique<GameData::EventGraphicManager>();

  scene.reset(CreateScene(system.startSceneName));
  currentScene = scene.get();
  if (currentScene) currentScene->Initialize();

  if (auto* input = Input::InputManager::GetInstance()) {
    input->AddMouseListener(this);
    input->AddKeyboardListener(this);
  }
  // The three channel gains from the player's levels, then a device reset on the first draw.
  preference->ApplyVolume();
}

void SceneManager::Update() {
  if (auto* input = Input::InputManager::GetInstance()) input->inputEnabled = 1;
  if (!currentScene) return;
  currentScene->Update();
  if (mouseDecorater) mouseDecorater->Update();
  const std::uint32_t now = Platform::TimeGetTime();
  if (soundManager && now - lastGainReport > 50) {
    soundManager->NotifyGainListeners();
    lastGainReport = now;
  }
}

int SceneManager::Draw() {
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  if (deviceReady != 1) {
    if (graphics && graphics->ResetDevice() == 1) deviceReady = 1;
    return 0;
  }
  Platform::GraphicsDevice* device = graphics ? graphics->device.get() : nullptr;
  if (!device) return 0;
  if (device->Clear(kBackBufferColour) != Platform::DeviceResult::Ok) {
    Debug::DebugManager::Log("Draw: clear failed.\n");
    deviceReady = 0;
    return 0;
  }
  if (device->TestCooperativeLevel() != Platform::DeviceResult::Ok) {
    deviceReady = 0;
    return 0;
  }
  if (device->BeginScene() != Platform::DeviceResult::Ok) {
    Debug::DebugManager::Log("Draw: begin scene failed.\n");
    deviceReady = 0;
    return 0;
  }
  // With no scene the empty screen is shown through a camera of its own, so that the
  // copy to the back buffer is placed as in any other frame.
  Scene* shown = currentScene ? currentScene : &noScene;
  Drawing::Screen::BeginRender(device, graphics->screen.get());
  shown->SetupCamera();
  shown->ApplyCamera(shown->camera, device);
  shown->Render();
  Drawing::Screen::EndRender(graphics->screen.get(), device);
  if (graphics->presentParameters.Windowed == 0) {
    shown->SetupScreenCamera();
    shown->ApplyCamera(shown->camera, device);
  }
  Drawing::Screen::Draw(device, graphics->screen.get());
  if (mouseDecorater && mouseDecorater->current) mouseDecorater->current->Draw();
  device->EndScene();
  switch (device->Present()) {
    case Platform::DeviceResult::Ok: break;
    case Platform::DeviceResult::DeviceLost:
    case Platform::DeviceResult::DriverInternalError:
    case Platform::DeviceResult::InvalidCall: deviceReady = 0; break;
    default: Debug::DebugManager::Log("Draw: present failed.\n"); break;
  }
  return 1;
}

void SceneManager::Finalize() {
  if (saveManager && dataBaseManager) saveManager->serializer.DeleteQuickSaves(dataBaseManager->saveData);
  if (preference && dataBaseManager) {
    preference->lastquicksaveid = 0;
    preference->Serialize(dataBaseManager->saveData);
    preference->SerializeCharacterVoice(dataBaseManager->saveData);
  }
  if (alreadyReadTextManager && dataBaseManager) alreadyReadTextManager->Save(dataBaseManager->saveData);
  if (systemVariableManager && dataBaseManager) systemVariableManager->Serialize(dataBaseManager->saveData);
  if (auto* input = Input::InputManager::GetInstance()) {
    input->RemoveMouseListener(this);
    input->RemoveKeyboardListener(this);
  }
  if (scene) {
    scene->Deactivate();
    scene->Release();
  }
  scene.reset();
  currentScene = nullptr;
  achievementManager.reset();
  if (mouseDecorater) mouseDecorater->Release();
  mouseDecorater.reset();
  eventGraphicManager.reset();
  tipsManager.reset();
  if (saveManager) saveManager->DeleteSnapshots();
  historyManager.reset();
  alreadyReadTextManager.reset();
  variableManager.reset();
  systemVariableManager.reset();
  if (commandManager) commandManager->DeleteAll();
  commandManager.reset();
  playData.reset();
  textureBoardManager.reset();
  soundManager.reset();
  debugManager.reset();
  packedFileManager.reset();
  preference.reset();
  saveManager.reset();
  if (dataBaseManager) dataBaseManager->CloseAll();
  dataBaseManager.reset();
}

void SceneManager::OnLButtonDown(const Input::Point& position) {
  if (currentScene) currentScene->OnLButtonDown(position);
}
void SceneManager::OnLButtonUp(const Input::Point& position) {
  if (currentScene) currentScene->OnLButtonUp(position);
}
void SceneManager::OnRButtonDown(const Input::Point& position) {
  if (currentScene) currentScene->OnRButtonDown(position);
}
void SceneManager::OnRButtonUp(const Input::Point& position) {
  if (currentScene) currentScene->OnRButtonUp(position);
}
void SceneManager::OnWheel(std::int32_t delta) {
  if (currentScene) currentScene->OnWheel(delta);
}
void SceneManager::OnMouseMove(const Input::Point& position) {
  if (currentScene) currentScene->OnMouseMove(position);
}
void SceneManager::OnKeyDown(std::int32_t key) {
  if (currentScene) currentScene->OnKeyDown(key);
}
void SceneManager::OnKeyUp(std::int32_t key) {
  if (currentScene) currentScene->OnKeyUp(key);
}

}  // namespace Scenes
