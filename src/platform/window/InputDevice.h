#pragma once
#include <cstdint>
#include <memory>


namespace Platform {

class Window;

// The mouse as DirectInput reports it: three axes and four button bytes (0 left, 1 right,
// 2 middle; bit 7 set while pressed). lZ is the wheel turned since the last read, 120 per
// notch, positive away from the player.
struct MouseState {
  std::int32_t lX = 0;
  std::int32_t lY = 0;
  std::int32_t lZ = 0;
  std::uint8_t rgbButtons[4] = {};
};

enum class PointerShape { Arrow, Hand, IBeam };

// The system's double click: a press within `time` milliseconds of the press before it and
// within `distance` pixels of it, across and down, continues its clicks.
struct DoubleClickRule {
  std::uint32_t time = 0;
  int distance = 0;
};

// Stands for DirectInput 8 with its keyboard and mouse devices, and for the system cursor
// over the main window. Cursor positions are in the main window's client coordinates; in
// full screen the window covers the display, so they are display coordinates.
class InputDevice {
public:
  enum class Kind { Keyboard, Mouse };
  static constexpr int kKeyCount = 256;

  virtual ~InputDevice() = default;

  // False when the system has no such device.
  virtual bool CreateDevice(Kind kind) = 0;
  // Binds the device to the main window; false without one.
  virtual bool SetCooperativeLevel(Kind kind) = 0;
  // True when the device can be read now: it exists and the main window is in the foreground.
  virtual bool Acquire(Kind kind) = 0;
  // 256 bytes by DirectInput key code, bit 7 set for a pressed key.
  virtual void GetKeyboardState(std::uint8_t (&keys)[kKeyCount]) = 0;
  virtual void GetMouseState(MouseState& state) = 0;
  virtual DoubleClickRule GetDoubleClickRule() = 0;

  virtual void GetCursorPosition(int& x, int& y) = 0;
  virtual void SetCursorPosition(int x, int y) = 0;
  // True while the pointer lies over the main window's client area.
  virtual bool CursorInWindow() = 0;
  virtual void SetCursorShape(PointerShape shape) = 0;
  virtual void ShowCursor(bool show) = 0;
};

// The input device over `window` (none: no window): the installed scripted device while one
// is installed, else the SDL one; null when SDL's video has not been started.
std::shared_ptr<InputDevice> OpenInputDevice(const Window* window);
// Makes OpenInputDevice hand out `device` for as long as it lives.
void InstallInputDevice(const std::shared_ptr<InputDevice>& device);

}  // namespace Platform
