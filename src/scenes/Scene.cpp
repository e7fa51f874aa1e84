#include "scenes/Scene.h"

#include "app/OrvaneApp.h"
#include "graphics/DirectXGraphics.h"
#include "platform/GraphicsDevice.h"

namespace Scenes {

constexpr int kDialogYes = 2;

// The yes/no dialog comes with the display objects; until then the request is taken as
// confirmed.
void Scene::OnQuitButton(void* control) {
  if (control == nullptr) OnDialogResult("GameEnd", kDialogYes);
}

void Scene::OnDialogResult(const std::string& dialogName, int result) {
  if (result != kDialogYes || dialogName != "GameEnd") return;
  if (CMainFrame* frame = theApp.GetMainWnd()) {
    frame->closeAllowed = 1;
    frame->PostCloseMessage();
  }
}

void Scene::Release() { objectManager.Shutdown(); }

void Scene::SetupCameraOfSize(int width, int height) {
  camera.viewport = Platform::Viewport{0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                       0.0f, 1.0f};
  camera.projection = Platform::Matrix::OrthoOffCenterLH(0.0f, static_cast<float>(width), static_cast<float>(height),
                                                         0.0f, 0.0f, 1000.0f);
}

void Scene::SetupCamera() {
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  if (graphics) SetupCameraOfSize(graphics->gameWidth, graphics->gameHeight);
}

void Scene::SetupScreenCamera() {
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  if (graphics) SetupCameraOfSize(graphics->displayWidth, graphics->displayHeight);
}

void Scene::ApplyCamera(Drawing::Camera& applied, Platform::GraphicsDevice* device) {
  if (!device) return;
  device->SetViewport(applied.viewport);
  device->SetTransform(Platform::TransformState::Projection, applied.projection);
  device->SetTransform(Platform::TransformState::View, applied.view);
}

}  // namespace Scenes
