#pragma once
#include <SDL.h>

#include "platform/window/InputDevice.h"
#include "platform/window/InputEdges.h"

namespace Platform {

// Keyboard and mouse of an SDL window, read from SDL's events in their order: keys and
// buttons change at most once a read (a quick tap reads as pressed, then released), and
// the wheel is summed between two reads. They are read while the window holds the keyboard
// focus; a press on it while no window holds the focus gives it the focus (see TakeFocusOnPress).
class SdlInputDevice : public InputDevice {
public:
  explicit SdlInputDevice(SDL_Window* window);
  ~SdlInputDevice() override;
  SdlInputDevice(const SdlInputDevice&) = delete;
  SdlInputDevice& operator=(const SdlInputDevice&) = delete;

  bool CreateDevice(Kind kind) override;
  bool SetCooperativeLevel(Kind kind) override;
  bool Acquire(Kind kind) override;
  void GetKeyboardState(std::uint8_t (&keys)[kKeyCount]) override;
  void GetMouseState(MouseState& state) override;
  // The rule SDL counts a button's clicks by: its hints when set, else 500 ms and 32 pixels.
  DoubleClickRule GetDoubleClickRule() override;

  void GetCursorPosition(int& x, int& y) override;
  void SetCursorPosition(int x, int y) override;
  bool CursorInWindow() override;
  void SetCursorShape(PointerShape shape) override;
  void ShowCursor(bool show) override;

private:
  static int WatchEvent(void* self, SDL_Event* event);
  bool OfWindow(Uint32 windowId) const;
  void Watch(const SDL_Event& event);
  void TakeFocusOnPress();
  // What changed while the devices were not read reads as the state it came to.
  void Settle();

  SDL_Window* window;
  bool watching = false;
  // The window took the focus on a press, and the video driver has not told yet that it has.
  bool focusTaken = false;
  InputEdges keys{kKeyCount};
  InputEdges buttons{3};
  int wheel = 0;
  SDL_Cursor* cursors[3] = {};
};

}  // namespace Platform
