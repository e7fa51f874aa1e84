/*
 * Adapts the text box to the backlog: a fixed style name, state changes that keep the box visible,
 * and entry text set in the entry style.
 */
#include "objects/HistoryTextBox.h"

namespace Objects {

std::string HistoryTextBox::StyleName() const { return "history"; }

void HistoryTextBox::SetState(int newState) {
  state = newState;
  visible = 1;
  // Only style 1 starts a slide here; a fading style changes its alpha in its updates.
  if (slideStyle == 1) StartSlide(newState);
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
  // The int switches become the style's bool flags, where any nonzero value means on.
  message.SetText(text, {.font = entryFontKey,
                         .foreColour = entryColour,
                         .shadowColour = entryShadowColour,
                         .lineColour = entryLineColour,
                         .withShadow = withShadow != 0,
                         .withLine = withLine != 0});
}

}  // namespace Objects
