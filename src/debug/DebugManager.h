#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "debug/DebugDlg.h"
#include "util/Singleton.h"

namespace Debug {

// The one logging path. Every line goes to standard error and to the live log recorders
// (platform/system/LogOutput.h); it also appears in the debug window, which exists only
// when the debugWindow setting is on.
class DebugManager : public Utility::Singleton<DebugManager> {
public:
  // The platform layer's messages reach the log through this manager while it lives.
  DebugManager();
  ~DebugManager() override;

  void OpenWindow();
  // Runs the window's timer and redraw; forgets the window once it was closed.
  void Pump();
  static void Log(const std::string& text);

  DebugDlg* GetWindow() const { return window.get(); }

private:
  void ForgetWindow();

  std::unique_ptr<DebugDlg> window;
  std::uint32_t windowId = 0;
};

}  // namespace Debug
