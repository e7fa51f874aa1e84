/*
 * Owns every scene, switches between them and hosts the game-wide managers the scenes rely on.
 * Scenes enter an owning list and a pending queue. Each Update and Draw first initializes the
 * pending scenes. Push, Replace and Back only queue deletions, which run after the current scene's
 * update, so a scene can switch away from itself mid-update. Update and Draw serve the current
 * scene, an overlay layer holding the fade snapshot, and an optional modal dialog that takes all
 * input and suspends the scene while open; Initialize builds the managers in dependency order,
 * Finalize saves and tears them down, and Draw tracks device loss in deviceReady.
 */
#include "scenes/SceneManager.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "effects/EffectManager.h"
#include "effects/Random.h"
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
#include "input/InputManager.h"
#include "input/MouseDecorater.h"
#include "objects/BoardObject.h"
#include "objects/ICurrentScene.h"
#include "objects/TextBox.h"
#include "scenario/IScenarioScreen.h"
#include "platform/system/Clock.h"
#include "platform/system/StartupTrace.h"
#include "platform/system/WallClock.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandManager.h"
#include "scenario/HistoryManager.h"
#include "scenario/IBacklogSnapshots.h"
#include "scenes/YesNoDialog.h"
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

// One of the writes of quitting: the quick saves are deleted, the rest is saved.
struct ShutDownWrite {
  const char* what;
  bool deletes;
  std::function<bool()> write;
};

// "The quick saves were not deleted, and the options and read marks were not saved".
std::string NotWrittenAtShutDown(std::span<const ShutDownWrite> writes) {
  // Each write's label goes into the deleted or the saved list by its flag, and each list is
  // phrased separately.
  std::vector<std::string> deleted, saved;
  for (const ShutDownWrite& write : writes) (write.deletes ? deleted : saved).push_back(write.what);
  // Joins names with commas and a final "and": for three names, n=0 adds nothing, n=1 adds ", "
  // and n=2 adds " and ", giving "the a, b and c".
  const auto listed = [](const std::vector<std::string>& names) {
    std::string list = "the ";
    for (std::size_t n = 0; n < names.size(); ++n)
      list += (n == 0 ? "" : n + 1 < names.size() ? ", " : " and ") + names[n];
    return list;
  };
  std::string line;
  if (!deleted.empty()) line = listed(deleted) + " were not deleted";
  if (!saved.empty()) line += (line.empty() ? "" : ", and ") + listed(saved) + " were not saved";
  // Capitalises the leading "t" of "the" so the line reads as a sentence.
  line[0] = 'T';
  return line;
}

// The press's place in its run of clicks; a press from no input manager stands alone.
int PressClicks(int button) {
  const auto* input = Input::InputManager::GetInstance();
  return input ? input->ClickCount(button) : 1;
}

}  // namespace

// Objects reach the current scene's stage and the play screen's pending menu button here.
class SceneManager::CurrentSceneAccess : public Objects::ICurrentScene {
public:
  explicit CurrentSceneAccess(SceneManager& owner) : owner(owner) {}
  Objects::ObjectManager* GetObjectManager() override {
    return owner.currentScene ? &owner.currentScene->objectManager : nullptr;
  }
  Objects::ObjectManager* GetPlayScreenStage() override {
    // Checks the current scene, then its parent, so a menu pushed over the play screen still
    // reaches the play screen's stage; deeper ancestors are not searched.
    for (Scene* scene : {owner.currentScene, owner.currentScene ? owner.currentScene->parent : nullptr})
      if (dynamic_cast<Scenario::IScenarioScreen*>(scene)) return &scene->objectManager;
    return nullptr;
  }
  std::string* GetPendingMenuButton() override {
    auto* screen = dynamic_cast<Scenario::IScenarioScreen*>(owner.currentScene);
    return screen ? screen->GetPendingMenuButton() : nullptr;
  }

private:
  SceneManager& owner;
};

SceneManager::SceneManager()
    : dialogFactory(&YesNoDialog::Create), currentSceneAccess(std::make_unique<CurrentSceneAccess>(*this)) {}

// Finalize deletes the scenes; a manager that was never finalized deletes what is left.
SceneManager::~SceneManager() {
  dialog.reset();
  DeleteScenes();
}

Scene* SceneManager::RegisterScene(std::unique_ptr<Scene> scene) {
  // A null scene is not registered and yields null, which is how CreateScene reports a factory
  // that produced nothing.
  if (!scene) return nullptr;
  Scene* registered = scene.get();
  scenes.push_back(std::move(scene));
  // Initialized by InitializePendingScenes at the start of the next Update or Draw, never inside
  // the call that created it.
  pendingScenes.push_back(registered);
  return registered;
}

// A scene deleted through an observer: its list entry lets go of it without deleting it.
void SceneManager::ForgetScene(Scene* scene) {
  // The returned pointer is discarded because the scene's destructor is already running; only the
  // list entry is removed.
  static_cast<void>(TakeScene(scene).release());
  pendingScenes.remove(scene);
  deletionQueue.remove(scene);
  for (const auto& other : scenes)
    if (other->parent == scene) other->parent = nullptr;
  if (currentScene == scene) currentScene = nullptr;
}

// One at a time off the front, so that a scene created by another's Initialize is
// initialized in the same pass and one whose Initialize throws is not tried again.
void SceneManager::InitializePendingScenes() {
  while (!pendingScenes.empty()) {
    Scene* scene = pendingScenes.front();
    pendingScenes.pop_front();
    scene->Initialize();
  }
}

void SceneManager::DeletePendingScenes() {
  while (!deletionQueue.empty()) {
    // TakeScene moves ownership out of the list, so the scene is deleted at the end of the
    // iteration after Release; a queued scene that is no longer listed gives null and is skipped.
    std::unique_ptr<Scene> scene = TakeScene(deletionQueue.front());
    deletionQueue.pop_front();
    if (scene) scene->Release();
  }
}

std::unique_ptr<Scene> SceneManager::TakeScene(const Scene* scene) {
  auto found = std::find_if(scenes.begin(), scenes.end(),
                            [scene](const std::unique_ptr<Scene>& held) { return held.get() == scene; });
  if (found == scenes.end()) return nullptr;
  std::unique_ptr<Scene> taken = std::move(*found);
  scenes.erase(found);
  return taken;
}

bool SceneManager::QueueDeletion(Scene* scene) {
  // Null and duplicates are refused, so a scene is released and deleted at most once; the false
  // return also stops ReplaceScene's walk up the parents.
  if (!scene || std::find(deletionQueue.begin(), deletionQueue.end(), scene) != deletionQueue.end()) return false;
  deletionQueue.push_back(scene);
  return true;
}

Scene* SceneManager::CreateScene(const std::string& sceneName) {
  SceneFactory factory = SceneRegistry::Find(sceneName);
  if (!factory) {
    // An empty name, such as an unset start scene, fails silently; any other unknown name is
    // logged.
    if (!sceneName.empty()) Debug::DebugManager::Log("scene is not registered(" + sceneName + ")");
    return nullptr;
  }
  std::unique_ptr<Scene> created = factory();
  if (created) created->name = sceneName;
  return RegisterScene(std::move(created));
}

void SceneManager::SwitchTo(Scene* next, Scene* current) {
  // The snapshot is taken before either scene changes state.
  StartSnapshotFade();
  if (current) current->Deactivate();
  next->Activate();
  currentScene = next;
}

void SceneManager::PushScene(Scene* next, Scene* current) {
  if (!next) return;
  // The current scene becomes the return target and is kept alive, so BackScene can reactivate it
  // later.
  next->parent = current;
  SwitchTo(next, current);
}

// Nothing returns to the replaced scene or to the scenes under it any more.
void SceneManager::ReplaceScene(Scene* next, Scene* current) {
  if (!next) return;
  next->parent = nullptr;
  SwitchTo(next, current);
  Scene* left = current;
  while (left && left != next && QueueDeletion(left)) left = left->parent;
}

void SceneManager::BackScene(Scene* scene) {
  // A scene with no parent cannot go back; BackOrTitle covers that case.
  if (!scene || !scene->parent) return;
  Scene* parent = scene->parent;
  StartSnapshotFade();
  scene->Deactivate();
  parent->Activate();
  currentScene = parent;
  // Deletion waits for the next DeletePendingScenes, so a handler still running on this scene can
  // finish.
  QueueDeletion(scene);
}

void SceneManager::BackOrTitle(Scene* scene) {
  if (scene && scene->parent)
    BackScene(scene);
  else
    ReplaceScene(CreateScene(titleSceneName), scene);
}

void SceneManager::DropOtherScenes(Scene* keep) {
  // Deletes at once rather than next frame; the current scene and keep survive, and anything
  // queued earlier is deleted here as well.
  for (const auto& scene : scenes)
    if (scene.get() != currentScene && scene.get() != keep) QueueDeletion(scene.get());
  DeletePendingScenes();
}

void SceneManager::ShowDialog(const std::string& dialogName, const std::string& message) {
  if (dialog) {
    // An open dialog is discarded with no answer, so the scene never gets OnDialogResult for it.
    dialog->SetResult(kDialogNone);
    dialog->Release();
    dialog.reset();
  }
  std::string shown = message;
  // Each literal backslash followed by n in the message becomes a <br> tag; the search resumes
  // past the four inserted characters, so "Quit?" + backslash + "nSure" becomes "Quit?<br>Sure".
  for (std::size_t at = shown.find("\\n"); at != std::string::npos; at = shown.find("\\n", at + 4))
    shown.replace(at, 2, "<br>");
  dialog = dialogFactory ? dialogFactory() : nullptr;
  if (dialog) dialog->Show(dialogName, shown);
  // Keys held when the dialog opens are forgotten, so their later releases are not passed to the
  // scene.
  sceneKeys.clear();
  clickTargets.Change();
  const auto* settings = Setting::SettingManager::GetInstance();
  // The dialog opens regardless; only the sound is skipped, here or when the configured sound is
  // empty or fails to load.
  if (!settings || !soundManager) return;
  const std::string& sound = settings->system.dialogSe;
  if (!sound.empty() && soundManager->Load(sound, Audio::Se)) soundManager->Play(sound, 0);
}

void SceneManager::StartSnapshotFade() {
  auto* options = Variable::Preference::GetInstance();
  // With screen fade off in the preferences, scene switches show no fade.
  if (!options || options->screenfade == 0) return;
  std::unique_ptr<Objects::BoardObject> snapshot = CaptureScreenBoard();
  if (!snapshot) return;
  snapshot->name = kSnapshotName;
  // The name lets UpdateSnapshotFade find the snapshot again in the Mostfront layer.
  overlayObjects.Add(std::move(snapshot), Objects::Mostfront);
}

std::unique_ptr<Objects::BoardObject> SceneManager::CaptureScreenBoard() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  Drawing::TextureBoard* capture = boards ? boards->CreateScreenBoard(0) : nullptr;
  if (!capture) return nullptr;
  auto board = std::make_unique<Objects::BoardObject>();
  board->board = capture;
  // A board without vertex data gets a zero-sized rectangle.
  board->rect.width = capture->vertex ? capture->vertex->width : 0;
  board->rect.height = capture->vertex ? capture->vertex->height : 0;
  board->alpha = 255;
  return board;
}

// While a snapshot lies over the screen no input reaches anything.
void SceneManager::UpdateSnapshotFade() {
  auto* options = Variable::Preference::GetInstance();
  if (!options || options->screenfade == 0) return;
  auto* snapshot = dynamic_cast<Objects::BoardObject*>(overlayObjects.FindInLayer(Objects::Mostfront, kSnapshotName));
  if (!snapshot) return;
  if (auto* input = Input::InputManager::GetInstance()) input->inputEnabled = 0;
  // Fades by 16 per update and clamps at 0: from 255 it reads 239, 223 and so on down to 15, then
  // 0 on the sixteenth update, when the snapshot is removed and released.
  snapshot->alpha = snapshot->alpha > 16 ? snapshot->alpha - 16 : 0;
  if (snapshot->alpha != 0) return;
  overlayObjects.RemoveFromLayer(snapshot, Objects::Mostfront)->Release();
}

void SceneManager::Initialize() { Initialize(nullptr); }

void SceneManager::Initialize(std::unique_ptr<IO::DataBaseManager> openedDataBases) {
  // One wall-clock reading seeds both the C library generator and the effects generator.
  const std::int64_t now = Platform::WallClockSeconds();
  std::srand(static_cast<unsigned>(now));
  Effects::Random::Seed(static_cast<std::uint32_t>(now));
  deviceReady = 1;
  CreateManagers(std::move(openedDataBases));
  const auto* settings = Setting::SettingManager::GetInstance();
  if (!settings->titleSceneName.empty()) titleSceneName = settings->titleSceneName;
  // An empty or unknown start scene name leaves no current scene, and Update and Draw then do
  // nothing.
  currentScene = CreateScene(settings->system.startSceneName);
  if (auto* input = Input::InputManager::GetInstance()) {
    // Input then reaches the dialog or the current scene through the handlers below; Finalize
    // removes both listeners.
    input->AddMouseListener(this);
    input->AddKeyboardListener(this);
  }
  // The first draw resets the device.
  ApplyVolume();
}

void SceneManager::ApplyVolume() {
  const auto* options = Variable::Preference::GetInstance();
  auto* sound = Audio::SoundManager::GetInstance();
  if (options && sound) {
    const std::array<double, 3> gains = options->ChannelGains();
    // Three channels, 0 to 2, each set to the preferences' gain for it.
    for (int channel = 0; channel < 3; ++channel) sound->SetVolume(gains[channel], channel);
  }
  deviceReady = 0;
}

void SceneManager::CreateManagers(std::unique_ptr<IO::DataBaseManager> openedDataBases) {
  commandManager = std::make_unique<Scenario::CommandManager>();
  dataBaseManager = std::move(openedDataBases);
  // Databases the caller already opened are reused; otherwise they are all opened here.
  if (!dataBaseManager) {
    dataBaseManager = std::make_unique<IO::DataBaseManager>();
    dataBaseManager->OpenAll();
  }
  saveManager = std::make_unique<IO::SaveManager>();
  // The save manager writes backlog pages into the history record through the adapter above.
  saveManager->backlog = &pages;
  preference = std::make_unique<Variable::Preference>();
  playData = std::make_unique<Variable::PlayData>();
  playData->Reset();
  // A run that could neither read nor make its save database holds what a first run holds: the
  // template's. The sound timer thread reads the voice switches: the list is built before it
  // starts.
  SQLite::Connection firstRun;
  if (!dataBaseManager->saveData.IsOpen()) dataBaseManager->OpenTemplate(firstRun);
  preference->DeserializeCharacterVoice(SaveDataOrTemplate(firstRun));
  const auto& system = Setting::SettingManager::GetInstance()->system;
  if (system.pack != 0) {
    packedFileManager = std::make_unique<IO::PackedFileManager>();
    packedFileManager->Initialize(IO::FileManager::GetInstance()->GetPath(IO::Resource));
  }
  soundManager = std::make_unique<Audio::SoundManager>();
  soundManager->Initialize();
  textureBoardManager = std::make_unique<Drawing::TextureBoardManager>();

  systemVariableManager = std::make_unique<Variable::SystemVariableManager>();
  // May make the save database through EnsureSaveData, which decides whether SaveDataOrTemplate
  // hands the later reads the save database or the template.
  HoldSystemVariables();
  SeedRemadeSystemTables();
  variableManager = std::make_unique<Variable::VariableManager>();
  variableManager->Initialize(dataBaseManager->gameData);

  debugManager = std::make_unique<Debug::DebugManager>();
  debugManager->OpenWindow();
  alreadyReadTextManager = std::make_unique<Scenario::AlreadyReadTextManager>();
  alreadyReadTextManager->SetTextTags(system.alreadyReadTextDelimiter);
  // The history record gets the snapshot adapter, so emptying the record deletes the save
  // manager's snapshots.
  historyManager = std::make_unique<Scenario::HistoryManager>(&snapshots);

  preference->Deserialize(SaveDataOrTemplate(firstRun));
  alreadyReadTextManager->Load(SaveDataOrTemplate(firstRun));
  mouseDecorater = std::make_unique<Input::MouseDecorater>();
  mouseDecorater->Initialize();
  Platform::MarkStartupStep("cursors");
  achievementManager = std::make_unique<GameData::AchievementManager>();

  tipsManager = std::make_unique<GameData::TipsManager>();
  tipsManager->Load(dataBaseManager->gameData);
  eventGraphicManager = std::make_unique<GameData::EventGraphicManager>();
  CreateEffectManager();
}

// The End of a screen exchange gives the message window of the scene it was made on,
// while that scene lives, its input back.
void SceneManager::CreateEffectManager() {
  effectManager = std::make_unique<Effects::EffectManager>();
  effectManager->Initialize(&dataBaseManager->gameData);
  effectManager->messageWindowReopener = [this](Objects::ObjectManager* stage) {
    for (const auto& scene : scenes) {
      auto* screen = &scene->objectManager == stage ? dynamic_cast<Scenario::IScenarioScreen*>(scene.get()) : nullptr;
      if (Objects::TextBox* box = screen ? screen->GetCurrentTextBox() : nullptr) box->closing = 0;
    }
  };
}

void SceneManager::Update() {
  UpdateFrame();
  // The draw that follows shows what takes the clicks now.
  clickTargets.Shown();
}

void SceneManager::UpdateFrame() {
  // Re-arms input for this frame; TakeInput and UpdateSnapshotFade clear it again.
  if (auto* input = Input::InputManager::GetInstance()) input->inputEnabled = 1;
  // A scene created last frame is initialized before its first update.
  InitializePendingScenes();
  UpdateSnapshotFade();
  // While a dialog is open there is no scene update, effect cleanup, deletion, overlay update or
  // gain report.
  if (dialog) {
    UpdateDialog();
    return;
  }
  if (!currentScene) return;
  currentScene->Update();
  if (effectManager) effectManager->RemoveFinishedEffects();
  // Deletions run after the scene update, so a scene that switched away during its own update
  // stays alive until that update returns.
  DeletePendingScenes();
  overlayObjects.UpdateAll();
  if (mouseDecorater) mouseDecorater->Update();
  const std::uint32_t now = Platform::TimeGetTime();
  // Gain listeners are told at most once per more than 50 clock ticks; unsigned subtraction stays
  // correct when the clock wraps.
  if (soundManager && now - lastGainReport > 50) {
    soundManager->NotifyGainListeners();
    lastGainReport = now;
  }
}

// The scene answers first; a dialog it opened under another name stays open.
void SceneManager::UpdateDialog() {
  dialog->Update();
  if (dialog->GetResult() != kDialogNone) {
    // The name is copied because the scene's handler may replace the dialog through ShowDialog.
    const std::string answered = dialog->GetName();
    if (currentScene) currentScene->OnDialogResult(answered, dialog->GetResult());
    // Only a dialog still bearing the answered name is closed, after the scene has handled the
    // answer.
    if (dialog && dialog->GetName() == answered) {
      dialog->Release();
      dialog.reset();
      clickTargets.Change();
    }
  }
  if (mouseDecorater) mouseDecorater->Update();
}

int SceneManager::Draw() {
  // Returns 0 when no frame reached Present, 1 otherwise.
  if (!currentScene) return 0;
  // A scene created between update and draw is initialized before it renders.
  InitializePendingScenes();
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  Platform::GraphicsDevice* device = graphics ? graphics->device.get() : nullptr;
  if (!device) return 0;
  graphics->NoteWindowSize();
  if (graphics->resetPending) deviceReady = 0;
  // A deviceReady of 0 means a reset is owed: frames are skipped until ResetDevice returns 1, and
  // every failure below drops back to that state.
  if (deviceReady != 1) {
    if (graphics->ResetDevice() == 1) deviceReady = 1;
    return 0;
  }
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
  Drawing::Screen::BeginRender(device, graphics->screen.get());
  // The scene and its overlays are drawn at game size into the screen target between BeginRender
  // and EndRender; the target is then copied to the back buffer.
  currentScene->SetupCamera();
  currentScene->ApplyCamera(currentScene->camera, device);
  currentScene->Render();
  overlayObjects.DrawAll();
  if (dialog) dialog->Draw();
  Drawing::Screen::EndRender(graphics->screen.get(), device);
  // In full screen the copy uses the display-size camera, so the game picture covers the whole
  // display.
  if (graphics->presentParameters.Windowed == 0) {
    currentScene->SetupScreenCamera();
    currentScene->ApplyCamera(currentScene->camera, device);
  }
  Drawing::Screen::Draw(device, graphics->screen.get());
  if (mouseDecorater && mouseDecorater->current) mouseDecorater->current->Draw();
  device->EndScene();
  // If the graphics object holds no device after EndScene, Present is not called.
  if (!graphics->device) return 0;
  switch (device->Present()) {
    case Platform::DeviceResult::Ok: break;
    case Platform::DeviceResult::DeviceLost:
    case Platform::DeviceResult::DriverInternalError:
    // These results force a device reset on the next draw; other failures are only logged.
    case Platform::DeviceResult::InvalidCall: deviceReady = 0; break;
    default: Debug::DebugManager::Log("Draw: present failed.\n"); break;
  }
  return 1;
}

// Every scene is deactivated, released and deleted, in construction order.
void SceneManager::DeleteScenes() {
  // Each scene is moved out of the list before it is destroyed, so the ForgetScene call in its
  // destructor finds nothing left to remove.
  currentScene = nullptr;
  pendingScenes.clear();
  deletionQueue.clear();
  while (!scenes.empty()) {
    std::unique_ptr<Scene> scene = std::move(scenes.front());
    scenes.pop_front();
    scene->Deactivate();
    scene->Release();
  }
}

// The save database, or, while none is open, the template opened into `firstRun` (closed when
// it cannot be read, which its line said).
SQLite::Connection& SceneManager::SaveDataOrTemplate(SQLite::Connection& firstRun) {
  SQLite::Connection& saveData = dataBaseManager->saveData;
  return saveData.IsOpen() ? saveData : firstRun;
}

// The player's system variables, or the ones a first run seeds from the game database: with a
// save database made at this start, and one the start could neither read nor make. A save
// database made in this run is complete once it holds them, with what the play set since;
// until then each save tries again, and otherwise the next start makes and seeds it again.
void SceneManager::HoldSystemVariables() {
  IO::DataBaseManager& databases = *dataBaseManager;
  // Seeds from the game database only when no save database is open or it was just made; otherwise
  // seeded is false and the callback returns false without writing.
  const bool seeded = (!databases.saveData.IsOpen() || databases.IsNewSaveData()) &&
                      systemVariableManager->Initialize(databases.gameData);
  databases.seedSaveData = [this, seeded](SQLite::Connection& made) {
    return seeded && systemVariableManager && systemVariableManager->Serialize(made);
  };
  databases.EnsureSaveData();
  // One that could not be completed holds the template's rows, not the seeded ones.
  if (!databases.IsNewSaveData()) systemVariableManager->Deserialize(databases.saveData);
}

// A system table the save database lost was made again empty; what a new save database
// is seeded with goes into it.
void SceneManager::SeedRemadeSystemTables() {
  const std::vector<std::string>& remade = dataBaseManager->RemadeTables();
  const bool variablesLost = std::find(remade.begin(), remade.end(), "systemvariable") != remade.end();
  const bool textsLost = std::find(remade.begin(), remade.end(), "keyvalue") != remade.end();
  if (!variablesLost && !textsLost) return;
  SQLite::Connection& saveData = dataBaseManager->saveData;
  // Only the lost tables are seeded; a failure is logged on the save database and start-up
  // continues.
  if (!systemVariableManager->SeedLostTable(dataBaseManager->gameData, saveData, variablesLost, textsLost))
    saveData.LogFailure("The system variables were not saved");
}

void SceneManager::SaveAtShutDown() {
  if (!dataBaseManager) return;
  BeginAction();
  // Every scene hands over its unsaved state before any write is made.
  for (const auto& scene : scenes) scene->HandOverUnsaved();
  SQLite::Connection& saveData = dataBaseManager->saveData;
  // Each write returns true on success, and also when its manager is absent. The quick-save
  // deletion must stay first, because the failure path below skips it with subspan(1).
  const ShutDownWrite writes[] = {
      {"quick saves", true, [&] { return !saveManager || saveManager->DeleteQuickSaves(saveData); }},
      {"options", false, [&] { return !preference || preference->Serialize(saveData); }},
      {"voice switches", false, [&] { return !preference || preference->SerializeCharacterVoice(saveData); }},
      {"read marks", false, [&] { return !alreadyReadTextManager || alreadyReadTextManager->Save(saveData); }},
      {"system variables", false,
       [&] { return !systemVariableManager || systemVariableManager->Serialize(saveData); }},
  };
  if (!dataBaseManager->EnsureSaveData()) {
    // Every write but the quick saves' deletion.
    Debug::DebugManager::Log(NotWrittenAtShutDown(std::span(writes).subspan(1)) + ": " +
                             dataBaseManager->SaveDataRefusal());
    // Quick saves last one run, also in a save database that a save of the run reached.
    if (saveManager && saveData.IsOpen() && !dataBaseManager->IsNewSaveData() &&
        !saveManager->DeleteQuickSaves(saveData))
      saveData.LogFailure("The quick saves were not deleted");
    return;
  }
  // The last quick-save id is reset before the options are serialized, so it is stored as 0.
  if (preference) preference->lastquicksaveid = 0;
  for (std::size_t n = 0; n < std::size(writes); ++n) {
    if (writes[n].write()) continue;
    const bool locked = saveData.FoundLocked();
    // A locked database ends the writes, naming the failed write and every later one: failing at
    // read marks while locked gives "The read marks and system variables were not saved". Any
    // other failure names only that write and the loop goes on.
    saveData.LogFailure(NotWrittenAtShutDown(std::span(writes).subspan(n, locked ? std::dynamic_extent : 1)));
    if (locked) return;
  }
}

void SceneManager::BeginAction() {
  if (dataBaseManager) dataBaseManager->saveData.WaitForLocksAgain();
}

void SceneManager::Finalize() {
  // Saving comes first, while every scene and manager still exists.
  SaveAtShutDown();
  if (auto* input = Input::InputManager::GetInstance()) {
    input->RemoveMouseListener(this);
    input->RemoveKeyboardListener(this);
  }
  if (dialog) {
    dialog->Release();
    dialog.reset();
  }
  overlayObjects.Shutdown();
  if (effectManager) effectManager->factories.clear();
  // Scenes are deleted before the managers they use, and the databases are closed last.
  DeleteScenes();
  effectManager.reset();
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
  BeginAction();
  // A press that ClickTargets refuses reaches neither the dialog nor the scene; the release
  // handlers ask the same object.
  if (!clickTargets.Press(ClickTargets::kLeft, PressClicks(ClickTargets::kLeft))) return;
  if (dialog)
    dialog->OnLButtonDown(position);
  else if (currentScene)
    currentScene->OnLButtonDown(position);
}
void SceneManager::OnLButtonUp(const Input::Point& position) {
  if (!clickTargets.Release(ClickTargets::kLeft)) return;
  if (dialog)
    dialog->OnLButtonUp(position);
  else if (currentScene)
    currentScene->OnLButtonUp(position);
}
void SceneManager::OnRButtonDown(const Input::Point& position) {
  BeginAction();
  if (!clickTargets.Press(ClickTargets::kRight, PressClicks(ClickTargets::kRight))) return;
  if (dialog)
    dialog->OnRButtonDown(position);
  else if (currentScene)
    currentScene->OnRButtonDown(position);
}
void SceneManager::OnRButtonUp(const Input::Point& position) {
  if (!clickTargets.Release(ClickTargets::kRight)) return;
  if (dialog)
    dialog->OnRButtonUp(position);
  else if (currentScene)
    currentScene->OnRButtonUp(position);
}
void SceneManager::OnWheel(std::int32_t delta) {
  BeginAction();
  // Wheel and move events are not filtered by ClickTargets.
  if (dialog)
    dialog->OnWheel(delta);
  else if (currentScene)
    currentScene->OnWheel(delta);
}
void SceneManager::OnMouseMove(const Input::Point& position) {
  if (dialog)
    dialog->OnMouseMove(position);
  else if (currentScene)
    currentScene->OnMouseMove(position);
}
void SceneManager::OnKeyDown(std::int32_t key) {
  BeginAction();
  // Keys pressed while a dialog is open are not recorded, so their releases are dropped too.
  if (dialog || !currentScene) return;
  sceneKeys.insert(key);
  currentScene->OnKeyDown(key);
}
void SceneManager::OnKeyUp(std::int32_t key) {
  // Only keys whose press reached the scene have their release forwarded, so a scene never sees an
  // unmatched key-up.
  if (sceneKeys.erase(key) == 0 || dialog || !currentScene) return;
  currentScene->OnKeyUp(key);
}

}  // namespace Scenes
