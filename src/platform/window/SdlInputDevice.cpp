#include "platform/window/SdlInputDevice.h"

#include <SDL_syswm.h>

#include <algorithm>

#include "platform/window/KeyCodes.h"

namespace Platform {
namespace {

constexpr int kWheelNotch = 120;
// What SDL counts double clicks by where its hints say nothing and the system has no setting.
constexpr int kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 32;

int HintOr(const char* hint, int fallback) {
  const char* value = SDL_GetHint(hint);
  return value && *value ? std::max(SDL_atoi(value), 0) : fallback;
}

// SDL's left, middle and right buttons as button bytes 0, 2 and 1; -1 for the others.
int ButtonByte(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

SDL_SystemCursor SystemCursorOf(PointerShape shape) {
  switch (shape) {
    case PointerShape::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case PointerShape::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// On X, gives the window the keyboard focus where no window holds it, and tells whether the
// window holds it now. No window holds it while the X server's fallback does (PointerRoot, or
// None once the window that held it was unmapped) or the root window does: the keys go to the
// window under the pointer, and nothing gives a window the focus without a window manager (the
// video driver gives it to a window it shows only where it found none as it started). A window
// that holds it, another program's, keeps it. Two round trips to the X server; false on any other
// video driver.
bool TakeFocusNoWindowHolds(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  ::Window focus = None;
  int revertTo = 0;
  XGetInputFocus(display, &focus, &revertTo);
  if (focus != None && focus != PointerRoot && focus != DefaultRootWindow(display)) return false;
  XSetInputFocus(display, info.info.x11.window, RevertToParent, CurrentTime);
  // Asked again: the focus is the window's, or the request was refused (the window was
  // unmapped meanwhile).
  XGetInputFocus(display, &focus, &revertTo);
  return focus == info.info.x11.window;
#else
  (void)window;
  return false;
#endif
}

}  // namespace

SdlInputDevice::SdlInputDevice(SDL_Window* window) : window(window) {}

SdlInputDevice::~SdlInputDevice() {
  if (watching) SDL_DelEventWatch(&SdlInputDevice::WatchEvent, this);
  for (SDL_Cursor* cursor : cursors)
    if (cursor) SDL_FreeCursor(cursor);
}

bool SdlInputDevice::CreateDevice(Kind) {
  if (!watching) {
    SDL_AddEventWatch(&SdlInputDevice::WatchEvent, this);
    watching = true;
  }
  return true;
}

bool SdlInputDevice::SetCooperativeLevel(Kind) { return window != nullptr; }

// Like a foreground device, the devices read only while the main window has the focus (or has
// taken it on a press, before the video driver tells so); what changed meanwhile reads as the
// state it came to, and a wheel turned is lost.
bool SdlInputDevice::Acquire(Kind kind) {
  bool foreground = window != nullptr && (SDL_GetKeyboardFocus() == window || focusTaken);
  if (foreground) return true;
  if (kind == Kind::Keyboard) keys.Settle();
  if (kind == Kind::Mouse) {
    buttons.Settle();
    wheel = 0;
  }
  return false;
}

void SdlInputDevice::GetKeyboardState(std::uint8_t (&state)[kKeyCount]) {
  for (int code = 0; code < kKeyCount; ++code)
    if (keys.Read(code)) state[code] = 0x80;
}

void SdlInputDevice::GetMouseState(MouseState& state) {
  for (int button = 0; button < 3; ++button)
    if (buttons.Read(button)) state.rgbButtons[button] = 0x80;
  state.lZ = wheel;
  wheel = 0;
}

DoubleClickRule SdlInputDevice::GetDoubleClickRule() {
  return {static_cast<std::uint32_t>(HintOr(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, kDoubleClickTime)),
          HintOr(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, kDoubleClickDistance)};
}

int SdlInputDevice::WatchEvent(void* self, SDL_Event* event) {
  static_cast<SdlInputDevice*>(self)->Watch(*event);
  return 0;
}

// Events with no window (scripted input) are the main window's, as for the event pump.
bool SdlInputDevice::OfWindow(Uint32 windowId) const {
  return window != nullptr && (windowId == 0 || windowId == SDL_GetWindowID(window));
}

void SdlInputDevice::Settle() {
  keys.Settle();
  buttons.Settle();
  wheel = 0;
}

// A press on the window is the player turning to the game. Where no window holds the focus,
// the window takes it, as a window the video driver shows with no window manager running has
// it: the press is read, and what came before it while the window lacked the focus is not.
// The X server is asked only while the video driver holds the focus elsewhere.
void SdlInputDevice::TakeFocusOnPress() {
  if (focusTaken || SDL_GetKeyboardFocus() == window || !TakeFocusNoWindowHolds(window)) return;
  Settle();
  focusTaken = true;
}

void SdlInputDevice::Watch(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (OfWindow(event.key.windowID))
        if (int code = KeyCodeFromScancode(event.key.keysym.scancode); code != 0)
          keys.Report(code, event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!OfWindow(event.button.windowID)) break;
      // A press the window system reported on the window, not a scripted one.
      if (event.type == SDL_MOUSEBUTTONDOWN && event.button.windowID != 0) TakeFocusOnPress();
      buttons.Report(ButtonByte(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_WINDOWEVENT:
      // The video driver has told where the focus went.
      if (window && event.window.windowID == SDL_GetWindowID(window) &&
          (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
        focusTaken = false;
      break;
    case SDL_MOUSEWHEEL:
      if (window && event.wheel.windowID == SDL_GetWindowID(window)) {
        int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        wheel += notches * kWheelNotch;
      }
      break;
    default:
      break;
  }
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
  return x >= 0 && y >= 0 && x < width && y < height;
}

void SdlInputDevice::SetCursorShape(PointerShape shape) {
  auto index = static_cast<std::size_t>(shape);
  if (!cursors[index]) cursors[index] = SDL_CreateSystemCursor(SystemCursorOf(shape));
  // Each setting defines the cursor of every window anew, a request to the window system.
  if (cursors[index] && SDL_GetCursor() != cursors[index]) SDL_SetCursor(cursors[index]);
}

void SdlInputDevice::ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace Platform
