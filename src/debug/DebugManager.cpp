#include "debug/DebugManager.h"

#include "platform/system/LogOutput.h"
#include "platform/window/MainWindow.h"
#include "settings/SettingManager.h"

namespace Debug {
namespace {

bool DebugWindowSetting() {
  auto* settings = Setting::SettingManager::GetInstance();
  return settings && settings->system.debugWindow != 0;
}

}  // namespace

DebugManager::DebugManager() { Platform::SetLogSink(&DebugManager::Log); }

DebugManager::~DebugManager() {
  Platform::SetLogSink(nullptr);
  ForgetWindow();
}

void DebugManager::ForgetWindow() {
  Platform::IMainWindow* frame = Platform::MainWindow();
  if (windowId != 0 && frame) frame->RemoveWindow(windowId);
  windowId = 0;
  window.reset();
}

void DebugManager::OpenWindow() {
  if (!DebugWindowSetting()) return;
  Platform::IMainWindow* frame = Platform::MainWindow();
  int x = 0, y = 0, width = 0, height = 0;
  if (frame) frame->GetWindowRect(x, y, width, height);
  auto dialog = std::make_unique<DebugDlg>();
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
  DebugManager* manager = GetInstance();
  if (!manager || !DebugWindowSetting() || !manager->window || !manager->window->IsOpen()) return;
  manager->window->AppendLog(text);
}

}  // namespace Debug
