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
  // The game's own move of the pointer is no move of the player's hand: a run of clicks
  // goes on from where the pointer was put.
  void SetCursorPosition(const Point& position);
  // The place of the button's last press (0 left, 1 right) in its run of clicks: 1 for a
  // press on its own, 2 for the second click of a double click, and so on. A press within
  // the platform's double-click time and distance of the press before it continues the run,
  // the distance in the window's pixels as the platform measures it.
  int ClickCount(int button) const;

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
  struct ClickRun {
    int count = 0;
    std::uint32_t time = 0;
    // In the window's pixels, in which the platform measures a double click's distance,
    // whatever the game's picture is scaled by.
    Point at;
  };

  bool InitializeKeyboard();
  bool InitializeMouse();
  void Poll();
  void DispatchKeys();
  void DispatchMouse();
  void CountClick(ClickRun& run);
  // The system cursor in the window's pixels; the origin without an input system.
  Point WindowCursorPosition();

  ClickRun clickRuns[2];
  // The cursor of the last poll in the window's pixels.
  Point windowPosition;
};

}  // namespace Input
