#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/DialogWindow.h"

// The modeless debug window: the log box, the executing script position and six watch
// rows over the system and play variables.
class DebugDlg {
public:
  static constexpr int kTimerId = 7787;
  static constexpr std::uint32_t kTimerPeriod = 300;
  static constexpr int kWatchRows = 3;

  // Opens the window with its left edge at `x` and its top at `y`.
  bool Create(int x, int y);
  bool IsOpen() const { return view.IsOpen(); }
  std::uint32_t WindowId() const { return view.Id(); }

  void AppendLog(const std::string& text);
  const std::string& GetLog() const { return log; }
  void ClearLog();
  void SetExecutingPosition(const std::string& file, int line);
  // Escape: the window is destroyed; the manager learns it through IsOpen().
  void OnCancel();

  // Called from the message loop: runs the 300 ms timer and redraws when needed.
  void Pump();
  // The window, whose events the message loop hands over.
  Platform::DialogWindow& View() { return view; }

  struct WatchRow {
    std::string name;  // the selected variable, empty when none
    std::string value = "0";
  };
  std::array<WatchRow, kWatchRows> globalRows;
  std::array<WatchRow, kWatchRows> localRows;
  std::vector<std::string> globalNames;  // sorted; filled once when the window opens
  std::vector<std::string> localNames;
  std::string executingFile;
  std::string executingLine;

  void OnInitDialog();
  void OnTimer();

private:
  void Draw();

  std::string log;
  Platform::DialogWindow view;
  std::uint32_t lastTimer = 0;
  bool dirty = true;
  bool scrollToEnd = false;
};
