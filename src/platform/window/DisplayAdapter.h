#pragma once
#include <memory>
#include <vector>

#include "platform/gl/GraphicsDevice.h"
#include "platform/gl/GraphicsTypes.h"

struct SDL_Window;

namespace Platform {

// The display the main window is on: its desktop mode, the modes it offers, and the
// creation of the graphics device.
class DisplayAdapter {
public:
  // The adapter of the display `window` is on (the first display without a window).
  static std::unique_ptr<DisplayAdapter> Create(SDL_Window* window);

  bool GetAdapterDisplayMode(DisplayMode& mode) const;
  int GetAdapterModeCount(PixelFormat format) const;
  bool EnumAdapterModes(PixelFormat format, int index, DisplayMode& mode) const;
  std::unique_ptr<GraphicsDevice> CreateDevice(const PresentParameters& parameters, DeviceResult& result) const;

private:
  explicit DisplayAdapter(int display) : display(display) {}
  // Every mode of the display; the desktop's own mode is always one of them, also where
  // the video driver lists none (the headless one).
  std::vector<DisplayMode> Modes() const;

  int display;
};

}  // namespace Platform
