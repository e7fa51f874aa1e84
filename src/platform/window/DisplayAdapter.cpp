#include "platform/window/DisplayAdapter.h"

#include <SDL.h>

#include <algorithm>

namespace Platform {
namespace {

// A desktop of 24-bit colour in 32-bit pixels is the X8R8G8B8 the engine asks for.
PixelFormat FromSdl(std::uint32_t format) {
  if (SDL_BITSPERPIXEL(format) == 24 && SDL_BYTESPERPIXEL(format) == 4) return PixelFormat::X8R8G8B8;
  if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888) return PixelFormat::X8R8G8B8;
  return PixelFormat::Unknown;
}

DisplayMode FromSdl(const SDL_DisplayMode& mode) {
  return DisplayMode{mode.w, mode.h, mode.refresh_rate, FromSdl(mode.format)};
}

}  // namespace

std::unique_ptr<DisplayAdapter> DisplayAdapter::Create(SDL_Window* window) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
  int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (display < 0) display = 0;
  return std::unique_ptr<DisplayAdapter>(new DisplayAdapter(display));
}

bool DisplayAdapter::GetAdapterDisplayMode(DisplayMode& mode) const {
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(display, &desktop) != 0) return false;
  mode = FromSdl(desktop);
  return true;
}

std::vector<DisplayMode> DisplayAdapter::Modes() const {
  std::vector<DisplayMode> modes;
  for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
    SDL_DisplayMode sdl;
    if (SDL_GetDisplayMode(display, i, &sdl) == 0 && sdl.w > 0 && sdl.h > 0) modes.push_back(FromSdl(sdl));
  }
  DisplayMode desktop;
  auto same = [&desktop](const DisplayMode& mode) {
    return mode.Width == desktop.Width && mode.Height == desktop.Height && mode.Format == desktop.Format;
  };
  if (GetAdapterDisplayMode(desktop) && std::none_of(modes.begin(), modes.end(), same)) modes.push_back(desktop);
  return modes;
}

int DisplayAdapter::GetAdapterModeCount(PixelFormat format) const {
  auto modes = Modes();
  return static_cast<int>(
      std::count_if(modes.begin(), modes.end(), [format](const DisplayMode& mode) { return mode.Format == format; }));
}

bool DisplayAdapter::EnumAdapterModes(PixelFormat format, int index, DisplayMode& mode) const {
  int seen = 0;
  for (const DisplayMode& candidate : Modes()) {
    if (candidate.Format != format) continue;
    if (seen++ == index) {
      mode = candidate;
      return true;
    }
  }
  return false;
}

std::unique_ptr<GraphicsDevice> DisplayAdapter::CreateDevice(const PresentParameters& parameters,
                                                            DeviceResult& result) const {
  return GraphicsDevice::Create(parameters, result);
}

}  // namespace Platform
