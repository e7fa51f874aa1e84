#pragma once
#include <string>

#include "graphics/Camera.h"
#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/Object.h"
#include "objects/ObjectManager.h"
#include "util/FactoryRegistry.h"

namespace Platform {
class GraphicsDevice;
}

namespace Scenes {

// Base of every screen: an object with a stage of its own; receives mouse and keyboard
// events from the scene manager.
class Scene : public Objects::Object, public Input::IKeyboardListener, public Input::IMouseListener {
public:
  ~Scene() override = default;

  // Ends the stage: its objects are released and deleted.
  void Release() override;
  // Game pixels one to one onto the screen target.
  virtual void SetupCamera();
  // The same over the display size, for the copy to the back buffer in full screen.
  void SetupScreenCamera();
  // Viewport, then projection, then view; nothing without a device.
  virtual void ApplyCamera(Drawing::Camera& applied, Platform::GraphicsDevice* device);
  virtual void Render() {}
  virtual void Deactivate() {}
  virtual void Activate() {}
  // With no control: the main window's close request.
  virtual void OnQuitButton(void* control);
  virtual void OnDialogResult(const std::string& dialogName, int result);

  // Where script commands and effects place their objects while the scene is current.
  Objects::ObjectManager objectManager;
  Drawing::Camera camera;

private:
  void SetupCameraOfSize(int width, int height);
};

using SceneFactory = Scene* (*)();
using SceneRegistry = Utility::FactoryRegistry<SceneFactory>;

// Registers a scene class under its name while static objects are constructed:
//   const Scenes::SceneRegistrar registrar("TitleScene", &TitleScene::Create);
using SceneRegistrar = Utility::Registrar<SceneFactory>;

}  // namespace Scenes
