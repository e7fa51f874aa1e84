/*
 * Runs the debug window. Create opens the view and fills the sorted variable name lists once;
 * Pump, called from the message loop, refreshes the watch values every 300 ms, marks a redraw on
 * input and redraws only when something changed. Draw lays out the executing position, the log
 * with its clear button, and the global and local watch groups side by side.
 */
#include "debug/DebugDlg.h"

#include <algorithm>
#include <cstdio>

#include "platform/system/Clock.h"
#include "util/TextUtility.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

namespace {

// The dialog template is 289 x 222 dialog units of an 8-point face.
constexpr int kWidth = 506;
constexpr int kHeight = 361;

template <class Collector>
void FillNames(const Collector* collector, std::vector<std::string>& names) {
  names.clear();
  if (!collector) return;
  for (const auto& entry : *collector) names.push_back(entry.first);
}

template <class Manager>
void ShowValues(const Manager* manager, std::array<DebugDlg::WatchRow, DebugDlg::kWatchRows>& rows) {
  for (DebugDlg::WatchRow& row : rows) {
    char digits[16];
    // Without a manager every value reads 0.
    std::snprintf(digits, sizeof digits, "%d", manager ? manager->GetValue(row.name) : 0);
    row.value = digits;
  }
}

}  // namespace

bool DebugDlg::Create(int x, int y) {
  // The view calls OnCancel when it is cancelled, which destroys it.
  if (!view.Create("デバッグウィンドウ", kWidth, kHeight, x, y, [this] { OnCancel(); })) return false;
  OnInitDialog();
  return true;
}

void DebugDlg::OnInitDialog() {
  auto* system = Variable::SystemVariableManager::GetInstance();
  auto* play = Variable::VariableManager::GetInstance();
  FillNames(system ? &system->variables : nullptr, globalNames);
  FillNames(play ? &play->variables : nullptr, localNames);
  std::sort(globalNames.begin(), globalNames.end());
  std::sort(localNames.begin(), localNames.end());
  lastTimer = Platform::TimeGetTime();
}

void DebugDlg::AppendLog(const std::string& text) {
  log += text;
  log += "\r\n";
  // scrollToEnd makes only the next Draw scroll the log box to its end.
  dirty = scrollToEnd = true;
}

void DebugDlg::ClearLog() {
  log.clear();
  dirty = true;
}

void DebugDlg::SetExecutingPosition(const std::string& file, int line) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", line);
  executingFile = file;
  executingLine = digits;
  dirty = true;
}

void DebugDlg::OnCancel() { view.Destroy(); }

void DebugDlg::OnTimer() {
  auto* system = Variable::SystemVariableManager::GetInstance();
  // Without the system manager neither group refreshes, local rows included.
  if (!system) return;
  ShowValues(system, globalRows);
  ShowValues(Variable::VariableManager::GetInstance(), localRows);
  dirty = true;
}

void DebugDlg::Pump() {
  if (!IsOpen()) return;
  // The unsigned difference stays correct when the clock wraps.
  if (Platform::TimeGetTime() - lastTimer >= kTimerPeriod) {
    lastTimer = Platform::TimeGetTime();
    OnTimer();
  }
  if (view.TakeInput()) dirty = true;
  if (!dirty) return;
  // Cleared before drawing, so a ClearLog from the clear button during Draw sets it again and the
  // next Pump draws once more.
  dirty = false;
  Draw();
}

void DebugDlg::Draw() {
  view.Render([this] {
    view.Label("実行ファイル名： " + executingFile);
    view.SameLine(260);
    view.Label("実行行数： " + executingLine);
    view.Label("ログ：");
    view.SameLine(view.Width() - 100);
    if (view.Button("ログクリア")) ClearLog();
    view.TextBox("log", log, 170, scrollToEnd);
    scrollToEnd = false;

    auto group = [this](const char* id, const std::string& caption, std::array<WatchRow, kWatchRows>& rows,
                        const std::vector<std::string>& names) {
      // Each group takes half the window's width less 12.
      view.BeginGroup(id, view.Width() / 2 - 12);
      view.Label(caption);
      for (int k = 0; k < kWatchRows; ++k) {
        view.DropDown(k, names, rows[k].name, 160);
        view.SameLine();
        view.Label(rows[k].value);
      }
      view.EndGroup();
    };
    group("global", "グローバル", globalRows, globalNames);
    view.SameLine();
    group("local", "ローカル", localRows, localNames);
  });
}
