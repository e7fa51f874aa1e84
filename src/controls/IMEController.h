#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gl/LockableTexture.h"
#include "platform/text/MemoryDC.h"
#include "platform/window/Window.h"
#include "settings/SettingRecords.h"

namespace Utility {

// Shows the input method's composition inside the game picture: draws the composition
// string, its target clause underlined, into a 256 x 64 bitmap filled with a colour key,
// and copies it into a texture in which the key colour is transparent.
class IMEController {
public:
  static constexpr int kWidth = 256;
  static constexpr int kHeight = 64;
  // COLORREF values, 0x00BBGGRR.
  static constexpr std::uint32_t kColorKey = 0xFFBB00;        // red 0, green 187, blue 255
  static constexpr std::uint32_t kUnderlineColor = 0x0000FF;  // red 255

  // The outline colour when the font draws an outline, else its fore colour, given to the
  // device context as it is.
  static std::uint32_t TextColor(const Setting::SettingFont& font);

  IMEController();
  ~IMEController();
  IMEController(const IMEController&) = delete;
  IMEController& operator=(const IMEController&) = delete;

  void Open();
  void Close();
  void Draw();
  // Draws `text` at (x, y) and underlines its bytes from `start` to `end`.
  void DrawComposition(const std::string& text, int start, int end, int x, int y);
  void UpdateTexture(Platform::ILockableTexture& texture);

  // The main window while open.
  const Platform::Window* inputContext = nullptr;
  // The bitmap with its device context; exists exactly while open.
  std::unique_ptr<Platform::MemoryDC> memoryDC;
  std::unique_ptr<std::uint8_t[]> pixels;
  int pixelsSize = 0;
  // The composition string of the last Draw that had one.
  std::string compositionText;

private:
  void DrawText(const std::string& text, int x, int y);
};

}  // namespace Utility
