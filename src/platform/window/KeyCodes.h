#pragma once

namespace Platform {

// The DirectInput key code (0 to 255, the PC set-1 scan code, keys with the 0xE0 prefix
// at code + 0x80) of an SDL scancode; 0 for a key that has none.
int KeyCodeFromScancode(int scancode);
// The first SDL scancode of a key code; 0 (unknown) for a code no key has.
int ScancodeFromKeyCode(int keyCode);

}  // namespace Platform
