#pragma once
#include <memory>

#include "app/MainFrm.h"
#include "platform/window/EventPump.h"
#include "platform/system/InstanceLock.h"
#include "platform/window/Session.h"

// The application object: start-up up to a shown main window, the message loop with
// its idle hook, and the shut-down of the process-wide platform services.
class COrvaneApp {
public:
  static constexpr const char* kAppUserModelId = "Orvane.AppID.NoVersion";
  // Name of the single-instance guard.
  static constexpr const char* kMutexName = "{6F1C2E84-3B5A-4D97-A0E2-58C4B9D17F3A}";
  static constexpr int kStringOleInitFailed = 100;
  // The exit statuses of a start without a display a player can see (or on one that cannot
  // give what the game draws with; also of a game whose display went away under it), of a
  // start while the game runs already, and of a start whose window services failed otherwise.
  static constexpr int kExitNoDisplay = 1;
  static constexpr int kExitAlreadyRunning = 2;
  static constexpr int kExitStartFailed = 3;

  COrvaneApp();

  bool InitInstance();
  bool OnIdle(long count);
  int ExitInstance();
  // InitInstance, the message loop until the main window is gone, ExitInstance; the exit
  // status.
  int Run();

  CMainFrame* GetMainWnd() const { return mainFrame.get(); }
  Platform::EventPump& GetPump() { return pump; }
  // Handles every waiting message, then one idle call: one turn of the message loop.
  void RunOnce();

private:
  void Dispatch(const Platform::Message& message);

  // The exit status when InitInstance failed.
  int startFailure = 0;
  Platform::InstanceLock instanceMutex;
  Platform::Session platform;
  Platform::EventPump pump;
  std::unique_ptr<CMainFrame> mainFrame;
};

extern COrvaneApp theApp;
