#pragma once
#include <memory>

#include "platform/window/InputDevice.h"
#include "platform/window/InputEdges.h"

namespace Platform {

// A scripted keyboard and mouse for tests and the harness: the script sets what the next
// read reports, and the device records what the engine did to the cursor.
class FakeInputDevice : public InputDevice {
public:
  // Creates one and makes it the device the engine opens while it lives.
  static std::shared_ptr<FakeInputDevice> Install();

  bool CreateDevice(Kind kind) override;
  bool SetCooperativeLevel(Kind kind) override;
  bool Acquire(Kind kind) override;
  void GetKeyboardState(std::uint8_t (&keys)[kKeyCount]) override;
  void GetMouseState(MouseState& state) override;
  DoubleClickRule GetDoubleClickRule() override { return doubleClick; }

  void GetCursorPosition(int& x, int& y) override;
  void SetCursorPosition(int x, int y) override;
  bool CursorInWindow() override;
  void SetCursorShape(PointerShape shape) override;
  void ShowCursor(bool show) override;

  // The script, in the order the window system would report it; reads give each key and
  // button one change at a time, as the SDL device does. Keys by DirectInput key code;
  // buttons 0 left, 1 right, 2 middle.
  void PressKey(int keyCode) { keys.Report(keyCode & 0xFF, true); }
  void ReleaseKey(int keyCode) { keys.Report(keyCode & 0xFF, false); }
  void PressButton(int button) { buttons.Report(button, true); }
  void ReleaseButton(int button) { buttons.Report(button, false); }
  // Adds to the wheel movement that the next mouse read reports.
  void TurnWheel(int delta) { wheel += delta; }
  void MoveCursor(int x, int y) {
    cursorX = x;
    cursorY = y;
  }

  bool keyboardPresent = true;
  bool mousePresent = true;
  bool windowPresent = true;
  // False while another window is in the foreground: the devices cannot be acquired.
  bool foreground = true;
  int clientWidth = 1024;
  int clientHeight = 576;
  // The double click the device reports: SDL's own on this system unless the script sets another.
  DoubleClickRule doubleClick{500, 32};

  // What the engine did.
  int cursorX = 0;
  int cursorY = 0;
  PointerShape shape = PointerShape::Arrow;
  bool cursorShown = true;
  int keyboardReads = 0;
  int mouseReads = 0;

private:
  InputEdges keys{kKeyCount};
  InputEdges buttons{3};
  int wheel = 0;
};

}  // namespace Platform
