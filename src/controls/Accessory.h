#pragma once
#include <memory>
#include <string>
#include <vector>

#include "controls/Control.h"
#include "objects/Animation.h"
#include "objects/Board.h"

namespace Controls {

// A decorative picture the script places on a layer: one picture of a sheet from the
// texture folder's "Accessory" folder with animations drawn over it. It fades in and
// out, can fly in a straight line across the screen, leaving at one edge and coming
// back in at the other, and with a jump target shows the hand and fires `Click` when
// pressed.
class Accessory : public Control {
public:
  enum FadeState : int { Steady = 0, FadingIn = 1, FadingOut = 2 };
  using AnimationList = std::vector<std::unique_ptr<Objects::Animation>>;

  Accessory() = default;
  ~Accessory() override;

  int GetWidth() const override { return sourceRect.width; }
  int GetHeight() const override { return sourceRect.height; }
  // The board of the picture, the animations over the same sheet (hidden), no fade, and
  // the origin of the flight at the position.
  void Initialize() override;
  void Release() override;
  // The visible animations, the fade, then one step of the flight.
  void Update() override;
  using Object::Draw;
  // Nothing at alpha 0; the picture, then the visible animations in its colours and alpha.
  void Draw(const Platform::Matrix* parent) override;

  void OnLButtonDown(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;

  // Null for an index outside the animations.
  Objects::Animation* GetChild(int index) const;
  Objects::Animation* FindChild(const std::string& childName) const;
  // Where the flight from the origin along the velocity enters and leaves the screen,
  // widened by the accessory's size to the left and top and by an origin outside it.
  // A line through a corner keeps the points it had.
  void ComputeFlightPath();
  // 1 on the picture at the position (the offset not applied), only with a jump target.
  int HitTestJump(const Input::Point& position) const;

  int fadeState = Steady;
  // Alpha change per update; 0 stands for 255.
  int fadeStep = 0;
  std::string imageFile;
  Objects::Board sourceRect;
  AnimationList children;
  Drawing::TextureBoard* board = nullptr;
  float originX = 0.0f;
  float originY = 0.0f;
  // The object file the script placed it from (no folder, no extension), which a save
  // keeps: the name inside the file may differ. Empty for one a layout placed.
  std::string objectFile;
  std::string jumpFile;
  std::string jumpBlock;
  float flightStartX = 0.0f;
  float flightStartY = 0.0f;
  float flightEndX = 0.0f;
  float flightEndY = 0.0f;

private:
  void StepFade();
  void StepFlight();
};

}  // namespace Controls
