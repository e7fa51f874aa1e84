#pragma once
#include <cstdint>

namespace Platform {

class DialogWindow;
class Window;

// The application's main window as the engine below the application reaches it: the window
// itself, its outer rectangle, the other windows that share its message pump, the listeners
// of its messages and a close the player has confirmed. The main frame provides it while it
// lives.
class IMainWindow {
public:
  class IMessageListener {
  public:
    virtual ~IMessageListener() = default;
    virtual void OnMessage(IMainWindow* frame, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam) = 0;
  };

  virtual ~IMainWindow() = default;
  virtual Window& GetWindow() = 0;
  // The outer rectangle, decorations included.
  virtual void GetWindowRect(int& x, int& y, int& width, int& height) const = 0;
  // Other windows of the program (the debug window) receive their own events.
  virtual void AddWindow(DialogWindow& window) = 0;
  virtual void RemoveWindow(std::uint32_t windowId) = 0;
  // A listener already registered for the message is not added again; the window does not
  // own its listeners.
  virtual void AddMessageListener(std::uint32_t message, IMessageListener* listener) = 0;
  virtual void RemoveMessageListener(std::uint32_t message, IMessageListener* listener) = 0;
  // Closes at the next message without asking the current scene: the player has confirmed.
  virtual void CloseConfirmed() = 0;
};

// The main window while the main frame lives; null before and after.
IMainWindow* MainWindow();
void SetMainWindow(IMainWindow* window);

}  // namespace Platform
