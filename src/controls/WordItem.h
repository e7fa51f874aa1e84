#pragma once
#include <cstdint>
#include <string>

#include "controls/Control.h"
#include "objects/LayoutObject.h"
#include "objects/Text.h"
#include "platform/text/LetterStyle.h"

namespace Objects {
class BoardObject;
}

namespace Controls {

// One entry of the glossary list: the word in the default font, or ten question marks
// while its unlock variable is below 1; the cursor image while `selected`; the owner's
// mark for entries not yet read. A release over the upper half of the word clicks it.
class WordItem : public Control {
public:
  static constexpr const char* kLayoutName = "Word_Box";
  static constexpr const char* kPlaceholder = "？？？？？？？？？？";
  static constexpr std::uint32_t kHoverColour = 0xFFF8B6BDu;
  static constexpr std::uint32_t kNormalColour = 0xFFFFFFFFu;

  // Loads "Word_Box": its "word_cursor" and "word_new" start hidden, "word_title" places
  // the word.
  void Initialize() override;
  void Release() override;
  void Update() override;
  void Draw(const Platform::Matrix*) override {}
  void Draw() override;

  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;

  void SetWord(const std::string& word);
  // The glossary's letters: the default font, white, with its shadow and outline.
  static Platform::LetterStyle Style();

  int selected = 0;
  Objects::Text content;
  Objects::BoardObject* cursorObject = nullptr;
  Objects::BoardObject* newMark = nullptr;
  Objects::LayoutObject layout;
  std::string unlockVariable;

private:
  // Only the upper half of the word's height counts.
  bool HitsWord(const Input::Point& position) const;
};

}  // namespace Controls
