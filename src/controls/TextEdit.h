#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "controls/Control.h"
#include "controls/IMEController.h"
#include "objects/Text.h"
#include "platform/window/MainWindow.h"
#include "platform/window/Messages.h"

namespace Platform {
class DeviceTexture;
}

namespace Controls {

// The one-line name field: its background image, the typed text, a blinking caret and
// the input method's composition drawn in place. Characters and compositions come as
// window messages from the main frame, while the field is focused. However a text arrives
// (typed, composed or handed over whole), the same rule takes it: the space and control
// characters are left out, "＠", "/", "<" and ">" become "・", and at most five characters
// are kept. The owner updates, draws and releases the field, passes it presses and decides
// which of its fields is focused.
class TextEdit : public Control, public Platform::IMainWindow::IMessageListener {
public:
  static constexpr int kMaxCharacters = 5;
  static constexpr std::uint32_t kBlinkMilliseconds = 500;
  static constexpr const char* kReplacement = "・";

  TextEdit();
  ~TextEdit() override;

  // Without its background image the field stays inert.
  void Initialize() override;
  void Release() override;
  void Update() override;
  void Draw(const Platform::Matrix*) override {}
  void Draw() override;

  // A press on the field fires `Click` and focuses it.
  void OnLButtonDown(const Input::Point& position) override;
  void OnMessage(Platform::IMainWindow* frame, std::uint32_t message, std::uintptr_t wParam,
                 std::intptr_t lParam) override;

  // The refused strings replaced, in cp932.
  static std::string ReplaceRefused(const std::string& text);
  // The text cut after its fifth character.
  static std::string Limit(const std::string& text);

  int focused = 1;
  Objects::Text content;
  std::uint32_t lastBlinkTime = 0;
  Drawing::TextureBoard* backgroundBoard = nullptr;
  Drawing::TextureBoard* compositionBoard = nullptr;
  std::shared_ptr<Platform::DeviceTexture> compositionTexture;
  Drawing::TextureBoard* caretBoard = nullptr;
  Utility::IMEController ime;
  int composing = 0;

private:
  // Messages registered by Initialize, in that order.
  static constexpr std::uint32_t kMessages[] = {Platform::kWmChar, Platform::kWmImeComposition,
                                                Platform::kWmImeEndComposition};

  void Append(const std::string& addition);
  // The main window the field registered with; null while it is not registered.
  Platform::IMainWindow* frame = nullptr;
};

}  // namespace Controls
