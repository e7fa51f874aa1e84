#include "app/ChildView.h"

#include <exception>
#include <thread>
#include <utility>

#include "app/MainFrm.h"
#include "debug/DebugManager.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureException.h"
#include "input/InputManager.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "platform/system/Clock.h"
#include "scenes/LogoScene.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"

CChildView::CChildView() = default;
CChildView::~CChildView() { ShutDown(); }

void CChildView::OnCreate(CMainFrame& owner) {
  frame = &owner;
  StartUp();
}

void CChildView::OnDestroy() { ShutDown(); }

// A fault inside start-up is logged and the program runs with what was created; nothing
// escapes into the message loop.
void CChildView::StartUp() {
  try {
    CreateManagers();
  } catch (const Drawing::TextureException& exception) {
    Debug::DebugManager::Log("Start-up stopped: " + exception.message + "(" + exception.path + ")");
  } catch (const std::exception& exception) {
    Debug::DebugManager::Log(std::string("Start-up stopped: ") + exception.what());
  } catch (...) {
    Debug::DebugManager::Log("Start-up stopped by an unknown fault.");
  }
  const int fps = settingManager ? settingManager->system.gameFps : Setting::SettingManager::kFallbackFps;
  frameGate.interval = static_cast<float>(1000.0 / fps);
  frameGate.lastFrameTime = Platform::TimeGetTime();
}

void CChildView::CreateManagers() {
  fileManager = std::make_unique<IO::FileManager>();
  settingManager = std::make_unique<Setting::SettingManager>();
  settingManager->Load();
  const auto& system = settingManager->system;

  frame->SetWindowText(system.window.title);

  // The databases and the logo movie's file need neither the window nor the graphics
  // device: they are read on a worker while the device starts, joined before the scenes
  // take them. A fault on the worker stops start-up as it would here.
  auto dataBases = std::make_unique<IO::DataBaseManager>();
  const bool logoFirst = system.startSceneName == Scenes::LogoScene::kSceneName;
  std::exception_ptr openingFault;
  {
    std::jthread opening([&dataBases, &openingFault, logoFirst] {
      try {
        dataBases->OpenAll();
        if (logoFirst) Scenes::LogoScene::OpenMovieAhead();
      } catch (...) {
        openingFault = std::current_exception();
      }
    });
    graphics = std::make_unique<Drawing::DirectXGraphics>();
    graphics->Initialize(&frame->GetWindow(), system.window.size.width, system.window.size.height);

    inputManager = std::make_unique<Input::InputManager>();
    inputManager->Initialize();
  }
  if (openingFault) std::rethrow_exception(openingFault);

  sceneManager = std::make_unique<Scenes::SceneManager>();
  sceneManager->Initialize(std::move(dataBases));
}

void CChildView::ShutDown() {
  if (!sceneManager && !graphics && !settingManager && !fileManager) return;
  if (sceneManager) sceneManager->Finalize();
  sceneManager.reset();
  inputManager.reset();
  if (graphics) graphics->Release();
  graphics.reset();
  settingManager.reset();
  fileManager.reset();
}

void CChildView::Tick() {
  try {
    if (!frameGate.IsNextFrame()) return;
    if (inputManager) inputManager->Update();
    if (sceneManager) {
      sceneManager->Update();
      sceneManager->Draw();
    }
  } catch (const std::exception&) {
  } catch (...) {
  }
}
