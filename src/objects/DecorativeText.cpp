/*
 * Extends the text with rubies. SetText splits the message into tokens and adds each plain token
 * as a shown letter. Between a ruby tag and its end tag it notes where the base run starts, so
 * that the end tag can lay the reading out centred above that run. Each ruby keeps the index of
 * its run's first letter, which Update compares with the reveal count.
 */
#include "objects/DecorativeText.h"

#include <map>
#include <string_view>

#include "objects/TextTokenizer.h"
#include "util/TextUtility.h"

namespace Objects {
namespace {

constexpr const char* kDefaultFace = "メイリオ";
constexpr int kDefaultSize = 22;
constexpr std::uint32_t kWhite = 0x00FFFFFFu;
constexpr std::string_view kRubyTag = "ruby";
constexpr const char* kRubyEndTag = "/ruby";

// Matches by prefix, so the tag's attributes may follow the name.
bool IsRubyTag(const std::string& token) { return token.starts_with(kRubyTag); }

// The reading a ruby tag's inner text gives in its "value" attribute.
std::string Reading(const std::string& token) {
  std::map<std::string, std::string> attributes;
  TextTokenizer::ParseAttributes(token.substr(kRubyTag.size()), attributes);
  return attributes["value"];
}

}  // namespace

DecorativeText::~DecorativeText() { rubies.clear(); }

void DecorativeText::Initialize() {
  rubyOpen = 0;
  fontKey = Platform::FontKey(kDefaultFace, kDefaultSize);
  SetColour(kWhite);
  shadowColour = 0;
  lineColour = 0;
}

void DecorativeText::Release() {
  Clear();
  colourStack.clear();
  Clear();
}

void DecorativeText::Update() {
  Text::Update();
  // A ruby starts updating once the reveal has reached the first letter of its base run, so its
  // reading appears with that run.
  for (const auto& ruby : rubies)
    if (ruby->laidOut && ruby->firstLetterIndex <= revealed) ruby->text.Update();
}

void DecorativeText::Draw(const Platform::Matrix* parent) {
  Text::Draw(parent);
  for (const auto& ruby : rubies) ruby->text.Draw(parent);
}

void DecorativeText::Clear() {
  Text::Clear();
  rubies.clear();
}

void DecorativeText::RevealAll() {
  if (IsComplete()) return;
  for (const auto& ruby : rubies)
    if (ruby->laidOut)
      for (const auto& letter : ruby->text.letters) letter->SetAlpha(255);
  for (const auto& letter : letters) letter->SetAlpha(255);
  revealed = static_cast<int>(letters.size());
}

Ruby* DecorativeText::GetLastRuby() const { return rubies.empty() ? nullptr : rubies.back().get(); }

void DecorativeText::LayOutRuby(Ruby& ruby, const Platform::LetterStyle& baseStyle, int startX, int startY,
                                bool shown) {
  ruby.fontName = Platform::FontKey(baseStyle.font.face, Ruby::kReadingSize);
  Platform::LetterStyle style = baseStyle;
  style.font = ruby.fontName;
  for (const std::string& character : ruby.rubyCharacters) {
    if (shown)
      ruby.text.AddShownLetter(character, style);
    else
      ruby.text.AddLetter(character, style);
  }
  // Example: a base run from pen x 100 to 160 is 60 wide, so a 30-wide reading is placed at 100 +
  // 15, plus the text's own x.
  const int baseWidth = cursorX - startX;
  ruby.text.x = static_cast<float>(startX + (baseWidth - ruby.text.cursorX) / 2 + static_cast<int>(x));
  // Raised 8 pixels above the row on which the base run began.
  ruby.text.y = static_cast<float>(static_cast<int>(y) + startY - kRubyRise);
  ruby.laidOut = 1;
}

void DecorativeText::SetText(const std::string& value, const Platform::LetterStyle& style) {
  text = value;
  Ruby* open = nullptr;
  int startX = 0, startY = 0;
  for (const std::string& token : Tokens(value)) {
    if (token.empty()) continue;
    if (token == kLineBreakToken) {
      BreakLine();
    } else if (token == kRubyEndTag) {
      // An end tag with no open ruby is ignored; a ruby still open when the text ends is not laid
      // out by this call.
      if (open) LayOutRuby(*open, style, startX, startY, true);
      open = nullptr;
    } else if (IsRubyTag(token)) {
      const std::string reading = Reading(token);
      // An empty reading makes no ruby, and the tag is dropped.
      if (reading.empty()) continue;
      rubies.push_back(std::make_unique<Ruby>());
      open = rubies.back().get();
      for (std::size_t position = 0; position < reading.size(); position += Utility::CharLength(reading, position))
        open->rubyCharacters.push_back(reading.substr(position, Utility::CharLength(reading, position)));
      // Taken before any base letter is added, so it is the index of the run's first letter.
      open->firstLetterIndex = static_cast<int>(letters.size());
      startX = cursorX;
      startY = cursorY;
    } else {
      AddShownLetter(token, style);
    }
  }
}

}  // namespace Objects
