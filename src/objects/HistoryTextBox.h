#pragma once
#include <cstdint>
#include <string>

#include "objects/TextBox.h"
#include "platform/text/LetterStyle.h"

namespace Objects {

// The message window of the backlog screen: styled by the "history" style whatever its
// name, without a script runner, showing a whole backlog entry at once in the entry font
// its screen gives it.
class HistoryTextBox : public TextBox {
public:
  ~HistoryTextBox() override = default;

  // Stores the state and shows the box at its alpha, which a fading style's box raises or
  // lowers in its updates; a sliding style's box slides in whole, or out.
  void SetState(int newState) override;
  void ShowNow() override;
  void HideNow() override;

  // The entry's letters and "<br>" line breaks, every letter shown at once.
  void SetEntryText(const std::string& text);

  Platform::FontKey entryFontKey;
  std::uint32_t entryColour = 0;
  std::uint32_t entryShadowColour = 0;
  std::uint32_t entryLineColour = 0;

protected:
  std::string StyleName() const override;
};

}  // namespace Objects
