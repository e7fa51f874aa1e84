#pragma once
#include <memory>

#include "graphics/Vertex.h"
#include "platform/gl/DeviceTexture.h"
#include "platform/gl/GraphicsDevice.h"

namespace Drawing {

// The off-screen render target of the game size every frame is drawn into, and the quad
// that copies it onto the back buffer.
class Screen {
public:
  // Where the target lands on the back buffer.
  struct Placement {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
  };

  virtual ~Screen() = default;

  static int Create(Platform::GraphicsDevice* device, Screen* screen);
  static bool CreateTarget(Platform::GraphicsDevice* device, std::shared_ptr<Platform::DeviceTexture>* target);
  static bool BeginRender(Platform::GraphicsDevice* device, Screen* screen);
  static void EndRender(Screen* screen, Platform::GraphicsDevice* device);
  static void Draw(Platform::GraphicsDevice* device, Screen* screen);
  // In full screen: scaled by the width ratio and centred; otherwise one to one.
  static Placement Place(bool fullscreen, int displayWidth, int displayHeight, int gameWidth, int gameHeight);

  std::shared_ptr<Platform::DeviceTexture> target;
  std::unique_ptr<Vertex> vertex;
  Platform::DeviceTexture* savedBackBuffer = nullptr;
  Platform::DeviceTexture* targetSurface = nullptr;
};

}  // namespace Drawing
