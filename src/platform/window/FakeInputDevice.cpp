/*
 * Answers the engine's device calls from the script's public fields. The presence and foreground
 * flags decide creation, binding and acquisition. Reads take one pending change per key or button
 * from InputEdges and count themselves. Cursor calls read and write the recorded fields.
 */
#include "platform/window/FakeInputDevice.h"

namespace Platform {

std::shared_ptr<FakeInputDevice> FakeInputDevice::Install() {
  auto device = std::make_shared<FakeInputDevice>();
  InstallInputDevice(device);
  return device;
}

// Any kind other than Keyboard is answered from mousePresent.
bool FakeInputDevice::CreateDevice(Kind kind) { return kind == Kind::Keyboard ? keyboardPresent : mousePresent; }

bool FakeInputDevice::SetCooperativeLevel(Kind) { return windowPresent; }

bool FakeInputDevice::Acquire(Kind kind) {
  bool present = kind == Kind::Keyboard ? keyboardPresent : mousePresent;
  return present && foreground;
}

void FakeInputDevice::GetKeyboardState(std::uint8_t (&out)[kKeyCount]) {
  for (int code = 0; code < kKeyCount; ++code) out[code] = keys.Read(code) ? 0x80 : 0;
  ++keyboardReads;
}

void FakeInputDevice::GetMouseState(MouseState& state) {
  // The wheel movement is reported once and then reset, so the next read gets 0 unless turned
  // again; lX and lY stay 0.
  for (int button = 0; button < 3; ++button) state.rgbButtons[button] = buttons.Read(button) ? 0x80 : 0;
  state.lZ = wheel;
  wheel = 0;
  ++mouseReads;
}

void FakeInputDevice::GetCursorPosition(int& x, int& y) {
  x = cursorX;
  y = cursorY;
}

void FakeInputDevice::SetCursorPosition(int x, int y) { MoveCursor(x, y); }

// Bounds are half-open: x equal to clientWidth, e.g. 1024, is outside.
bool FakeInputDevice::CursorInWindow() {
  return cursorX >= 0 && cursorY >= 0 && cursorX < clientWidth && cursorY < clientHeight;
}

void FakeInputDevice::SetCursorShape(PointerShape newShape) { shape = newShape; }

void FakeInputDevice::ShowCursor(bool show) { cursorShown = show; }

}  // namespace Platform
