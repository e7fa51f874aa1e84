/*
 * Hands out the installed device while something else still owns it, else a new SDL device on each
 * call. Only a weak pointer is kept, so an installed device ends with its owner's last reference.
 */
#include "platform/window/InputDevice.h"

#include <SDL.h>

#include "platform/window/SdlInputDevice.h"
#include "platform/window/Window.h"

namespace Platform {
namespace {

std::weak_ptr<InputDevice>& Installed() {
  static std::weak_ptr<InputDevice> device;
  return device;
}

}  // namespace

std::shared_ptr<InputDevice> OpenInputDevice(const Window* window) {
  if (auto device = Installed().lock()) return device;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
  return std::make_shared<SdlInputDevice>(window ? window->Handle() : nullptr);
}

void InstallInputDevice(const std::shared_ptr<InputDevice>& device) { Installed() = device; }

}  // namespace Platform
