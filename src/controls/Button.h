#pragma once
#include <memory>
#include <string>

#include "controls/ButtonState.h"
#include "controls/Control.h"
#include "controls/PolygonRegion.h"
#include "objects/Board.h"

namespace Controls {

// The image button of every screen: one sheet holds its normal, hover, pressed and
// disabled images. A press and a release on it while it hovers make a click, which fires
// `Click` at once, or after the zoom animation of the click effect "拡大".
class Button : public Control {
public:
  struct SourcePoint {
    int x = -1;
    int y = -1;
  };
  static constexpr int kZoomFrames = 15;
  // The click effect that zooms the button out before `Click`.
  static constexpr const char* kZoomEffect = "拡大";

  Button() = default;
  ~Button() override;

  int GetWidth() const override { return normalRect.width; }
  int GetHeight() const override { return normalRect.height; }
  // A board of the normal image's size over "UI\" + `imageFile` of the texture folder;
  // a second call keeps the board it has.
  void Initialize() override;
  void Release() override;
  // Runs the zoom animation, keeps a selected button hovering and passes `alpha` on.
  void Update() override;
  using Object::Draw;
  void Draw(const Platform::Matrix* parent) override;

  // Never hit unless fully opaque; a region, when there is one, replaces the rectangle.
  int HitTest(const Input::Point& position) override;
  void OnLButtonDown(const Input::Point& position) override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;

  // Every owner that highlights a button goes through here: a selected button first
  // returns to `Normal`.
  void SetSelected(int value);

  // In game coordinates, without the offset.
  std::unique_ptr<PolygonRegion> region;
  int enabled = 1;
  std::string imageFile;
  std::string clickSound;
  // Only x and y of the last three count: every image has the normal one's size.
  Objects::Board normalRect;
  Objects::Board hoverRect;
  Objects::Board pressedRect;
  Objects::Board disabledRect;
  int state = Normal;
  Drawing::TextureBoard* board = nullptr;
  // The enlarging copy of the click animation.
  Drawing::TextureBoard* zoomBoard = nullptr;
  // Shown with the hover image.
  int selected = 0;
  // Hovers and reports `Enter` and `Leave`, but takes no click and shows no hand.
  int displayOnly = 0;
  std::string clickEffect;
  // When x is not -1, the sheet area shown in every state.
  SourcePoint fixedSourceRect;

private:
  // Presses and releases do nothing in these conditions.
  bool IgnoresButtons() const;
  bool IgnoresMoves() const;
  void CompleteClick();
  void StartZoom();
  void PlayClickSound();
  bool Zooms() const;
};

}  // namespace Controls
