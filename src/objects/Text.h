#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/Object.h"
#include "objects/TextLetter.h"

namespace Setting {
struct SettingFont;
}

namespace Objects {

// A run of glyphs on lines. Letters are added hidden and revealed one by one at the
// player's message speed, fading in, or set whole and shown at once. The pen advances by
// each glyph's width plus the letter spacing and moves down by the line height at "<br>".
// The text draws every letter at the letter's own opacity: its own `alpha` and `visible`
// are left to its owner.
class Text : public Object {
public:
  Text();
  ~Text() override;

  int GetWidth() const override;
  int GetHeight() const override;
  // Back to the default pen, spacing, speed and flags; the letters stay.
  void Initialize() override;
  void Release() override;
  // Fades the revealed letters in, then reveals the next one when it is due.
  void Update() override;
  void Draw(const Platform::Matrix* parent) override;
  using Object::Draw;

  // Adds one hidden letter at the pen; "<br>" breaks the line instead.
  virtual void AddLetter(const std::string& character, const Setting::SettingFont& font);
  virtual void AddLetter(const std::string& character, const Platform::LetterStyle& style);
  // Adds every character of `value` as a letter shown at once, after the letters already
  // there; tags other than "<br>" show their inner text as one letter.
  virtual void SetText(const std::string& value, const Setting::SettingFont& font);
  virtual void SetText(const std::string& value, const Platform::LetterStyle& style);
  virtual void Clear();

  // As AddLetter, opaque at once, and without extending `text`.
  void AddShownLetter(const std::string& character, const Platform::LetterStyle& style);
  // Removes the last letter and the last character of `text`.
  void Backspace();
  // Tints every letter.
  void SetColour(std::uint32_t colour);
  // 1 when every letter is revealed and opaque.
  int IsComplete() const;

  // Letters, counted from the first, whose fade-in has begun.
  int revealed = 0;
  // Engine clock milliseconds of the last reveal.
  std::uint32_t lastRevealTime = 0;
  // Pen of the next letter, relative to the text's position.
  int cursorX = 0;
  int cursorY = 0;
  // The characters added so far, or the whole string last set.
  std::string text;
  std::uint8_t fadeStep = kFadeStep;
  int letterSpacing = kLetterSpacing;
  int lineHeight = kLineHeight;
  std::vector<std::unique_ptr<TextLetter>> letters;
  // Kept for the owners, which pass them back for the letters they add.
  std::uint32_t shadowColour = 0;
  std::uint32_t lineColour = 0;
  int withShadow = 1;
  int withLine = 1;

protected:
  static constexpr std::uint8_t kFadeStep = 24;
  static constexpr int kLetterSpacing = -8;
  static constexpr int kLineHeight = 30;
  // The token of the "<br>" tag.
  static constexpr const char* kLineBreakToken = "br";

  // The extent of the letters along one axis: the far end of the farthest, from the
  // origin or the nearest letter before it.
  int Span(int TextLetter::*position, int (TextLetter::*size)() const) const;
  void RevealNext();
  void FadeLetters();
  void BreakLine();
  // Renders a letter at the pen and moves the pen past it.
  TextLetter& PlaceLetter(const std::string& character, const Platform::LetterStyle& style, int alpha);
  // The string without line feeds and carriage returns, cut into tokens.
  static std::vector<std::string> Tokens(const std::string& value);
};

}  // namespace Objects
