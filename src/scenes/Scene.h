#pragma once
#include <memory>
#include <string>

#include "graphics/Camera.h"
#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/LayoutObject.h"
#include "objects/Object.h"
#include "objects/ObjectManager.h"
#include "util/FactoryRegistry.h"

namespace Controls {
class Control;
}
namespace Platform {
class GraphicsDevice;
}

namespace Scenes {

// Base of every screen: an object with a stage, a camera and a layout of its own. It
// receives mouse and keyboard events from the scene manager and passes them to its
// layout; its stage listens to the input manager by itself.
class Scene : public Objects::Object, public Input::IKeyboardListener, public Input::IMouseListener {
public:
  Scene() = default;
  // Leaves the scene manager's lists; scenes that returned here return nowhere.
  ~Scene() override;

  // Sets up the camera.
  void Initialize() override;
  // The layout, then the stage.
  void Release() override;
  // The layout only; a scene that shows a stage updates it itself.
  void Update() override;

  // Gives the standard buttons of the layout their zoom and their handlers.
  virtual void BindStandardButtons();
  // Game pixels one to one onto the screen target.
  virtual void SetupCamera();
  // The same over the display size, for the copy to the back buffer in full screen.
  void SetupScreenCamera();
  // Viewport, then projection, then view; nothing without a device.
  virtual void ApplyCamera(Drawing::Camera& applied, Platform::GraphicsDevice* device);
  // The camera, then the layout.
  virtual void Render();
  virtual void Deactivate() {}
  virtual void Activate() {}
  // What the scene holds and has not saved goes where the close's writes take it from, before
  // they are made: on any close, also one whose display is lost, so it asks the display nothing.
  virtual void HandOverUnsaved() {}
  virtual void OnTitleButton(Controls::Control* control);
  // With no control: the main window's close request.
  virtual void OnQuitButton(Controls::Control* control);
  virtual void OnBackButton(Controls::Control* control);
  virtual void OnDialogResult(const std::string& dialogName, int result);

  void OnKeyDown(std::int32_t key) override;
  void OnKeyUp(std::int32_t key) override;
  void OnLButtonDown(const Input::Point& position) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnRButtonDown(const Input::Point& position) override;
  // After the layout, the layout's "!_back" button, enabled or not, acts as if clicked.
  void OnRButtonUp(const Input::Point& position) override;
  void OnWheel(std::int32_t delta) override;
  void OnMouseMove(const Input::Point& position) override;

  // The scene to return to; not owned.
  Scene* parent = nullptr;
  // Where script commands and effects place their objects while the scene is current.
  Objects::ObjectManager objectManager;
  Drawing::Camera camera;
  Objects::LayoutObject layout;

protected:
  // The device of the graphics object, or null.
  static Platform::GraphicsDevice* Device();
  // The Enter key or the keypad's.
  static bool IsEnterKey(std::int32_t key);
  // False when a handler took this frame's input already; else takes it.
  static bool TakeInput();

private:
  void SetupCameraOfSize(int width, int height);
};

using SceneFactory = std::unique_ptr<Scene> (*)();

// The factory of a scene class made by its default constructor.
template <class Kind>
std::unique_ptr<Scene> MakeScene() {
  return std::make_unique<Kind>();
}
using SceneRegistry = Utility::FactoryRegistry<SceneFactory>;

// Registers a scene class under its name while static objects are constructed:
//   ORVANE_REGISTER(Scenes::SceneRegistrar, "TitleScene", &Scenes::MakeScene<TitleScene>);
using SceneRegistrar = Utility::Registrar<SceneFactory>;

}  // namespace Scenes
