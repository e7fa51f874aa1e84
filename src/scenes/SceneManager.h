#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "scenes/Scene.h"
#include "util/Singleton.h"

namespace Debug {
class DebugManager;
}
namespace Drawing {
class TextureBoardManager;
}

namespace Scenes {

// Owns every scene and creates and deletes the engine's managers in their fixed orders.
class SceneManager : public Utility::Singleton<SceneManager> {
public:
  SceneManager();
  ~SceneManager() override;

  void Initialize();
  void Update();
  int Draw();
  void Finalize();

  // A new scene of the registered name, or null when the name was never registered.
  Scene* CreateScene(const std::string& sceneName);

  Scene* currentScene = nullptr;
  int deviceReady = 0;

private:
  std::unique_ptr<Scene> scene;
  std::unique_ptr<Drawing::TextureBoardManager> textureBoardManager;
  std::unique_ptr<Debug::DebugManager> debugManager;
};

}  // namespace Scenes
