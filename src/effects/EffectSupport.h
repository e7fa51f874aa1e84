#pragma once
#include <string>

namespace Effects {

// --- frame ticks and numbers (stage weather and lines) ---

// The frames the game draws each second: the setting's `gameFps`, 60 without settings
// or for a value below 1.
int GameFps();
// Frames for `seconds` whole seconds at `GameFps`, saturating at the largest int.
int FramesForSeconds(long long seconds);
// A decimal integer of a script argument: leading blanks and a sign allowed, digits up to
// the first other character; values beyond an int are held at its limits; no digits
// read as 0.
int ParseSaturatingInt(const std::string& text);

}  // namespace Effects
