/*
 * An input device that answers from fields the caller sets instead of from hardware. Install
 * creates one, registers it as the platform input device and returns it so its state can be
 * changed. Flags for presence, window and foreground decide whether create, cooperative level and
 * acquire succeed. Read counters record how often state was polled.
 */
#include "platform/FakeInputDevice.h"

#include <algorithm>

namespace Platform {

std::shared_ptr<FakeInputDevice> FakeInputDevice::Install() {
  auto device = std::make_shared<FakeInputDevice>();
  InstallInputDevice(device);
  return device;
}

bool FakeInputDevice::CreateDevice(Kind kind) { return kind == Kind::Keyboard ? keyboardPresent : mousePresent; }

bool FakeInputDevice::SetCooperativeLevel(Kind) { return windowPresent; }

bool FakeInputDevice::Acquire(Kind kind) {
  bool present = kind == Kind::Keyboard ? keyboardPresent : mousePresent;
  // Acquiring needs the device and foreground; creating needs only the device.
  return present && foreground;
}

void FakeInputDevice::GetKeyboardState(std::uint8_t (&out)[kKeyCount]) {
  std::copy(std::begin(keys), std::end(keys), std::begin(out));
  ++keyboardReads;
}

void FakeInputDevice::GetMouseState(MouseState& state) {
  std::copy(std::begin(buttons), std::end(buttons), std::begin(state.rgbButtons));
  state.lZ = wheel;
  // The wheel is reset after each read, so a wheel movement is reported once.
  wheel = 0;
  ++mouseReads;
}

void FakeInputDevice::GetCursorPosition(int& x, int& y) {
  x = cursorX;
  y = cursorY;
}

void FakeInputDevice::SetCursorPosition(int x, int y) { MoveCursor(x, y); }

bool FakeInputDevice::CursorInWindow() {
  // Inside means 0 ≤ x < clientWidth: with a width of 640, x = 640 is already outside.
  return cursorX >= 0 && cursorY >= 0 && cursorX < clientWidth && cursorY < clientHeight;
}

void FakeInputDevice::SetCursorShape(PointerShape newShape) { shape = newShape; }

void FakeInputDevice::ShowCursor(bool show) { cursorShown = show; }

}  // namespace Platform
