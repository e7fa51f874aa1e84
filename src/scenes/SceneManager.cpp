#include "scenes/SceneManager.h"

#include <cstdlib>

#include "debug/DebugManager.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "platform/Clock.h"
#include "settings/SettingManager.h"

namespace Scenes {
namespace {

// The bars around the picture in full screen.
constexpr std::uint32_t kBackBufferColour = 0xFF000000u;

}  // namespace

SceneManager::SceneManager() = default;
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

  textureBoardManager = std::make_unique<Drawing::TextureBoardManager>();
  debugManager = std::make_unique<Debug::DebugManager>();
  debugManager->OpenWindow();

  const auto& system = Setting::SettingManager::GetInstance()->system;
  scene.reset(CreateScene(system.startSceneName));
  currentScene = scene.get();
  if (currentScene) currentScene->Initialize();

  deviceReady = 0;
}

void SceneManager::Update() {
  if (currentScene) currentScene->Update();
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
  Drawing::Screen::BeginRender(device, graphics->screen.get());
  if (currentScene) {
    currentScene->SetupCamera();
    currentScene->ApplyCamera(currentScene->camera, device);
    currentScene->Render();
  }
  Drawing::Screen::EndRender(graphics->screen.get(), device);
  if (graphics->presentParameters.Windowed == 0 && currentScene) {
    currentScene->SetupScreenCamera();
    currentScene->ApplyCamera(currentScene->camera, device);
  }
  Drawing::Screen::Draw(device, graphics->screen.get());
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
  if (scene) {
    scene->Deactivate();
    scene->Release();
  }
  scene.reset();
  currentScene = nullptr;
  textureBoardManager.reset();
  debugManager.reset();
}

}  // namespace Scenes
