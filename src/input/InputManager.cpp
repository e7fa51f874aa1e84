#include "input/InputManager.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "debug/DebugManager.h"
#include "input/ScreenMapping.h"
#include "platform/system/Clock.h"
#include "platform/window/MainWindow.h"

namespace Input {
namespace {

using Kind = Platform::InputDevice::Kind;

const Platform::Window* MainWindow() {
  Platform::IMainWindow* frame = Platform::MainWindow();
  return frame ? &frame->GetWindow() : nullptr;
}

bool Pressed(std::uint8_t state) { return (state & 0x80) != 0; }

template <class Listener>
void Append(std::vector<Listener*>& list, Listener* listener) {
  if (listener && std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

template <class Listener>
void Erase(std::vector<Listener*>& list, Listener* listener) {
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

// By index and against the current size: a handler may append a listener (a scene it
// opens creates an object manager), and the same walk reaches it.
template <class Listener, class Call>
void Walk(const std::vector<Listener*>& list, Call call) {
  for (std::size_t i = 0; i < list.size(); ++i) call(*list[i]);
}

}  // namespace

InputManager::InputManager() = default;

InputManager::~InputManager() = default;

int InputManager::Initialize() {
  directInput = Platform::OpenInputDevice(MainWindow());
  if (!directInput) {
    Debug::DebugManager::Log("InputManager: create DirectInput8 failed.\n");
    return 0;
  }
  if (!InitializeKeyboard()) return 0;
  return InitializeMouse() ? 1 : 0;
}

bool InputManager::InitializeKeyboard() {
  if (!directInput->CreateDevice(Kind::Keyboard)) {
    Debug::DebugManager::Log("InputManager: create keyboard device failed.\n");
    return false;
  }
  keyboardDevice = true;
  if (!directInput->SetCooperativeLevel(Kind::Keyboard)) {
    Debug::DebugManager::Log("InputManager: keyboard SetCooperativeLevel failed.\n");
    return false;
  }
  directInput->Acquire(Kind::Keyboard);
  return true;
}

bool InputManager::InitializeMouse() {
  if (!directInput->CreateDevice(Kind::Mouse)) {
    Debug::DebugManager::Log("InputManager: create mouse device failed.\n");
    return false;
  }
  mouseDevice = true;
  if (!directInput->SetCooperativeLevel(Kind::Mouse)) {
    Debug::DebugManager::Log("InputManager: mouse SetCooperativeLevel failed.\n");
    return false;
  }
  directInput->Acquire(Kind::Mouse);
  return true;
}

void InputManager::Update() {
  Poll();
  DispatchKeys();
  DispatchMouse();
}

// A device that cannot be acquired keeps every state of its last successful poll.
void InputManager::Poll() {
  if (keyboardDevice && directInput->Acquire(Kind::Keyboard)) {
    std::copy(std::begin(currentKeys), std::end(currentKeys), std::begin(previousKeys));
    std::fill(std::begin(currentKeys), std::end(currentKeys), 0);
    std::uint8_t read[kKeyCount] = {};
    directInput->GetKeyboardState(read);
    for (int key = 0; key < kKeyCount; ++key) currentKeys[key] |= read[key];
  }
  if (mouseDevice && directInput->Acquire(Kind::Mouse)) {
    previousMouse = currentMouse;
    currentMouse = Platform::MouseState{};
    Platform::MouseState read;
    directInput->GetMouseState(read);
    for (int button = 0; button < 3; ++button) currentMouse.rgbButtons[button] |= read.rgbButtons[button];
    wheelDelta = read.lZ;
    previousPosition = position;
    windowPosition = WindowCursorPosition();
    position = ScreenMapping::Current().ToGame(windowPosition);
  }
}

void InputManager::DispatchKeys() {
  for (int key = 0; key < kKeyCount; ++key) {
    bool before = Pressed(previousKeys[key]);
    bool now = Pressed(currentKeys[key]);
    if (!before && now) Walk(keyboardListeners, [key](IKeyboardListener& l) { l.OnKeyDown(key); });
    if (before && !now) Walk(keyboardListeners, [key](IKeyboardListener& l) { l.OnKeyUp(key); });
  }
}

// The middle button (byte 2) is recorded but never reported.
void InputManager::DispatchMouse() {
  const Point at = position;
  bool leftBefore = Pressed(previousMouse.rgbButtons[0]), leftNow = Pressed(currentMouse.rgbButtons[0]);
  if (!leftBefore && leftNow) {
    CountClick(clickRuns[0]);
    Walk(mouseListeners, [&at](IMouseListener& l) { l.OnLButtonDown(at); });
  }
  if (leftBefore && !leftNow) Walk(mouseListeners, [&at](IMouseListener& l) { l.OnLButtonUp(at); });
  bool rightBefore = Pressed(previousMouse.rgbButtons[1]), rightNow = Pressed(currentMouse.rgbButtons[1]);
  if (!rightBefore && rightNow) {
    CountClick(clickRuns[1]);
    Walk(mouseListeners, [&at](IMouseListener& l) { l.OnRButtonDown(at); });
  }
  if (rightBefore && !rightNow) Walk(mouseListeners, [&at](IMouseListener& l) { l.OnRButtonUp(at); });
  if (position.x != previousPosition.x || position.y != previousPosition.y)
    Walk(mouseListeners, [&at](IMouseListener& l) { l.OnMouseMove(at); });
  // Read afresh for each listener: a handler that takes the wheel sets it to 0.
  if (wheelDelta != 0) Walk(mouseListeners, [this](IMouseListener& l) { l.OnWheel(wheelDelta); });
}

void InputManager::CountClick(ClickRun& run) {
  const std::uint32_t now = Platform::TimeGetTime();
  const Platform::DoubleClickRule rule = directInput ? directInput->GetDoubleClickRule() : Platform::DoubleClickRule{};
  const bool near = std::abs(windowPosition.x - run.at.x) <= rule.distance &&
                    std::abs(windowPosition.y - run.at.y) <= rule.distance;
  const bool continues = run.count > 0 && now - run.time < rule.time && near;
  run.count = continues ? run.count + 1 : 1;
  run.time = now;
  run.at = windowPosition;
}

int InputManager::ClickCount(int button) const {
  return button == 0 || button == 1 ? clickRuns[button].count : 0;
}

Point InputManager::GetCursorPosition() {
  if (!directInput) return Point{};
  return ScreenMapping::Current().ToGame(WindowCursorPosition());
}

Point InputManager::WindowCursorPosition() {
  Point window;
  if (directInput) directInput->GetCursorPosition(window.x, window.y);
  return window;
}

void InputManager::SetCursorPosition(const Point& game) {
  if (!directInput) return;
  Point screen = ScreenMapping::Current().ToScreen(game);
  directInput->SetCursorPosition(screen.x, screen.y);
  for (ClickRun& run : clickRuns) {
    run.at.x += screen.x - windowPosition.x;
    run.at.y += screen.y - windowPosition.y;
  }
}

void InputManager::AddMouseListener(IMouseListener* listener) { Append(mouseListeners, listener); }
void InputManager::RemoveMouseListener(IMouseListener* listener) { Erase(mouseListeners, listener); }
void InputManager::AddKeyboardListener(IKeyboardListener* listener) { Append(keyboardListeners, listener); }
void InputManager::RemoveKeyboardListener(IKeyboardListener* listener) { Erase(keyboardListeners, listener); }

}  // namespace Input
