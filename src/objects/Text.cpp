/*
 * Lays out glyph letters at a moving pen and brings them in over time. AddLetter places each
 * letter transparent and appends it to `text`, while SetText cuts a string into tokens and places
 * opaque letters. Each Update first raises the opacity of the letters counted by `revealed`, then
 * advances `revealed` by one once the interval for the player's message speed has passed.
 * IsComplete reports when both have finished, and Clear resets letters, pen, counters and `text`
 * together.
 */
#include "objects/Text.h"

#include <algorithm>
#include <limits>

#include "objects/TextTokenizer.h"
#include "platform/system/Clock.h"
#include "settings/SettingRecords.h"
#include "util/TextUtility.h"
#include "variables/Preference.h"

namespace Objects {
namespace {

constexpr const char* kLineBreak = "<br>";

// Milliseconds between two reveals at a message speed; 0 shows everything at once.
std::uint32_t RevealInterval(int messageSpeed) {
  switch (messageSpeed) {
    case 1: return 20;
    case 2: return 100;
    case 3: return 200;
    default: return 0;
  }
}

}  // namespace

Text::Text() : lastRevealTime(Platform::TimeGetTime()) {}

Text::~Text() { Text::Clear(); }

// Example: letters at x 0, 22 and -10, each 30 wide, give a far end of 52 and a near end of -10,
// so 62; without the last one the span is 52.
int Text::Span(int TextLetter::*position, int (TextLetter::*size)() const) const {
  if (letters.empty()) return 0;
  int farEnd = std::numeric_limits<int>::min();
  int nearEnd = 0;  // anything left of or above the text's origin counts as well
  for (const auto& letter : letters) {
    farEnd = std::max(farEnd, (*letter).*position + ((*letter).*size)());
    nearEnd = std::min(nearEnd, (*letter).*position);
  }
  return farEnd - nearEnd;
}

int Text::GetWidth() const { return Span(&TextLetter::x, &TextLetter::GetWidth); }

int Text::GetHeight() const { return Span(&TextLetter::y, &TextLetter::GetHeight); }

void Text::Initialize() {
  revealed = 0;
  lastRevealTime = Platform::TimeGetTime();
  x = 0.0f;
  y = 0.0f;
  cursorX = 0;
  cursorY = 0;
  fadeStep = kFadeStep;
  letterSpacing = kLetterSpacing;
  lineHeight = kLineHeight;
  withShadow = 1;
  withLine = 1;
}

void Text::Release() { Clear(); }

void Text::Update() {
  FadeLetters();
  RevealNext();
}

void Text::FadeLetters() {
  // A backspace may leave `revealed` past the last letter.
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(revealed, 0)), letters.size());
  for (std::size_t i = 0; i < count; ++i) {
    TextLetter& letter = *letters[i];
    const int alpha = letter.GetAlpha();
    if (alpha == 255) continue;
    // With the default step of 24 a letter goes 0, 24, ..., 240 and is clamped to 255 on its
    // eleventh update.
    letter.SetAlpha(std::min(alpha + fadeStep, 255));
  }
}

void Text::RevealNext() {
  const auto* preference = Variable::Preference::GetInstance();
  const std::uint32_t interval = RevealInterval(preference ? preference->messagespeed : 0);
  // Clearing the time makes the next reveal due at once if the speed is later set to a paced one.
  if (interval == 0) {
    revealed = static_cast<int>(letters.size());
    lastRevealTime = 0;
    return;
  }
  const std::uint32_t now = Platform::TimeGetTime();
  // Unsigned subtraction keeps the elapsed time right across a wrap of the clock.
  if (now - lastRevealTime < interval) return;
  // The time moves only on a real reveal, so a letter added after all were shown may appear on the
  // next update.
  if (revealed < static_cast<int>(letters.size())) {
    ++revealed;
    lastRevealTime = now;
  }
}

void Text::Draw(const Platform::Matrix* parent) {
  const Platform::Matrix matrix = DrawMatrix(parent);
  for (const auto& letter : letters) letter->Draw(&matrix);
}

void Text::AddLetter(const std::string& character, const Setting::SettingFont& font) {
  AddLetter(character, font.Style());
}

void Text::AddLetter(const std::string& character, const Platform::LetterStyle& style) {
  // A break moves the pen but adds no letter and nothing to `text`.
  if (character == kLineBreak) {
    BreakLine();
    return;
  }
  PlaceLetter(character, style, 0);
  text += character;
}

void Text::AddShownLetter(const std::string& character, const Platform::LetterStyle& style) {
  PlaceLetter(character, style, 255);
}

TextLetter& Text::PlaceLetter(const std::string& character, const Platform::LetterStyle& style, int alpha) {
  auto letter = std::make_unique<TextLetter>();
  letter->Create(style, character);
  letter->x = cursorX;
  letter->y = cursorY;
  letter->SetAlpha(alpha);
  // With the default spacing of -8, a 30-pixel glyph moves the pen 22, so neighbouring glyphs
  // overlap.
  cursorX += letter->GetWidth() + letterSpacing;
  letters.push_back(std::move(letter));
  return *letters.back();
}

void Text::BreakLine() {
  cursorX = 0;
  cursorY += lineHeight;
}

void Text::SetText(const std::string& value, const Setting::SettingFont& font) { SetText(value, font.Style()); }

std::vector<std::string> Text::Tokens(const std::string& value) {
  std::string stripped = value;
  std::erase_if(stripped, [](char c) { return c == '\r' || c == '\n'; });
  std::vector<std::string> tokens;
  TextTokenizer::Split(stripped, tokens);
  return tokens;
}

void Text::SetText(const std::string& value, const Platform::LetterStyle& style) {
  // `text` takes the whole string, while the letters and the pen carry on from what is already
  // there.
  text = value;
  for (const std::string& token : Tokens(value)) {
    if (token.empty()) continue;
    if (token == kLineBreakToken)
      BreakLine();
    else
      AddShownLetter(token, style);
  }
}

void Text::Clear() {
  letters.clear();
  cursorX = 0;
  cursorY = 0;
  revealed = 0;
  lastRevealTime = 0;
  text.clear();
}

void Text::Backspace() {
  if (letters.empty()) return;
  // Steps the pen back by exactly what PlaceLetter advanced it.
  cursorX -= letterSpacing + letters.back()->GetWidth();
  letters.pop_back();
  // Character boundaries are only known from the start of cp932 text.
  std::size_t last = 0;
  // Example: for "ab" followed by a two-byte character, positions 0, 1 and 2 are visited, so the
  // bytes from 2 on are erased; an empty `text` stays empty.
  for (std::size_t position = 0; position < text.size(); position += Utility::CharLength(text, position))
    last = position;
  text.erase(last);
}

void Text::SetColour(std::uint32_t colour) {
  for (const auto& letter : letters) letter->SetColour(colour);
}

int Text::IsComplete() const {
  // An empty text counts as complete: `revealed` 0 is not below 0, and no letter fails the opacity
  // test.
  if (revealed < static_cast<int>(letters.size())) return 0;
  return std::all_of(letters.begin(), letters.end(), [](const auto& letter) { return letter->GetAlpha() == 255; })
             ? 1
             : 0;
}

}  // namespace Objects
