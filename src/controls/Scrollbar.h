#pragma once
#include <string>

#include "controls/Control.h"
#include "objects/Board.h"

namespace Controls {

// A track with a thumb the player drags, vertically or horizontally, between a minimum
// and a maximum; `Changed` fires whenever the thumb moves. The owner shows, hides and
// places the thumb and reads its position.
class Scrollbar : public Control {
public:
  Scrollbar() = default;
  ~Scrollbar() override;

  int GetWidth() const override { return trackRect.width; }
  int GetHeight() const override { return trackRect.height; }
  // Track and thumb boards over "UI\" + `imageFile` of the texture folder.
  void Initialize() override;
  void Release() override;
  // The hand while dragging.
  void Update() override;
  using Object::Draw;
  // The track, then the thumb at (thumbX, thumbY) from the position.
  void Draw(const Platform::Matrix* parent) override;

  // A press on the thumb starts a drag.
  void OnLButtonDown(const Input::Point& position) override;
  // Any release ends it.
  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;

  std::string imageFile;
  // 1: the thumb moves along y; anything else: along x.
  int vertical = 0;
  // Thumb positions in pixels from the control's position.
  int minimum = 0;
  int maximum = 0;
  // From the thumb's leading edge to where the drag took it.
  int grabOffset = 0;
  // Its size is the control's.
  Objects::Board trackRect;
  Objects::Board thumbRect;
  // Only x and y count: the thumb has the size of `thumbRect`.
  Objects::Board thumbPressedRect;
  int thumbX = 0;
  int thumbY = 0;
  int dragging = 0;
  Drawing::TextureBoard* trackBoard = nullptr;
  Drawing::TextureBoard* thumbBoard = nullptr;
  int thumbVisible = 1;

private:
  bool OnThumb(const Input::Point& position) const;
};

}  // namespace Controls
