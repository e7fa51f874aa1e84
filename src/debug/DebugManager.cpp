/*
 * Routes every log line. Construction makes Log the platform's log sink; Log writes, keeps and
 * shows each line, while Note only keeps and shows it. OpenWindow places the debug window against
 * the main window's right edge and registers it; Pump forwards to the window and, once it has
 * closed, unregisters and frees it.
 */
#include "debug/DebugManager.h"

#include "debug/DebugNote.h"

#include "platform/system/LogOutput.h"
#include "platform/window/MainWindow.h"
#include "settings/SettingManager.h"

namespace Debug {
namespace {

bool DebugWindowSetting() {
  auto* settings = Setting::SettingManager::GetInstance();
  return settings && settings->system.debugWindow != 0;
}

// The line in the debug window, while it is open.
void ShowInWindow(const std::string& text) {
  DebugManager* manager = DebugManager::GetInstance();
  DebugDlg* window = manager ? manager->GetWindow() : nullptr;
  // The setting is checked on every line, as well as whether the window is open.
  if (!DebugWindowSetting() || !window || !window->IsOpen()) return;
  window->AppendLog(text);
}

}  // namespace

DebugManager::DebugManager() { Platform::SetLogSink(&DebugManager::Log); }

DebugManager::~DebugManager() {
  Platform::SetLogSink(nullptr);
  ForgetWindow();
}

void DebugManager::ForgetWindow() {
  Platform::IMainWindow* frame = Platform::MainWindow();
  // A window id of 0 means nothing was registered with the frame.
  if (windowId != 0 && frame) frame->RemoveWindow(windowId);
  windowId = 0;
  window.reset();
}

void DebugManager::OpenWindow() {
  if (!DebugWindowSetting()) return;
  Platform::IMainWindow* frame = Platform::MainWindow();
  int x = 0, y = 0, width = 0, height = 0;
  // Example: main window at x 100 and 800 wide puts the dialog at x 900, level with its top;
  // without a frame it opens at (0, 0).
  if (frame) frame->GetWindowRect(x, y, width, height);
  auto dialog = std::make_unique<DebugDlg>();
  // On failure the dialog is freed here and no window is kept.
  if (!dialog->Create(x + width, y)) return;
  if (frame) frame->AddWindow(dialog->View());
  windowId = dialog->WindowId();
  window = std::move(dialog);
}

void DebugManager::Pump() {
  if (!window) return;
  if (!window->IsOpen()) {
    ForgetWindow();
    return;
  }
  window->Pump();
}

void DebugManager::Log(const std::string& text) {
  Platform::WriteLogLine(text);
  Platform::KeepLogLine(text);
  ShowInWindow(text);
}

void Note(const std::string& text) {
  Platform::KeepLogLine(text);
  ShowInWindow(text);
}

}  // namespace Debug
