/*
 * Implements the name field. Initialize builds the background, composition and caret boards from
 * the text-edit settings, opens the input method and registers the field with the main window for
 * three messages; Release undoes each of these. OnMessage sends typed characters and finished
 * compositions through Append, which filters, replaces and trims the text before it rebuilds
 * `content`. Update moves the text with the field, picks the mouse cursor and flips the caret once
 * per blink period. Draw shows the background, caret and composition only while focused, and the
 * text always; without a background board Update, Draw and Release do nothing.
 */
#include "controls/TextEdit.h"

#include <string_view>

#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "input/CursorState.h"
#include "input/InputManager.h"
#include "io/ContentPath.h"
#include "platform/system/Clock.h"
#include "platform/gl/DeviceTexture.h"
#include "settings/SettingManager.h"
#include "util/TextUtility.h"

namespace Controls {
namespace {

// ReplaceRefused takes these in this order, and every match of any entry becomes kReplacement.
constexpr const char* kRefused[] = {"＠", "/", "<", ">"};
constexpr std::uint32_t kCaretColour = 0xFFFF0000u;
constexpr int kCaretWidth = 2;
// A character byte of 8 deletes the last character instead of being appended.
constexpr std::uint8_t kBackspace = 8;

// The letters of the cp932 `text` a name may hold: printable ASCII but the space, half-width
// katakana and every double-byte letter; no control character.
std::string NameLetters(std::string_view text) {
  std::string letters;
  // Steps by whole characters, so the trail byte of a double-byte letter is never tested as a
  // letter of its own.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utility::CharLength(text, at);
    const auto byte = static_cast<unsigned char>(text[at]);
    // Example: " a\t" keeps only "a", because the space (0x20) and the tab fall outside every
    // accepted range.
    if (length == 2 || (byte >= 0x21 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xDF))
      letters.append(text.substr(at, length));
    at += length;
  }
  return letters;
}

// Every board the field draws is placed by a translation alone.
void DrawAt(Drawing::TextureBoard* board, float x, float y) {
  // A board that failed to be created is simply not drawn.
  if (!board) return;
  const Platform::Matrix at = Platform::Matrix::Translation(x, y, 0.0f);
  board->Draw(&at);
}

// Null while the setting manager does not exist; every caller checks it.
const Setting::TextEditSetting* Settings() {
  const auto* settings = Setting::SettingManager::GetInstance();
  return settings ? &settings->textEdit : nullptr;
}

}  // namespace

TextEdit::TextEdit() { alpha = 255; }

// A qualified call, since during destruction only this class's Release can run.
TextEdit::~TextEdit() { TextEdit::Release(); }

std::string TextEdit::ReplaceRefused(const std::string& text) {
  // Each refused string in turn: the text is rebuilt from the pieces between its matches with
  // kReplacement between them, and that result is searched for the next string. Example: "a/b<"
  // becomes "a・b<", then "a・b・".
  std::string result = text;
  for (const char* refused : kRefused) {
    const std::string from = refused;
    std::string replaced;
    std::string_view rest = result;
    for (std::size_t at = Utility::FindMultiByte(rest, from); at != std::string::npos;
         at = Utility::FindMultiByte(rest, from)) {
      replaced.append(rest.substr(0, at)).append(kReplacement);
      // Moves past the match so the search resumes after it.
      rest.remove_prefix(at + from.size());
    }
    replaced.append(rest);
    result = std::move(replaced);
  }
  return result;
}

std::string TextEdit::Limit(const std::string& text) {
  // A text of at most five bytes holds at most five characters, so it comes back unchanged.
  if (text.size() <= static_cast<std::size_t>(kMaxCharacters)) return text;
  std::size_t end = 0;
  // The end advances one character at a time; the size check stops it at the end of a shorter
  // text. Example: five double-byte letters then "a" (11 bytes) stops at 10 and drops "a".
  for (int i = 0; i < kMaxCharacters && end < text.size(); ++i)
    end += Utility::CharLength(text, end);
  return text.substr(0, end);
}

void TextEdit::Initialize() {
  const Setting::TextEditSetting* setting = Settings();
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  // Without settings or a board manager nothing is created and the field stays inert.
  if (!setting || !boards) return;
  const std::string path = IO::ContentPath(IO::Texture, setting->textureFile);
  if (!path.empty()) backgroundBoard = boards->CreateBoard(setting->baseSize.width, setting->baseSize.height, path);
  // Stopping here also skips the input method and the message registration, which matches
  // Release's own early return.
  if (!backgroundBoard) return;
  backgroundBoard->SetSourceRect(setting->baseUV.x, setting->baseUV.y);
  backgroundBoard->vertex->alpha = 255;
  // The field's size is the background board's.
  width = backgroundBoard->vertex->width;
  height = backgroundBoard->vertex->height;

  // The composition board and texture take the input method controller's fixed size, because
  // ime.UpdateTexture draws the composition into that texture.
  constexpr int kSide = Utility::IMEController::kWidth;
  constexpr int kTall = Utility::IMEController::kHeight;
  if (graphics && graphics->device) {
    Platform::DeviceResult created{};
    compositionTexture = graphics->device->CreateTexture(kSide, kTall, Platform::PixelFormat::A8R8G8B8, false, created);
  }
  compositionBoard = boards->CreateBoardSharingTexture(kSide, kTall, kSide, kTall, compositionTexture);
  if (compositionBoard) compositionBoard->vertex->alpha = 255;

  // The caret is two pixels wide and as tall as the field's font size.
  caretBoard = boards->CreateBlankBoard(kCaretWidth, setting->font.size, 0);
  if (caretBoard) {
    Drawing::Vertex& caret = *caretBoard->vertex;
    caret.alpha = 255;
    caret.colorLeftTop = caret.colorLeftBottom = caret.colorRightTop = caret.colorRightBottom = kCaretColour;
  }
  // The first blink is counted from now.
  lastBlinkTime = Platform::TimeGetTime();
  ime.Open();
  // Kept so that Release removes the same messages from the same window.
  frame = Platform::MainWindow();
  if (frame)
    for (std::uint32_t message : kMessages) frame->AddMessageListener(message, this);
}

void TextEdit::Release() {
  // Keyed on the background board: without it Initialize opened no input method and registered no
  // listener, so there is nothing to undo.
  if (!backgroundBoard) return;
  ReleaseBoard(backgroundBoard);
  ReleaseBoard(compositionBoard);
  ReleaseBoard(caretBoard);
  // The composition board draws this texture, so the board is released before the texture is
  // dropped.
  compositionTexture.reset();
  if (frame)
    for (std::uint32_t message : kMessages) frame->RemoveMessageListener(message, this);
  frame = nullptr;
  ime.Close();
}

void TextEdit::OnLButtonDown(const Input::Point& position) {
  // Only a press that HitTest reports as 1 counts; Click handlers run before the field is marked
  // focused.
  if (HitTest(position) != 1) return;
  FireEvent(Click);
  focused = 1;
}

// Typed, composed or handed over whole, text goes in by one rule.
void TextEdit::Append(const std::string& addition) {
  // Filtering comes first, and the refused strings pass it: "/", "<" and ">" are printable ASCII
  // and "＠" is a double-byte letter.
  const std::string taken = ReplaceRefused(NameLetters(addition));
  if (taken.empty()) return;
  // The limit applies to the whole text, so once five characters are held further letters are
  // dropped. Example: "abcd" plus "ef" gives "abcde".
  const std::string next = Limit(content.text + taken);
  content.Clear();
  // The text is set again from scratch in the setting font; without settings it stays empty.
  if (const Setting::TextEditSetting* setting = Settings()) content.SetText(next, setting->font);
}

void TextEdit::OnMessage(Platform::IMainWindow*, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  // Messages keep arriving while unfocused and are ignored then.
  if (focused == 0) return;
  switch (message) {
    case Platform::kWmChar: {
      // Bits 16 to 23 of lParam hold the scan code; a character with scan code 0, or one arriving
      // during a composition, is ignored.
      const int scanCode = static_cast<int>((lParam >> 16) & 0xFF);
      if (composing == 1 || scanCode == 0) return;
      // Only the low byte is taken, one byte per message.
      const auto character = static_cast<std::uint8_t>(wParam & 0xFF);
      if (character == kBackspace)
        content.Backspace();
      else
        Append(std::string(1, static_cast<char>(character)));
      return;
    }
    case Platform::kWmImeComposition:
      ime.Draw();
      // While composing, Draw shows the composition board and character messages are dropped.
      composing = 1;
      if (compositionTexture) ime.UpdateTexture(*compositionTexture);
      return;
    case Platform::kWmImeEndComposition:
      composing = 0;
      // The finished composition goes in once, through the same rule as typed text, and is cleared
      // so the next one starts empty.
      Append(ime.compositionText);
      ime.compositionText.clear();
      return;
    default: return;
  }
}

void TextEdit::Update() {
  if (!backgroundBoard) return;
  // The text sits two pixels in from the field's left edge.
  content.x = x + 2;
  content.y = y;
  content.Update();
  if (auto* input = Input::InputManager::GetInstance())
    RequestCursor(focused != 0 && HitTest(input->GetCursorPosition()) == 1 ? Input::IBeam : Input::Arrow);
  const std::uint32_t now = Platform::TimeGetTime();
  // The unsigned difference stays correct when the millisecond clock wraps; past 500 ms the
  // caret's alpha flips between 255 and 0.
  if (now - lastBlinkTime > kBlinkMilliseconds) {
    if (caretBoard) caretBoard->vertex->alpha = caretBoard->vertex->alpha == 255 ? 0 : 255;
    lastBlinkTime = now;
  }
}

void TextEdit::Draw() {
  if (!backgroundBoard) return;
  // The background, caret and composition are hidden while unfocused; the text is drawn either
  // way.
  if (focused != 0) {
    DrawAt(backgroundBoard, x, y);
    DrawAt(caretBoard, x + static_cast<float>(content.cursorX + 6), y + 2);
    if (composing == 1)
      DrawAt(compositionBoard, x + static_cast<float>(content.cursorX + 4), y + static_cast<float>(content.cursorY));
  }
  content.Draw();
}

}  // namespace Controls
