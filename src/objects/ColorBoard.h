#pragma once
#include "objects/Object.h"

namespace Objects {

// A plain coloured rectangle that fades in and out by 32 a frame; its board's own corner
// colours and alpha give its colour. The play screen covers the stage with one while it
// jumps to the next choice.
class ColorBoard : public Object {
public:
  enum FadeState : int { Steady = 0, FadingIn = 1, FadingOut = 2 };
  static constexpr int kFadeStep = 32;

  ColorBoard() = default;
  ~ColorBoard() override;

  void Release() override;
  // A board faded out leaves its stage.
  void Update() override;
  using Object::Draw;
  void Draw(const Platform::Matrix* parent) override;

  int fadeState = Steady;
  // Made by the creator, typically blank; the colour board releases it.
  Drawing::TextureBoard* board = nullptr;
};

}  // namespace Objects
