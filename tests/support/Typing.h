#pragma once
#include <cctype>
#include <cstring>
#include <string>

#include "platform/window/EventPump.h"

namespace TestSupport {

// The key code of a letter on the three rows of letter keys.
inline int KeyOfLetter(char letter) {
  struct Row {
    const char* letters;
    int firstKey;
  };
  constexpr Row kRows[] = {{"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}};
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  for (const Row& row : kRows)
    if (const char* at = std::strchr(row.letters, lower)) return row.firstKey + static_cast<int>(at - row.letters);
  return kRows[1].firstKey;
}

// A letter typed on the keyboard, as the window reports it: the key's press, its character
// and its release, handled by the next frame.
inline void QueueTyped(char letter) {
  const int key = KeyOfLetter(letter);
  Platform::EventPump::QueueKeyDown(key);
  Platform::EventPump::QueueText(std::string(1, letter));
  Platform::EventPump::QueueKeyUp(key);
}

}  // namespace TestSupport
