#pragma once

namespace Platform {

// The DirectInput key code (0 to 255, the PC set-1 scan code, keys with the 0xE0 prefix
// at code + 0x80) of an SDL scancode; 0 for a key that has none.
int KeyCodeFromScancode(int scancode);

}  // namespace Platform
