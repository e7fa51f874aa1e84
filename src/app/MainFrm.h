#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/ChildView.h"
#include "platform/window/EventPump.h"
#include "platform/window/MainWindow.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

// The main window: fixed client size, no menu, not resizable; forwards chosen window
// messages to registered listeners and decides what a close request does. From its creation
// on, it is the engine's `Platform::MainWindow()`.
class CMainFrame : public Platform::IMainWindow {
public:
  static constexpr int kInitialClientWidth = 1024;
  static constexpr int kInitialClientHeight = 576;

  explicit CMainFrame(Platform::EventPump& pump);
  ~CMainFrame();

  // Creates the window and its view; the engine's start-up runs inside. False when the
  // display cannot give the window or what the game draws with (said in one line).
  bool Create();
  void ShowWindow();
  bool IsWindowAlive() const { return alive; }

  void AddMessageListener(std::uint32_t message, IMessageListener* listener) override;
  void RemoveMessageListener(std::uint32_t message, IMessageListener* listener) override;

  void HandleMessage(const Platform::Message& message);
  bool PreTranslateMessage(const Platform::Message& message);
  void OnClose();
  void OnActivateApp(bool active);
  void OnEndSession(bool ending);
  void PostCloseMessage();
  void CloseConfirmed() override;

  void SetWindowText(const std::string& title);
  std::string GetWindowText() const;
  void SetClientSize(int width, int height);
  // The outer rectangle, decorations included.
  void GetWindowRect(int& x, int& y, int& width, int& height) const override;
  Platform::Window& GetWindow() override { return window; }

  void AddWindow(Platform::DialogWindow& window) override;
  void RemoveWindow(std::uint32_t windowId) override;

  CChildView view;
  int closeAllowed = 0;
  std::map<std::uint32_t, std::vector<IMessageListener*>> messageListeners;

private:
  void DestroyWindow();

  Platform::EventPump& pump;
  Platform::Window window;
  bool alive = false;
};
