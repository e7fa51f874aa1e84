#pragma once
#include <string>

#include "input/IMouseListener.h"
#include "objects/LayoutObject.h"
#include "objects/Object.h"
#include "objects/Text.h"

namespace Controls {
class Control;
}

namespace Objects {

// The yes/no question of every screen: a half-transparent black veil over the game, the
// dialog layout with its buttons "adv_yes" and "adv_no", and the message. It records
// which button was clicked in `result`; its owner passes it the mouse, updates and draws
// it, and reads the result with the dialog's `name`.
class Dialog : public Object, public Input::IMouseListener {
public:
  enum Result : int { kDialogNone = 0, kDialogNo = 1, kDialogYes = 2 };
  static constexpr const char* kYesButton = "adv_yes";
  static constexpr const char* kNoButton = "adv_no";

  Dialog() = default;
  ~Dialog() override;

  void Release() override;
  void Update() override;
  // Drawn only without a parent.
  void Draw(const Platform::Matrix*) override {}
  void Draw() override;

  // Builds the veil, the layout and the message; the message breaks lines at "<br>".
  virtual void Show(const std::string& dialogName, const std::string& text);
  void OnButtonClick(Controls::Control* sender);

  void OnLButtonDown(const Input::Point& position) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;

  int result = kDialogNone;
  Drawing::TextureBoard* overlayBoard = nullptr;
  LayoutObject layout;
  Text message;
  std::string name;

private:
  // Gives the button the zoom click and binds its click to the dialog; null when the
  // layout has no such button.
  Controls::Control* HookButton(const char* buttonName);
};

}  // namespace Objects
