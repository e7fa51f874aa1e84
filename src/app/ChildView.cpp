#include "app/ChildView.h"

#include <exception>

#include "app/MainFrm.h"
#include "debug/DebugManager.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureException.h"
#include "input/InputManager.h"
#include "io/FileManager.h"
#include "platform/Clock.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"

CChildView::CChildView() = default;
CChildView::~CChildView() { ShutDown(); }

void CChildView::OnCreate(CMainFrame& owner) {
  frame = &owner;
  StartUp();
}

void CChildView::OnDestroy() { ShutDown(); }

void CChildView::StartUp() {
  fileManager = std::make_unique<IO::FileManager>();
  settingManager = std::make_unique<Setting::SettingManager>();
  try {
    settingManager->Load();
  } catch (...) {
  }
  std::vector<std::string> fallbacks = ApplySettingFallbacks();
  const auto& system = settingManager->system;

  frame->SetWindowText(system.window.title);

  graphics = std::make_unique<Drawing::DirectXGraphics>();
  graphics->Initialize(&frame->GetWindow(), system.window.size.width, system.window.size.height);

  inputManager = std::make_unique<Input::InputManager>();
  inputManager->Initialize();

  sceneManager = std::make_unique<Scenes::SceneManager>();
  sceneManager->Initialize();

  frameGate.interval = static_cast<float>(1000.0 / system.gameFps);
  frameGate.lastFrameTime = Platform::TimeGetTime();
  for (const std::string& line : fallbacks) Debug::DebugManager::Log(line);
}

std::vector<std::string> CChildView::ApplySettingFallbacks() {
  std::vector<std::string> lines;
  auto& system = settingManager->system;
  if (system.gameFps <= 0) {
    lines.push_back("GameFps " + std::to_string(system.gameFps) + " is not a frame rate; running at 60 frames per second.");
    system.gameFps = kFallbackFps;
  }
  auto& size = system.window.size;
  if (size.width <= 0 || size.height <= 0) {
    lines.push_back("Window size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                    " is not a game size; using 1024x576.");
    size.width = kFallbackWidth;
    size.height = kFallbackHeight;
  }
  return lines;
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
  } catch (Drawing::TextureException* exception) {
    delete exception;
  } catch (const std::exception&) {
  } catch (...) {
  }
}
