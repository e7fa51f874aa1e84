#include "app/ChildView.h"

#include <exception>
#include <utility>

#include "app/MainFrm.h"
#include "debug/DebugManager.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureException.h"
#include "input/InputManager.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "platform/sound/SoundDevice.h"
#include "platform/system/Clock.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/Session.h"
#include "scenes/LogoScene.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"

CChildView::CChildView() = default;
CChildView::~CChildView() { ShutDown(); }

// Once the engine runs, a display that goes away under it ends the game with what a close
// writes.
bool CChildView::OnCreate(CMainFrame& owner) {
  frame = &owner;
  if (!StartUp()) return false;
  Platform::DisplayLoss::SetCloseWork([this] {
    if (sceneManager) sceneManager->SaveAtShutDown();
  });
  return true;
}

void CChildView::OnDestroy() { ShutDown(); }

// A fault inside start-up is logged and the program runs with what was created; nothing
// escapes into the message loop. Only a display the game cannot draw on ends the start.
bool CChildView::StartUp() {
  try {
    if (!CreateManagers()) return false;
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
  return true;
}

// The databases, the sound device and the logo movie's file need neither the window nor
// the graphics device: a worker opens them while the window and the GL stack load and the
// device starts. A fault, here or on the worker, stops start-up as it would in
// CreateManagers.
void CChildView::Prepare() {
  try {
    fileManager = std::make_unique<IO::FileManager>();
    settingManager = std::make_unique<Setting::SettingManager>();
    settingManager->Load();
    preparedDataBases = std::make_unique<IO::DataBaseManager>();
    const bool logoFirst = settingManager->system.startSceneName == Scenes::LogoScene::kSceneName;
    preparing = std::jthread([this, logoFirst] {
      try {
        preparedDataBases->OpenAll();
        Platform::SoundDevice::StartAhead();
        if (logoFirst) Scenes::LogoScene::OpenMovieAhead();
      } catch (...) {
        preparingFault = std::current_exception();
      }
      Platform::Session::EndThread();
    });
  } catch (...) {
    preparingFault = std::current_exception();
  }
}

void CChildView::FinishPreparing() {
  if (preparing.joinable()) preparing.join();
  if (preparingFault) std::rethrow_exception(std::exchange(preparingFault, nullptr));
}

bool CChildView::CreateManagers() {
  // A fault before the worker started leaves no settings to read: it stops start-up here.
  if (!preparing.joinable()) FinishPreparing();
  const auto& system = settingManager->system;
  frame->SetWindowText(system.window.title);

  graphics = std::make_unique<Drawing::DirectXGraphics>();
  if (!graphics->Initialize(&frame->GetWindow(), system.window.size.width, system.window.size.height)) return false;
  inputManager = std::make_unique<Input::InputManager>();
  inputManager->Initialize();
  FinishPreparing();

  sceneManager = std::make_unique<Scenes::SceneManager>();
  sceneManager->Initialize(std::move(preparedDataBases));
  return true;
}

void CChildView::ShutDown() {
  Platform::DisplayLoss::SetCloseWork(nullptr);
  if (preparing.joinable()) preparing.join();
  preparedDataBases.reset();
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
