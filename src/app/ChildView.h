#pragma once
#include <exception>
#include <memory>
#include <thread>

#include "app/FPSManager.h"

class CMainFrame;
namespace Scenes {
class SceneManager;
}
namespace Setting {
class SettingManager;
}
namespace IO {
class DataBaseManager;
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
  CChildView();
  ~CChildView();

  // Before the window exists: reads the settings and starts the work that needs neither
  // the window nor the graphics device, so that it runs while they are made.
  void Prepare();
  // False when the display cannot give what the game draws with (said in one line): the
  // start ends, as on a display that is not there.
  bool OnCreate(CMainFrame& frame);
  void OnDestroy();
  bool StartUp();
  void ShutDown();
  void Tick();

  std::unique_ptr<Scenes::SceneManager> sceneManager;
  Times::FPSManager frameGate;

private:
  bool CreateManagers();
  // Waits for the prepared work; a fault thrown there is thrown here.
  void FinishPreparing();

  CMainFrame* frame = nullptr;
  std::unique_ptr<IO::FileManager> fileManager;
  std::unique_ptr<Setting::SettingManager> settingManager;
  std::unique_ptr<Input::InputManager> inputManager;
  std::unique_ptr<Drawing::DirectXGraphics> graphics;
  std::unique_ptr<IO::DataBaseManager> preparedDataBases;
  std::exception_ptr preparingFault;
  std::jthread preparing;
};
