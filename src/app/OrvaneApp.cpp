#include "app/OrvaneApp.h"

#include "debug/DebugManager.h"
#include "platform/system/Heap.h"
#include "platform/system/LogOutput.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/MessageBox.h"

COrvaneApp theApp;

static_assert(COrvaneApp::kExitNoDisplay == Platform::DisplayLoss::kExitStatus);

COrvaneApp::COrvaneApp() {
  // Groups the program's windows under one application name in the desktop shell.
  Platform::Session::SetApplicationName(kAppUserModelId);
}

// Without a display the game would run unseen, and beside a running game it would only
// stand in its way: it ends at once, the reason written in one line.
bool COrvaneApp::InitInstance() {
  startFailure = 0;
  Platform::KeepLargeBlocksApart();
  if (!Platform::Session::DisplayAvailable()) {
    startFailure = kExitNoDisplay;
    return false;
  }
  if (!instanceMutex.Acquire(kMutexName)) {
    Platform::WriteLogLine("The game is already running.");
    startFailure = kExitAlreadyRunning;
    return false;
  }

  switch (platform.Start()) {
    case Platform::SessionStart::Started: break;
    case Platform::SessionStart::NoDisplay: startFailure = kExitNoDisplay; return false;
    case Platform::SessionStart::Failed:
      Platform::ShowMessageBox("", "OLE の初期化に失敗しました。OLE ライブラリのバージョンが正しいことを確認してください。");
      startFailure = kExitStartFailed;
      return false;
  }

  mainFrame = std::make_unique<CMainFrame>(pump);
  if (!mainFrame->Create()) {
    mainFrame.reset();
    startFailure = kExitNoDisplay;
    return false;
  }
  mainFrame->ShowWindow();
  return true;
}

bool COrvaneApp::OnIdle(long /*count*/) {
  if (mainFrame && mainFrame->IsWindowAlive()) {
    mainFrame->view.Tick();
    if (auto* debug = Debug::DebugManager::GetInstance()) debug->Pump();
  }
  return true;
}

int COrvaneApp::ExitInstance() {
  mainFrame.reset();
  platform.Stop();
  instanceMutex.Release();
  return 0;
}

void COrvaneApp::Dispatch(const Platform::Message& message) {
  if (mainFrame && mainFrame->IsWindowAlive()) mainFrame->HandleMessage(message);
  if (!mainFrame || !mainFrame->IsWindowAlive()) pump.Quit();
}

void COrvaneApp::RunOnce() {
  pump.PumpPending([this](const Platform::Message& m) { Dispatch(m); });
  OnIdle(0);
}

int COrvaneApp::Run() {
  if (!InitInstance()) {
    ExitInstance();
    return startFailure;
  }
  pump.Run([this](const Platform::Message& m) { Dispatch(m); },
           [this]() -> std::uint32_t {
             OnIdle(0);
             if (!mainFrame || !mainFrame->IsWindowAlive()) return 0;
             return mainFrame->view.frameGate.MillisecondsUntilNextFrame();
           });
  return ExitInstance();
}
