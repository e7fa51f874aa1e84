/*
 * Reports the modes of the single SDL display a window sits on, every mode labelled X8R8G8B8. The
 * mode list is rebuilt by Modes on each call, so counting and indexed lookup both filter a fresh
 * list by format.
 */
#include "platform/window/DisplayAdapter.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/window/Session.h"

namespace Platform {
namespace {

// The back buffer is a picture of the engine's own X8R8G8B8 whatever the desktop's depth
// (16, 24 or 30 bits, some of which SDL cannot even name): its last draw into the window
// gives it the window's pixels. Every mode shows it.
DisplayMode FromSdl(const SDL_DisplayMode& mode) {
  return DisplayMode{mode.w, mode.h, mode.refresh_rate, PixelFormat::X8R8G8B8};
}

}  // namespace

std::unique_ptr<DisplayAdapter> DisplayAdapter::Create(SDL_Window* window) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
  int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  // A negative index means SDL could not tell the window's display, so the first display is used
  // instead.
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
  // Refresh rate is ignored, so the desktop mode is appended only when no listed mode shares its
  // size: a 1920×1080 desktop missing from the list is added last.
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
    // The index counts only modes of the requested format, so index 2 is the third match; an index
    // out of range returns false.
    if (seen++ == index) {
      mode = candidate;
      return true;
    }
  }
  return false;
}

std::unique_ptr<GraphicsDevice> DisplayAdapter::CreateDevice(const PresentParameters& parameters,
                                                            DeviceResult& result) const {
  std::string lacking;
  auto device = GraphicsDevice::Create(parameters, result, lacking);
  // A message appears only when the device named what it lacks; other failures return null
  // silently.
  if (!device && !lacking.empty()) Session::SayDisplayCannotBeUsed("it cannot give " + lacking);
  return device;
}

}  // namespace Platform
