#include "objects/HistoryTextBox.h"

namespace Objects {

std::string HistoryTextBox::StyleName() const { return "history"; }

void HistoryTextBox::SetState(int newState) {
  state = newState;
  visible = 1;
}

void HistoryTextBox::ShowNow() {
  ShowFadeStyleNow();
  visible = 1;
}

void HistoryTextBox::HideNow() {
  HideFadeStyleNow();
  visible = 0;
}

void HistoryTextBox::SetEntryText(const std::string& text) {
  message.Clear();
  message.SetText(text, entryFontKey, entryColour, withShadow, withLine, entryColour, entryShadowColour,
                  entryLineColour);
}

}  // namespace Objects
