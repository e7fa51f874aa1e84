#pragma once
#include <string>

#include "controls/Control.h"
#include "objects/LayoutObject.h"
#include "objects/Text.h"

namespace Controls {
class Button;
}

namespace Scenes {

// One line of the backlog screen: the speaker's name and icon and the page's text, or the
// mark of a return, or a monologue page with the button that opens it whole; the buttons
// replay the page's voice and return to the page.
class HistoryDataParts : public Controls::Control {
public:
  static constexpr const char* kLayoutName = "History_Box";
  static constexpr const char* kMonologue = "__monologue__";
  static constexpr const char* kSceneBack = "__sceneback__";
  static constexpr const char* kHeroine = "__heroine__";
  static constexpr const char* kVoiceButton = "history_voice";
  static constexpr const char* kReturnButton = "history_return";
  static constexpr const char* kMonologueButton = "history_monologue";

  // Loads the box, places the two texts on their boards and shows the fields.
  void Initialize() override;
  void Release() override;
  void Update() override;
  void Draw(const Platform::Matrix*) override {}
  void Draw() override;

  void OnLButtonDown(const Input::Point& position) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;

  // Shows one of the three forms the speaker asks for.
  void Refresh();
  // Moves the box's children and both texts.
  void MoveBy(int dx, int dy);
  // The speaker up to a "%" that is not its first character.
  static std::string TrimSpeakerName(const std::string& name);

  Controls::Button* VoiceButton() const;
  Controls::Button* ReturnButton() const;
  Controls::Button* MonologueButton() const;

  std::string voiceName;
  Objects::LayoutObject layout;
  int backlogIndex = 0;
  std::string speaker;
  std::string text;
  Objects::Text nameText;
  Objects::Text messageText;
  int iconU = 0;
  int iconV = 0;
  int defaultIconU = 0;
  int defaultIconV = 0;

private:
  // A spoken line: icon, name and text.
  void SetEntry();
  void ShowIcon();
  Controls::Button* ButtonContaining(const char* part) const;
};

}  // namespace Scenes
