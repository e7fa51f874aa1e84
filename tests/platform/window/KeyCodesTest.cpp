/*
 * Checks the mapping between SDL scancodes and DirectInput key codes in both directions. It covers
 * sample keys, out-of-range scancodes, keys without a code, and the keyboard rows of letters and
 * digits. It also checks that no two scancodes share a code unless they are one physical key.
 */
#include "platform/window/KeyCodes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>

namespace {

struct KeyCase {
  SDL_Scancode scancode;
  int keyCode;
};

}  // namespace

TEST(KeyCodes, ScancodesGiveTheDirectInputKeyCodes) {
  // Keys sent with an extended prefix carry 0x80 on top of their base key's code. Keypad Enter is
  // Return's 28 plus 128, giving 156, and right Ctrl is 29 plus 128, giving 157.
  const KeyCase cases[] = {
      {SDL_SCANCODE_ESCAPE, 1},     {SDL_SCANCODE_1, 2},        {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15},     {SDL_SCANCODE_Q, 16},
      {SDL_SCANCODE_RETURN, 28},    {SDL_SCANCODE_LCTRL, 29},   {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_Z, 44},         {SDL_SCANCODE_M, 50},       {SDL_SCANCODE_SPACE, 57},
      {SDL_SCANCODE_F1, 59},        {SDL_SCANCODE_F10, 68},     {SDL_SCANCODE_F11, 87},
      {SDL_SCANCODE_F12, 88},       {SDL_SCANCODE_KP_7, 71},    {SDL_SCANCODE_KP_0, 82},
      {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157},  {SDL_SCANCODE_KP_DIVIDE, 181},
      {SDL_SCANCODE_RALT, 184},     {SDL_SCANCODE_HOME, 199},   {SDL_SCANCODE_UP, 200},
      {SDL_SCANCODE_PAGEUP, 201},   {SDL_SCANCODE_LEFT, 203},   {SDL_SCANCODE_RIGHT, 205},
      {SDL_SCANCODE_END, 207},      {SDL_SCANCODE_DOWN, 208},   {SDL_SCANCODE_PAGEDOWN, 209},
      {SDL_SCANCODE_INSERT, 210},   {SDL_SCANCODE_DELETE, 211}, {SDL_SCANCODE_LGUI, 219},
      {SDL_SCANCODE_INTERNATIONAL3, 0x7D},  // yen
      {SDL_SCANCODE_INTERNATIONAL4, 0x79},  // henkan
      {SDL_SCANCODE_F24, 0},                // no key code
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(Platform::KeyCodeFromScancode(c.scancode), c.keyCode) << SDL_GetScancodeName(c.scancode);
  // Scancodes outside 0 to SDL_NUM_SCANCODES - 1 give 0.
  EXPECT_EQ(Platform::KeyCodeFromScancode(-1), 0);
  EXPECT_EQ(Platform::KeyCodeFromScancode(SDL_NUM_SCANCODES), 0);
  // Scripted key presses go the other way, to a scancode of the same key.
  for (const KeyCase& c : cases) {
    if (c.keyCode != 0) {
      // The round trip compares key codes, not scancodes, because an aliased code maps back to
      // only one of its two scancodes.
      EXPECT_EQ(Platform::KeyCodeFromScancode(Platform::ScancodeFromKeyCode(c.keyCode)), c.keyCode) << c.keyCode;
    }
  }
  // A code that no scancode maps to gives SDL_SCANCODE_UNKNOWN.
  EXPECT_EQ(Platform::ScancodeFromKeyCode(0x54), SDL_SCANCODE_UNKNOWN);
}

// Letters and digits follow the keyboard rows, and two scancodes share a key code only
// where they are one physical key.
TEST(KeyCodes, EveryLetterAndDigitHasItsOwnCode) {
  const char* rows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  // Codes run along each row from its start, so W, the second letter of the top letter row, is 16
  // + 1 = 17.
  const int rowStarts[] = {2, 16, 30, 44};
  for (int r = 0; r < 4; ++r)
    for (int i = 0; rows[r][i]; ++i) {
      char name[2] = {rows[r][i], 0};
      EXPECT_EQ(Platform::KeyCodeFromScancode(SDL_GetScancodeFromName(name)), rowStarts[r] + i) << name;
    }
  std::map<int, int> owners;
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
    if (int code = Platform::KeyCodeFromScancode(s)) ++owners[code];
  for (auto [code, count] : owners) {
    bool alias = code == 0x2B || code == 0xA0;  // backslash / non-US hash, the two mute keys
    EXPECT_EQ(count, alias ? 2 : 1) << "key code " << code;
  }
}
