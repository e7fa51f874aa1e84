#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "input/Point.h"
#include "platform/window/InputDevice.h"
#include "util/Singleton.h"

namespace Input {

// The one reader of keyboard and mouse: polls both once a frame and calls every listener
// on each press and release, on a cursor move and on a wheel turn.
class InputManager : public Utility::Singleton<InputManager> {
public:
  static constexpr int kKeyCount = Platform::InputDevice::kKeyCount;

  InputManager();
  ~InputManager() override;

  // 1 when keyboard and mouse are ready; failures are logged.
  int Initialize();
  void Update();
  // The system cursor in game coordinates, computed afresh.
  Point GetCursorPosition();
  void SetCursorPosition(const Point& position);

  // Appending skips a listener already listed; removal erases every entry of it.
  void AddMouseListener(IMouseListener* listener);
  void RemoveMouseListener(IMouseListener* listener);
  void AddKeyboardListener(IKeyboardListener* listener);
  void RemoveKeyboardListener(IKeyboardListener* listener);

  // 1 while no handler has taken the input of the current frame.
  std::int32_t inputEnabled = 1;
  std::int32_t wheelDelta = 0;
  std::shared_ptr<Platform::InputDevice> directInput;
  bool keyboardDevice = false;
  bool mouseDevice = false;
  Point previousPosition;
  Point position;
  std::uint8_t previousKeys[kKeyCount] = {};
  std::uint8_t currentKeys[kKeyCount] = {};
  Platform::MouseState previousMouse;
  Platform::MouseState currentMouse;
  std::vector<IMouseListener*> mouseListeners;
  std::vector<IKeyboardListener*> keyboardListeners;

private:
  bool InitializeKeyboard();
  bool InitializeMouse();
  void Poll();
  void DispatchKeys();
  void DispatchMouse();
};

}  // namespace Input
