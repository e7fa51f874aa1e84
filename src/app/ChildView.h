#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/FPSManager.h"

class CMainFrame;
namespace Scenes {
class SceneManager;
}
namespace Setting {
class SettingManager;
}
namespace IO {
class FileManager;
}
namespace Input {
class InputManager;
}
namespace Drawing {
class DirectXGraphics;
}

// The view inside the main window: creates and deletes the engine's managers and runs
// one frame whenever the frame gate lets one through.
class CChildView {
public:
  static constexpr int kFallbackFps = 60;
  static constexpr int kFallbackWidth = 1024;
  static constexpr int kFallbackHeight = 576;

  CChildView();
  ~CChildView();

  void OnCreate(CMainFrame& frame);
  void OnDestroy();
  void StartUp();
  void ShutDown();
  void Tick();

  std::unique_ptr<Scenes::SceneManager> sceneManager;
  Times::FPSManager frameGate;

private:
  // Settings the program cannot run without are replaced by usable values; returns the
  // lines to log once the log exists.
  std::vector<std::string> ApplySettingFallbacks();

  CMainFrame* frame = nullptr;
  std::unique_ptr<IO::FileManager> fileManager;
  std::unique_ptr<Setting::SettingManager> settingManager;
  std::unique_ptr<Input::InputManager> inputManager;
  std::unique_ptr<Drawing::DirectXGraphics> graphics;
};
