#pragma once
#include <string>

#include "graphics/Camera.h"
#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "util/FactoryRegistry.h"

namespace Platform {
class GraphicsDevice;
}

namespace Scenes {

// Base of every screen; receives mouse and keyboard events from the scene manager.
class Scene : public Input::IKeyboardListener, public Input::IMouseListener {
public:
  virtual ~Scene() = default;

  virtual void Initialize() {}
  virtual void Release() {}
  virtual void Update() {}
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

  std::string name;
  Drawing::Camera camera;

private:
  void SetupCameraOfSize(int width, int height);
};

using SceneFactory = Scene* (*)();
using SceneRegistry = Utility::FactoryRegistry<SceneFactory>;

// Registers a scene class under its name while static objects are constructed:
//   static Scenes::SceneRegistrar registrar("Title", [] () -> Scenes::Scene* { return new TitleScene; });
class SceneRegistrar {
public:
  SceneRegistrar(const std::string& sceneName, SceneFactory factory) { SceneRegistry::Register(sceneName, factory); }
};

}  // namespace Scenes
