#pragma once
#include <cstdint>

namespace Input {

// Key codes of the keyboard state (the PC set-1 scan code; keys with the 0xE0 prefix at
// code + 0x80).
enum KeyCode : std::int32_t {
  kKeyEnter = 28,
  kKeyPadEnter = 156,
  kKeyUp = 200,
  kKeyLeft = 203,
  kKeyRight = 205,
  kKeyDown = 208,
};

// The Enter key or the keypad's.
inline bool IsEnterKey(std::int32_t key) { return key == kKeyEnter || key == kKeyPadEnter; }

}  // namespace Input
