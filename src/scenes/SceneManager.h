#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "scenes/Scene.h"
#include "util/Singleton.h"

namespace Audio {
class SoundManager;
}
namespace Debug {
class DebugManager;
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
namespace Variable {
class PlayData;
class Preference;
class SystemVariableManager;
class VariableManager;
}
namespace Input {
class MouseDecorater;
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

// Owns every scene and creates and deletes the engine's managers in their fixed orders.
class SceneManager : public Utility::Singleton<SceneManager>,
                     public Input::IMouseListener,
                     public Input::IKeyboardListener {
public:
  SceneManager();
  ~SceneManager() override;

  void Initialize();
  void Update();
  int Draw();
  void Finalize();

  // A new scene of the registered name, or null when the name was never registered.
  Scene* CreateScene(const std::string& sceneName);

  // Mouse events go to the current scene, keyboard events always to the current scene.
  void OnLButtonDown(const Input::Point& position) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnRButtonDown(const Input::Point& position) override;
  void OnRButtonUp(const Input::Point& position) override;
  void OnWheel(std::int32_t delta) override;
  void OnMouseMove(const Input::Point& position) override;
  void OnKeyDown(std::int32_t key) override;
  void OnKeyUp(std::int32_t key) override;

  Scene* currentScene = nullptr;
  int deviceReady = 0;

private:
  class CurrentSceneAccess;

  std::unique_ptr<CurrentSceneAccess> currentSceneAccess;
  std::unique_ptr<Scene> scene;
  Scene noScene;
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
  std::uint32_t lastGainReport = 0;
  std::unique_ptr<Input::MouseDecorater> mouseDecorater;
  std::unique_ptr<GameData::AchievementManager> achievementManager;
};

}  // namespace Scenes
