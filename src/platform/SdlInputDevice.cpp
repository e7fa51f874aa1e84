/*
 * Reads the keyboard, mouse buttons, wheel and cursor from SDL for the main window, in
 * DirectInput-like form. An event watch, added when the mouse device is created and removed in the
 * destructor, adds up wheel notches in `wheel`. GetMouseState hands that total out and zeroes it,
 * and Acquire drops it while the window lacks the keyboard focus. System cursors are created on
 * first use of each shape and freed with the device.
 */
#include "platform/SdlInputDevice.h"

#include "platform/KeyCodes.h"

namespace Platform {
namespace {

// Wheel units per notch: two notches on a flipped wheel subtract 240.
constexpr int kWheelNotch = 120;

SDL_SystemCursor SystemCursorOf(PointerShape shape) {
  switch (shape) {
    case PointerShape::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case PointerShape::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

}  // namespace

SdlInputDevice::SdlInputDevice(SDL_Window* window) : window(window) {}

SdlInputDevice::~SdlInputDevice() {
  if (watching) SDL_DelEventWatch(&SdlInputDevice::WatchEvent, this);
  for (SDL_Cursor* cursor : cursors)
    if (cursor) SDL_FreeCursor(cursor);
}

bool SdlInputDevice::CreateDevice(Kind kind) {
  if (kind == Kind::Mouse && !watching) {
    SDL_AddEventWatch(&SdlInputDevice::WatchEvent, this);
    watching = true;
  }
  return true;
}

bool SdlInputDevice::SetCooperativeLevel(Kind) { return window != nullptr; }

// Like a foreground device, the devices read only while the main window has the focus;
// a wheel turned meanwhile is lost.
bool SdlInputDevice::Acquire(Kind kind) {
  bool foreground = window != nullptr && SDL_GetKeyboardFocus() == window;
  if (kind == Kind::Mouse && !foreground) wheel = 0;
  return foreground;
}

void SdlInputDevice::GetKeyboardState(std::uint8_t (&keys)[kKeyCount]) {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  // Only pressed keys that have a code are written, as 0x80. Released keys are never set back, so
  // the caller's array must start cleared.
  for (int scancode = 0; scancode < count; ++scancode) {
    if (!state[scancode]) continue;
    if (int code = KeyCodeFromScancode(scancode); code != 0) keys[code] = 0x80;
  }
}

void SdlInputDevice::GetMouseState(MouseState& state) {
  Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  if (buttons & SDL_BUTTON_LMASK) state.rgbButtons[0] = 0x80;
  if (buttons & SDL_BUTTON_RMASK) state.rgbButtons[1] = 0x80;
  if (buttons & SDL_BUTTON_MMASK) state.rgbButtons[2] = 0x80;
  // The wheel total is handed out once; the next read returns only what arrived since.
  state.lZ = wheel;
  wheel = 0;
}

int SdlInputDevice::WatchEvent(void* self, SDL_Event* event) {
  auto* device = static_cast<SdlInputDevice*>(self);
  if (event->type != SDL_MOUSEWHEEL || !device->window) return 0;
  if (event->wheel.windowID != SDL_GetWindowID(device->window)) return 0;
  // A flipped wheel reports y reversed, so it is negated to keep forward turns positive.
  int notches = event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
  device->wheel += notches * kWheelNotch;
  return 0;
}

// Over the window SDL reports the position itself; elsewhere it is the desktop position
// less the window's.
void SdlInputDevice::GetCursorPosition(int& x, int& y) {
  x = y = 0;
  if (!window) return;
  if (SDL_GetMouseFocus() == window) {
    SDL_GetMouseState(&x, &y);
    return;
  }
  // Example: desktop (500, 300) with the window at (400, 250) gives (100, 50). Left of or above
  // the window the result goes negative.
  int windowX = 0, windowY = 0;
  SDL_GetGlobalMouseState(&x, &y);
  SDL_GetWindowPosition(window, &windowX, &windowY);
  x -= windowX;
  y -= windowY;
}

void SdlInputDevice::SetCursorPosition(int x, int y) {
  if (window) SDL_WarpMouseInWindow(window, x, y);
}

bool SdlInputDevice::CursorInWindow() {
  if (!window) return false;
  int x = 0, y = 0, width = 0, height = 0;
  GetCursorPosition(x, y);
  SDL_GetWindowSize(window, &width, &height);
  // The right and bottom edges are exclusive.
  return x >= 0 && y >= 0 && x < width && y < height;
}

void SdlInputDevice::SetCursorShape(PointerShape shape) {
  auto index = static_cast<std::size_t>(shape);
  // Created once per shape and kept until the destructor. A failed creation is tried again on the
  // next call and leaves the current cursor as it was.
  if (!cursors[index]) cursors[index] = SDL_CreateSystemCursor(SystemCursorOf(shape));
  if (cursors[index]) SDL_SetCursor(cursors[index]);
}

void SdlInputDevice::ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace Platform
