#include "objects/HistoryTextBox.h"

#include "debug/DebugManager.h"

namespace Objects {
namespace {

constexpr const char* kHistoryStyle = "history";

}  // namespace

void HistoryTextBox::Initialize(const std::string& layoutName, const std::string& waitMarkerLayoutName) {
  TextBox::Initialize(layoutName, waitMarkerLayoutName);
  state = Shown;
  slideStep = 0;
  const Setting::TextBoxSetting::TextBox* style = FindStyle(kHistoryStyle);
  if (!style) {
    Debug::DebugManager::Log("history textbox initialize error(" + layoutName + ")");
    return;
  }
  ApplyStyle(*style);
  HideNow();
}

void HistoryTextBox::SetState(int newState) {
  state = newState;
  visible = 1;
}

void HistoryTextBox::ShowNow() {
  ShowFadeStyleNow();
  visible = 1;
  SetButtonsEnabled(1);
}

void HistoryTextBox::HideNow() {
  HideFadeStyleNow();
  visible = 0;
  SetButtonsEnabled(0);
}

void HistoryTextBox::SetEntryText(const std::string& text) {
  message.Clear();
  message.SetText(text, entryFontKey, entryColour, withShadow, withLine, entryColour, entryShadowColour,
                  entryLineColour);
}

}  // namespace Objects
