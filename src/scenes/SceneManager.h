#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>

#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/ObjectManager.h"
#include "scenes/ClickTargets.h"
#include "scenes/IDialog.h"
#include "scenes/Scene.h"
#include "util/Singleton.h"

namespace Audio {
class SoundManager;
}
namespace Debug {
class DebugManager;
}
namespace Effects {
class EffectManager;
}
namespace GameData {
class AchievementManager;
class EventGraphicManager;
class TipsManager;
}
namespace IO {
class DataBaseManager;
class PackedFileManager;
class SaveManager;
}
namespace SQLite {
class Connection;
}
namespace Variable {
class PlayData;
class Preference;
class SystemVariableManager;
class VariableManager;
}
namespace Input {
class MouseDecorater;
}
namespace Objects {
class BoardObject;
}
namespace Scenario {
class AlreadyReadTextManager;
class CommandManager;
class HistoryManager;
}
namespace Drawing {
class TextureBoardManager;
}

namespace Scenes {

// Owns every scene and the one modal dialog, creates and deletes the engine's managers in
// their fixed orders, switches scenes with the screen-change fade, and runs the frame.
class SceneManager : public Input::IMouseListener,
                     public Input::IKeyboardListener,
                     public Utility::Singleton<SceneManager> {
public:
  using DialogFactory = std::unique_ptr<IDialog> (*)();
  static constexpr const char* kSnapshotName = "__SnapScene__";

  SceneManager();
  ~SceneManager() override;

  // Mouse events go to the open dialog, else to the current scene; a press and a release
  // only as `ClickTargets` lets them.
  void OnLButtonDown(const Input::Point& position) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnRButtonDown(const Input::Point& position) override;
  void OnRButtonUp(const Input::Point& position) override;
  void OnWheel(std::int32_t delta) override;
  void OnMouseMove(const Input::Point& position) override;

  void Initialize();
  // The same with the databases already opened (the start-up opens them while the
  // graphics device starts).
  void Initialize(std::unique_ptr<IO::DataBaseManager> openedDataBases);
  void Finalize();
  // What outlives the run, with what the scenes hold unsaved, goes into the save database;
  // each part that cannot says so, but for another program's lock, which ends it with one line
  // naming what was not written. The first step of Finalize, and all of an end that may not
  // touch the display any more.
  void SaveAtShutDown();
  void Update();
  int Draw();
  // Sets the three channel gains from the player's levels and makes the next frame reset
  // the device into window or full screen as the options say.
  void ApplyVolume();

  // Keyboard events go to the current scene while no dialog is open. A key pressed under a
  // dialog is the dialog's, which takes none; a release reaches the scene only when its
  // press did and no dialog has opened since.
  void OnKeyDown(std::int32_t key) override;
  void OnKeyUp(std::int32_t key) override;

  // Takes the scene over and initializes it at the start of the next update or draw; the
  // observer it gives back is null for a null scene.
  Scene* RegisterScene(std::unique_ptr<Scene> scene);
  // Called by every scene's destructor: the scene leaves every list, and no scene keeps
  // it as its parent.
  void ForgetScene(Scene* scene);
  void InitializePendingScenes();
  // Releases and deletes the queued scenes this manager owns.
  void DeletePendingScenes();
  // A new scene of the registered name, registered; null (logged) when the name was
  // never registered.
  Scene* CreateScene(const std::string& sceneName);

  // Each does nothing for a null next scene.
  void PushScene(Scene* next, Scene* current);
  // The replaced scene and the scenes under it are deleted after the next update.
  void ReplaceScene(Scene* next, Scene* current);
  void BackScene(Scene* scene);
  void BackOrTitle(Scene* scene);
  // Releases and deletes at once every scene but the current one and `keep`.
  void DropOtherScenes(Scene* keep = nullptr);

  // Opens the modal dialog, closing one already open without an answer.
  void ShowDialog(const std::string& dialogName, const std::string& message);
  // Lays a capture of the last frame over the next frames, fading out.
  void StartSnapshotFade();
  // An opaque board of the last frame drawn; null when none can be made.
  static std::unique_ptr<Objects::BoardObject> CaptureScreenBoard();

  Scene* currentScene = nullptr;
  // Every live scene in the order of registration; the manager owns them.
  std::list<std::unique_ptr<Scene>> scenes;
  // Observers of scenes of `scenes`.
  std::list<Scene*> pendingScenes;
  std::list<Scene*> deletionQueue;
  // Drawn over every scene; holds the snapshot of the screen-change fade.
  Objects::ObjectManager overlayObjects;
  std::unique_ptr<IDialog> dialog;
  // What ShowDialog creates.
  DialogFactory dialogFactory;
  // The scene that "Title" and the end of play return to.
  std::string titleSceneName = "TitleScene";
  int deviceReady = 1;
  std::uint32_t lastGainReport = 0;

private:
  void UpdateFrame();
  void UpdateSnapshotFade();
  void UpdateDialog();
  // Switching: the fade, then the old scene leaves and the new one becomes current.
  void SwitchTo(Scene* next, Scene* current);
  // False when it was queued already.
  bool QueueDeletion(Scene* scene);
  // Takes the scene out of `scenes`; null when the manager does not own it.
  std::unique_ptr<Scene> TakeScene(const Scene* scene);
  void DeleteScenes();
  void CreateManagers(std::unique_ptr<IO::DataBaseManager> openedDataBases);
  void CreateEffectManager();
  SQLite::Connection& SaveDataOrTemplate(SQLite::Connection& firstRun);
  void HoldSystemVariables();
  void SeedRemadeSystemTables();
  // Each press of a button or key, each turn of the wheel, and quitting begin an action of
  // the player's: its first statement that finds another program's lock on the save database
  // waits for it, and none after it waits again while that lock may last
  // (SQLite::Connection::WaitForLocks).
  void BeginAction();

  class CurrentSceneAccess;

  std::unique_ptr<CurrentSceneAccess> currentSceneAccess;
  ClickTargets clickTargets;
  // The keys held whose press went to a scene since the last dialog opened.
  std::set<std::int32_t> sceneKeys;
  std::unique_ptr<Scenario::CommandManager> commandManager;
  std::unique_ptr<IO::DataBaseManager> dataBaseManager;
  std::unique_ptr<IO::SaveManager> saveManager;
  std::unique_ptr<Variable::Preference> preference;
  std::unique_ptr<Variable::PlayData> playData;
  std::unique_ptr<IO::PackedFileManager> packedFileManager;
  std::unique_ptr<Variable::SystemVariableManager> systemVariableManager;
  std::unique_ptr<Variable::VariableManager> variableManager;
  std::unique_ptr<Drawing::TextureBoardManager> textureBoardManager;
  std::unique_ptr<Debug::DebugManager> debugManager;
  std::unique_ptr<Scenario::AlreadyReadTextManager> alreadyReadTextManager;
  std::unique_ptr<Scenario::HistoryManager> historyManager;
  std::unique_ptr<GameData::TipsManager> tipsManager;
  std::unique_ptr<GameData::EventGraphicManager> eventGraphicManager;
  std::unique_ptr<Audio::SoundManager> soundManager;
  std::unique_ptr<Input::MouseDecorater> mouseDecorater;
  std::unique_ptr<GameData::AchievementManager> achievementManager;
  std::unique_ptr<Effects::EffectManager> effectManager;
};

}  // namespace Scenes
