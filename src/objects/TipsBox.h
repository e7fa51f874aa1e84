#pragma once
#include <string>

#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/LayoutObject.h"
#include "objects/Object.h"
#include "objects/Text.h"

namespace Objects {

// The glossary popup of the play screen: a frame layout with a glossary word's heading
// and explanation, opened and closed from one frame to the next with a sound each. The
// play screen decides about input while it is open, so its listener operations are empty.
class TipsBox : public Object, public Input::IKeyboardListener, public Input::IMouseListener {
public:
  enum State : int { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

  ~TipsBox() override;

  // The frame of the glossary settings and the two texts at their places.
  void Initialize() override;
  void Release() override;
  void Update() override;
  // The popup draws only without a parent.
  void Draw(const Platform::Matrix*) override {}
  void Draw() override;

  // Opens on the glossary entry of that name and marks it as met; a name the glossary
  // lacks is logged and changes nothing.
  void Show(const std::string& tipName);
  // Closes, taking the input of the frame.
  void Close();

  int state = Closed;
  Text titleText;
  Text bodyText;
  LayoutObject layout;

private:
  static void PlaySound(const std::string& sound);
};

}  // namespace Objects
