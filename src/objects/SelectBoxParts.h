#pragma once
#include <string>

#include "controls/Button.h"
#include "controls/Control.h"
#include "objects/LayoutObject.h"
#include "objects/Text.h"

namespace Objects {

// One choice of a choice list: the box layout "ADV_select_Box" with its button, and the
// choice's text where the layout's "adv_select_textbox" marks it. The box is never hit
// itself (no size); its button is. `MoveBy` places the parts; the box's own position
// plays no part.
class SelectBoxParts : public Controls::Control {
public:
  static constexpr const char* kLayoutName = "ADV_select_Box";
  static constexpr const char* kButtonName = "adv_select";
  static constexpr const char* kTextMarkName = "adv_select_textbox";

  SelectBoxParts() = default;
  ~SelectBoxParts() override;

  // Loads the box layout and sets `choiceText`, without its surrounding blanks, in the
  // choice font, every letter transparent.
  void Initialize() override;
  void Release() override;
  void Update() override;
  void Draw(const Platform::Matrix*) override {}
  // The layout and the text at the box's offsets and alpha.
  void Draw() override;

  void OnLButtonDown(const Input::Point& position) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;

  // The layout's child "adv_select" when it was a button at `Initialize`, whatever the
  // list has renamed it to since.
  Controls::Button* GetButton() const { return button; }
  void MoveBy(int dx, int dy);

  LayoutObject layout;
  std::string choiceText;
  Text text;

private:
  Controls::Button* button = nullptr;
};

}  // namespace Objects
