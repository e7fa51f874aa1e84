/*
 * Counts one character's gauge up. Bind finds the bar and the three digits in the layout and
 * records the bar's extent. Each Update then raises `value` by one, and Refresh redraws the digits
 * and the bar, until `value` meets `target`.
 */
#include "controls/CharacterStatus.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/TextureBoard.h"
#include "objects/BoardObject.h"
#include "objects/LayoutObject.h"

namespace Controls {
namespace {

std::string Named(const char* pattern, int first, int second = 0) {
  char name[64];
  // Names longer than 63 characters are cut off.
  std::snprintf(name, sizeof name, pattern, first, second);
  return name;
}

}  // namespace

void CharacterStatus::Bind(Objects::LayoutObject& layout, int index, int targetValue) {
  target = targetValue;
  value = 0;
  bar = dynamic_cast<Objects::BoardObject*>(layout.Find(Named("status_bar_ch%d", index + 1)));
  if (bar) {
    barTop = static_cast<int>(bar->y);
    barBottom = bar->GetHeight() + barTop;
  }
  constexpr int kPlaces[] = {100, 10, 1};
  for (std::size_t i = 0; i < digits.size(); ++i)
    digits[i] = dynamic_cast<Objects::BoardObject*>(layout.Find(Named("status_%d_ch%d", kPlaces[i], index + 1)));
  Refresh();
}

// The digits show values past 999 as 999, and negative ones as 0.
void CharacterStatus::Refresh() {
  if (!bar) return;
  const int shown = std::clamp(value, 0, kMaxShown);
  const int places[] = {shown / 100, shown / 10 % 10, shown % 10};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (!digits[i] || !digits[i]->board) continue;
    const int digit = places[i];
    // Digit 7 takes the cell in column 1, row 1, which is source (40, 48).
    digits[i]->board->SetSourceRect(digit % kDigitsPerRow * kDigitWidth, digit / kDigitsPerRow * kDigitHeight);
  }
  bar->x = static_cast<float>(static_cast<int>(bar->x));
  // `value` is taken as a percentage of the bar's height: top 100, bottom 300 and value 50 give y
  // 200.
  bar->y = static_cast<float>(barBottom - (barBottom - barTop) * value / 100);
}

void CharacterStatus::Update() {
  if (value >= target) return;
  ++value;
  Refresh();
}

void CharacterStatus::Release() {
  bar = nullptr;
  digits.fill(nullptr);
}

}  // namespace Controls
