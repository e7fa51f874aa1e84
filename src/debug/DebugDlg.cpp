#include "debug/DebugDlg.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "platform/Clock.h"
#include "util/TextUtility.h"
#include "variables/SystemVariableManager.h"
#include "variables/VariableManager.h"

namespace {

// The dialog template is 289 x 222 dialog units of an 8-point face.
constexpr int kWidth = 506;
constexpr int kHeight = 361;

std::string U8(const std::string& cp932) { return Utility::ToUtf8(cp932); }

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
    std::snprintf(digits, sizeof digits, "%d", manager ? manager->GetValue(row.name) : 0);
    row.value = digits;
  }
}

}  // namespace

bool DebugDlg::Create(int x, int y) {
  if (!view.Create("デバッグウィンドウ", kWidth, kHeight, x, y)) return false;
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
  if (!system) return;
  ShowValues(system, globalRows);
  ShowValues(Variable::VariableManager::GetInstance(), localRows);
  dirty = true;
}

void DebugDlg::HandleEvent(const SDL_Event& event) {
  bool escape = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
  // The platform's window has a close box the dialog never had; it closes like Escape.
  bool closeBox = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE;
  if (escape || closeBox) {
    OnCancel();
    return;
  }
  view.HandleEvent(event);
  dirty = true;
}

void DebugDlg::Pump() {
  if (!IsOpen()) return;
  if (Platform::TimeGetTime() - lastTimer >= kTimerPeriod) {
    lastTimer = Platform::TimeGetTime();
    OnTimer();
  }
  if (!dirty) return;
  dirty = false;
  Draw();
}

void DebugDlg::Draw() {
  view.Render([this] {
    ImGui::Text("%s %s", U8("実行ファイル名：").c_str(), U8(executingFile).c_str());
    ImGui::SameLine(260);
    ImGui::Text("%s %s", U8("実行行数：").c_str(), executingLine.c_str());
    ImGui::TextUnformatted(U8("ログ：").c_str());
    ImGui::SameLine(ImGui::GetWindowWidth() - 100);
    if (ImGui::Button(U8("ログクリア").c_str())) ClearLog();
    std::string shown = U8(log);
    ImGui::BeginChild("log", ImVec2(0, 170), true);
    ImGui::TextUnformatted(shown.c_str());
    if (scrollToEnd) ImGui::SetScrollHereY(1.0f);
    scrollToEnd = false;
    ImGui::EndChild();

    auto group = [](const char* id, const std::string& caption, std::array<WatchRow, kWatchRows>& rows,
                    const std::vector<std::string>& names) {
      ImGui::BeginChild(id, ImVec2(ImGui::GetWindowWidth() / 2 - 12, 0), true);
      ImGui::TextUnformatted(U8(caption).c_str());
      for (int k = 0; k < kWatchRows; ++k) {
        ImGui::PushID(k);
        ImGui::SetNextItemWidth(160);
        if (ImGui::BeginCombo("##name", U8(rows[k].name).c_str())) {
          for (const std::string& name : names)
            if (ImGui::Selectable(U8(name).c_str(), name == rows[k].name)) rows[k].name = name;
          ImGui::EndCombo();
        }
        ImGui::SameLine();
        ImGui::TextUnformatted(rows[k].value.c_str());
        ImGui::PopID();
      }
      ImGui::EndChild();
    };
    group("global", "グローバル", globalRows, globalNames);
    ImGui::SameLine();
    group("local", "ローカル", localRows, localNames);
  });
}
