#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "objects/Ruby.h"
#include "objects/Text.h"

namespace Objects {

// The message of a text box: a text that also keeps what the script's text tags work on,
// the key of the letters still to come, a stack of colours whose top colours them, and
// the rubies set above runs of its letters, revealed together with the message.
class DecorativeText : public Text {
public:
  ~DecorativeText() override;

  // The default key and white letters; the pen, the reveal and the colour stack stay.
  void Initialize() override;
  // Clears, and empties the colour stack.
  void Release() override;
  // The text's fade and reveal, then each laid-out ruby whose base run has been reached.
  void Update() override;
  // The text's letters, then every ruby's, under the same parent matrix.
  void Draw(const Platform::Matrix* parent) override;
  using Text::Draw;
  using Text::SetText;
  // As the text's; a "<ruby value="…">" tag and its "</ruby>" set the reading above the
  // letters between them.
  void SetText(const std::string& value, const Platform::LetterStyle& style) override;
  // The text's clear, and every ruby deleted; the key, the colours and `rubyOpen` stay.
  void Clear() override;

  // Shows every letter of the message and of its laid-out rubies at once.
  void RevealAll();
  // Null when there is no ruby.
  Ruby* GetLastRuby() const;
  // Renders a ruby's reading in the base letters' style at the reading size and centres it
  // above the base run that began at the pen (startX, startY) and ends at the pen now.
  // The reading's letters are added hidden to reveal with the message, or `shown` at once.
  void LayOutRuby(Ruby& ruby, const Platform::LetterStyle& baseStyle, int startX, int startY, bool shown);

  Platform::FontKey fontKey;
  std::deque<std::uint32_t> colourStack;
  // 1 between a ruby tag and its end tag.
  int rubyOpen = 0;
  std::vector<std::unique_ptr<Ruby>> rubies;

private:
  static constexpr int kRubyRise = 8;
};

}  // namespace Objects
