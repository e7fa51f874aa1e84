#include "controls/IMEController.h"

#include <algorithm>

#include "platform/window/EventPump.h"
#include "platform/window/MainWindow.h"
#include "settings/SettingManager.h"

namespace Utility {
namespace {

// The text entry's font of the settings; the defaults before the settings exist.
Setting::SettingFont TextFont() {
  const auto* settings = Setting::SettingManager::GetInstance();
  return settings ? settings->textEdit.font : Setting::SettingFont{};
}

}  // namespace

std::uint32_t IMEController::TextColor(const Setting::SettingFont& font) {
  return (font.withLine != 0 ? font.lineColor : font.foreColor) & 0xFFFFFF;
}

IMEController::IMEController() = default;
IMEController::~IMEController() { Close(); }

void IMEController::Open() {
  Platform::IMainWindow* frame = Platform::MainWindow();
  inputContext = frame ? &frame->GetWindow() : nullptr;
  Platform::EventPump::OpenInputMethod();
  memoryDC = std::make_unique<Platform::MemoryDC>(kWidth, kHeight);
  memoryDC->FillRect(0, 0, kWidth, kHeight, kColorKey);
  pixelsSize = memoryDC->BitsPerPixel() / 8 * kWidth * kHeight;
  pixels = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(pixelsSize));
}

// The input method stays open.
void IMEController::Close() {
  memoryDC.reset();
  inputContext = nullptr;
  pixels.reset();
  pixelsSize = 0;
}

// The composition comes whole with its length, however long; what does not fit the
// bitmap is cut off at its edge.
void IMEController::Draw() {
  if (!memoryDC) return;
  memoryDC->FillRect(0, 0, kWidth, kHeight, kColorKey);
  const Platform::CompositionState& composition = Platform::Composition();
  const std::string& text = composition.text;
  if (text.empty()) {
    DrawText(composition.result, 0, 0);
    return;
  }
  int size = static_cast<int>(text.size());
  int start = std::clamp(composition.selectionStart, 0, size);
  int end = std::clamp(composition.selectionStart + composition.selectionLength, start, size);
  if (end > start)
    DrawComposition(text, start, end, 0, 0);
  else
    DrawText(text, 0, 0);
  compositionText = text;
}

// In the text colour on the key colour; the context's own colours are restored.
void IMEController::DrawText(const std::string& text, int x, int y) {
  std::uint32_t previousText = memoryDC->SetTextColor(TextColor(TextFont()));
  std::uint32_t previousBk = memoryDC->SetBkColor(kColorKey);
  memoryDC->TextOut(x, y, text);
  memoryDC->SetTextColor(previousText);
  memoryDC->SetBkColor(previousBk);
}

void IMEController::DrawComposition(const std::string& text, int start, int end, int x, int y) {
  if (!memoryDC) return;
  int w1 = 0, w2 = 0, h = 0, unused = 0;
  memoryDC->GetTextExtent(text, unused, h);
  memoryDC->GetTextExtent(text.substr(0, static_cast<std::size_t>(start)), w1, unused);
  memoryDC->GetTextExtent(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)), w2,
                          unused);
  DrawText(text, x, y);
  memoryDC->HorizontalLine(x + w1, x + w1 + w2, y + h, kUnderlineColor);
}

// Rows are read and written at the real pitches of the bitmap and of the texture.
void IMEController::UpdateTexture(Platform::ILockableTexture& texture) {
  if (!memoryDC) return;
  Platform::LockedRect locked;
  if (!texture.LockRect(0, 0, kWidth, kHeight, locked)) return;
  std::copy_n(memoryDC->Bits(), pixelsSize, pixels.get());
  const int bytesPerPixel = memoryDC->BitsPerPixel() / 8;
  const int sourcePitch = memoryDC->Pitch();
  for (int row = 0; row < kHeight; ++row) {
    for (int column = 0; column < kWidth; ++column) {
      const std::uint8_t* source = &pixels[static_cast<std::size_t>(row * sourcePitch + column * bytesPerPixel)];
      std::uint8_t* target = locked.pBits + static_cast<std::ptrdiff_t>(row) * locked.Pitch + column * 4;
      bool key = source[2] == 0 && source[1] == 187 && source[0] == 255;
      target[0] = source[0];
      target[1] = source[1];
      target[2] = source[2];
      target[3] = key ? 0 : 255;
    }
  }
  texture.UnlockRect();
}

}  // namespace Utility
