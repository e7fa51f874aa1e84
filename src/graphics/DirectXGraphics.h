#pragma once
#include <memory>

#include "graphics/Screen.h"
#include "platform/window/DisplayAdapter.h"
#include "platform/gl/GraphicsDevice.h"
#include "platform/gl/ImageCodec.h"
#include "util/Singleton.h"

namespace Platform {
class Window;
}

namespace Drawing {

// The one graphics object: the device over the main window, its present parameters for
// window and full screen, the game size and the display size, and the screen target.
class DirectXGraphics : public Utility::Singleton<DirectXGraphics> {
public:
  ~DirectXGraphics() override;

  // True when a device was created.
  bool Initialize(Platform::Window* view, int width, int height);
  void SetWindowedParameters();
  bool SetFullscreenParameters();
  // 1 when the device is usable again.
  int ResetDevice();
  // In full screen, a window that no longer has the size drawn for (a request carried out
  // late or not at all, a screen that changed size) makes the next frame reset the device.
  void NoteWindowSize();
  // A new texture holding a copy of the screen target (alpha 255), or null.
  std::shared_ptr<Platform::DeviceTexture> CaptureScreen(int alphaFormat);
  // The screen target as a picture, every pixel opaque; empty when it cannot be read.
  Platform::Image CaptureScreenImage();
  void Release();

  std::unique_ptr<Platform::DisplayAdapter> direct3D;
  std::unique_ptr<Platform::GraphicsDevice> device;
  Platform::PresentParameters presentParameters;
  int displayWidth = 0;
  int displayHeight = 0;
  int gameWidth = 0;
  int gameHeight = 0;
  std::unique_ptr<Screen> screen;
  // The present parameters changed and no reset has carried them out yet; the scene
  // manager's next frame resets the device.
  bool resetPending = false;

private:
  void FillParameters(int width, int height, Platform::PixelFormat format, int windowed);
  // Whether the window is in full screen and of another size than drawn for, and its size.
  bool FullscreenWindowResized(int& width, int& height) const;
  // Full screen's size made the window's own; true when it changed.
  bool FitToWindow();

  Platform::Window* view = nullptr;
};

}  // namespace Drawing
