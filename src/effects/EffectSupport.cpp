#include "effects/EffectSupport.h"

#include <cctype>
#include <climits>

#include "settings/SettingManager.h"

namespace Effects {

// --- frame ticks and numbers (stage weather and lines) ---

int GameFps() {
  const auto* settings = Setting::SettingManager::GetInstance();
  return settings && settings->system.gameFps > 0 ? settings->system.gameFps : 60;
}

int FramesForSeconds(long long seconds) {
  const long long fps = GameFps();
  if (seconds > INT_MAX / fps) return INT_MAX;
  if (seconds < INT_MIN / fps) return INT_MIN;
  return static_cast<int>(seconds * fps);
}

int ParseSaturatingInt(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  long long value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace Effects
