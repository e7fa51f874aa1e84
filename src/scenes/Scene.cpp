/*
 * Base behaviour shared by every screen: the camera is sized from the graphics object's game size,
 * and Render applies it and draws the layout. Every mouse and key event is forwarded to the
 * layout. Layout buttons with the standard names get handlers that ask the scene manager for a
 * Title or GameEnd dialog or for a step back. OnDialogResult acts only on the Yes answer of those
 * dialogs. A destroyed scene takes itself out of the scene manager.
 */
#include "scenes/Scene.h"

#include "controls/Button.h"
#include "graphics/DirectXGraphics.h"
#include "input/InputManager.h"
#include "input/KeyCode.h"
#include "platform/gl/GraphicsDevice.h"
#include "platform/window/MainWindow.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"
#include "util/Delegate.h"

namespace Scenes {
namespace {

// Exact names a layout button must carry to be bound in BindStandardButtons; the back name is also
// looked up when the right button is released.
constexpr const char* kTitleButton = "!_title";
constexpr const char* kQuitButton = "!_quit";
constexpr const char* kBackButton = "!_back";

// The member pointer picks which configured message is returned, so one helper serves both
// dialogs; with no settings object the dialog gets an empty message.
std::string DialogText(std::string Setting::DialogueSetting::Messages::*text) {
  const auto* settings = Setting::SettingManager::GetInstance();
  return settings ? settings->dialog.messages.*text : std::string();
}

}  // namespace

Scene::~Scene() {
  // ForgetScene drops the manager's owning entry without deleting it, and clears the parent of any
  // scene that pointed here, so no back-link is left to this object.
  if (auto* manager = SceneManager::GetInstance()) manager->ForgetScene(this);
}

void Scene::Initialize() { SetupCamera(); }

void Scene::Release() {
  layout.Release();
  objectManager.Shutdown();
}

void Scene::Update() { layout.Update(); }

void Scene::BindStandardButtons() {
  using Handler = Utility::Delegate<Scene, Controls::Control>;
  for (const auto& child : layout.children) {
    // Only direct children of the layout that are Buttons are considered; other controls and
    // unrecognised names get neither the zoom nor a handler.
    auto* button = dynamic_cast<Controls::Button*>(child.get());
    if (!button) continue;
    Handler::Method method = nullptr;
    if (button->name == kTitleButton)
      method = &Scene::OnTitleButton;
    else if (button->name == kQuitButton)
      method = &Scene::OnQuitButton;
    else if (button->name == kBackButton)
      method = &Scene::OnBackButton;
    else
      continue;
    button->clickEffect = Controls::Button::kZoomEffect;
    button->AddHandler(Controls::Click, new Handler(this, method));
  }
}

void Scene::SetupCameraOfSize(int width, int height) {
  // Depth runs from 0 to 1 over the whole size. The left-handed projection maps x from 0 to width
  // and y from height at the bottom to 0 at the top, so one unit is one pixel with the origin at
  // the top-left; at 1280x720, (640,360) is the centre.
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

Platform::GraphicsDevice* Scene::Device() {
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  return graphics ? graphics->device.get() : nullptr;
}

bool Scene::IsEnterKey(std::int32_t key) { return Input::IsEnterKey(key); }

bool Scene::TakeInput() {
  auto* input = Input::InputManager::GetInstance();
  // With no input manager the caller always proceeds. SceneManager::UpdateFrame sets inputEnabled
  // to 1 each frame and the first caller clears it, so later handlers in the same frame get false.
  if (!input) return true;
  if (input->inputEnabled == 0) return false;
  input->inputEnabled = 0;
  return true;
}

void Scene::Render() {
  ApplyCamera(camera, Device());
  layout.Draw();
}

void Scene::OnTitleButton(Controls::Control*) {
  if (auto* manager = SceneManager::GetInstance())
    manager->ShowDialog("Title", DialogText(&Setting::DialogueSetting::Messages::title));
}

void Scene::OnQuitButton(Controls::Control*) {
  if (auto* manager = SceneManager::GetInstance())
    manager->ShowDialog("GameEnd", DialogText(&Setting::DialogueSetting::Messages::end));
}

void Scene::OnBackButton(Controls::Control*) {
  if (auto* manager = SceneManager::GetInstance()) manager->BackScene(this);
}

// The title screen is created before anything is deleted, so that without one every
// scene stays as it was.
void Scene::OnDialogResult(const std::string& dialogName, int result) {
  auto* manager = SceneManager::GetInstance();
  // Any answer other than Yes leaves every scene as it was.
  if (result != kDialogYes || !manager) return;
  if (dialogName == "Title") {
    Scene* title = manager->CreateScene(manager->titleSceneName);
    if (!title) return;
    // The other scenes are deleted now, sparing the new title and this current scene; ReplaceScene
    // then queues this scene and its parents.
    manager->DropOtherScenes(title);
    manager->ReplaceScene(title, this);
  } else if (dialogName == "GameEnd") {
    if (Platform::IMainWindow* frame = Platform::MainWindow()) frame->CloseConfirmed();
  }
}

void Scene::OnKeyDown(std::int32_t key) { layout.OnKeyDown(key); }
void Scene::OnKeyUp(std::int32_t key) { layout.OnKeyUp(key); }
void Scene::OnLButtonDown(const Input::Point& position) { layout.OnLButtonDown(position); }
void Scene::OnLButtonUp(const Input::Point& position) { layout.OnLButtonUp(position); }
void Scene::OnRButtonDown(const Input::Point& position) { layout.OnRButtonDown(position); }
void Scene::OnWheel(std::int32_t delta) { layout.OnWheel(delta); }
void Scene::OnMouseMove(const Input::Point& position) { layout.OnMouseMove(position); }

void Scene::OnRButtonUp(const Input::Point& position) {
  layout.OnRButtonUp(position);
  // Right-button release works as Back only when the layout holds a button with the back name, and
  // BackScene still ignores it on a scene with no parent.
  if (auto* back = dynamic_cast<Controls::Button*>(layout.Find(kBackButton))) OnBackButton(back);
}

}  // namespace Scenes
