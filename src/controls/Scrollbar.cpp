/*
 * Runs a draggable thumb over a track. Both boards come from one sheet, and Draw places the thumb
 * at (thumbX, thumbY) within the track. A press on the thumb starts a drag that moves one
 * coordinate between `minimum` and `maximum` and fires Changed on each change. A release ends the
 * drag.
 */
#include "controls/Scrollbar.h"

#include <algorithm>

#include "graphics/TextureBoardManager.h"
#include "input/CursorState.h"
#include "io/ContentPath.h"

namespace Controls {

Scrollbar::~Scrollbar() { Release(); }

void Scrollbar::Initialize() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const std::string path = IO::ContentPath(IO::Texture, "UI\\" + imageFile);
  if (boards && !path.empty()) {
    // A second call keeps the boards it has; only missing ones are created.
    if (!trackBoard) trackBoard = boards->CreateBoard(trackRect.width, trackRect.height, path);
    if (!thumbBoard) thumbBoard = boards->CreateBoard(thumbRect.width, thumbRect.height, path);
  }
  if (trackBoard) trackBoard->SetSourceRect(trackRect.x, trackRect.y);
  // Every initialisation drops a drag in progress.
  dragging = 0;
}

void Scrollbar::Release() {
  ReleaseBoard(trackBoard);
  ReleaseBoard(thumbBoard);
}

void Scrollbar::Update() {
  if (dragging == 1) RequestCursor(Input::Hand);
}

void Scrollbar::Draw(const Platform::Matrix* parent) {
  if (visible == 0 || !trackBoard) return;
  const Platform::Matrix matrix = DrawMatrix(parent);
  trackBoard->Draw(&matrix);
  if (thumbVisible == 0 || !thumbBoard) return;
  const Objects::Board& source = dragging == 1 ? thumbPressedRect : thumbRect;
  thumbBoard->SetSourceRect(source.x, source.y);
  const Platform::Matrix thumb =
      Platform::Matrix::Translation(static_cast<float>(thumbX), static_cast<float>(thumbY), 0.0f) * matrix;
  thumbBoard->Draw(&thumb);
}

bool Scrollbar::OnThumb(const Input::Point& position) const {
  // Uses the position without the offset, and the normal thumb size.
  const int left = static_cast<int>(x) + thumbX;
  const int top = static_cast<int>(y) + thumbY;
  return position.x >= left && position.x < left + thumbRect.width && position.y >= top &&
         position.y < top + thumbRect.height;
}

void Scrollbar::OnLButtonDown(const Input::Point& position) {
  if (dragging == 1 || !OnThumb(position)) return;
  dragging = 1;
  // Keeps where on the thumb it was grabbed: y 50, thumbY 20 and a press at 80 give 10, so a later
  // move to 120 asks for 60.
  grabOffset = vertical == 1 ? position.y - (static_cast<int>(y) + thumbY) : position.x - (static_cast<int>(x) + thumbX);
}

void Scrollbar::OnLButtonUp(const Input::Point&) { dragging = 0; }

void Scrollbar::OnMouseMove(const Input::Point& position) {
  if (!thumbBoard) return;
  if (dragging == 1) {
    int& moving = vertical == 1 ? thumbY : thumbX;
    const int wanted = vertical == 1 ? position.y - static_cast<int>(y) - grabOffset
                                     : position.x - static_cast<int>(x) - grabOffset;
    const int clamped = std::min(std::max(wanted, minimum), maximum);
    // Changed fires only when the clamped position actually moves.
    if (clamped != moving) {
      moving = clamped;
      FireEvent(Controls::Changed);
    }
  }
  // The hand shows over the thumb whether or not a drag is running.
  if (OnThumb(position)) RequestCursor(Input::Hand);
}

}  // namespace Controls
