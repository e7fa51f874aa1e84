/*
 * Drives a 2D camera over the game screen. Reset sets an orthographic projection of the game size
 * and puts the view at the origin. MoveTo and ZoomTo arm eased counters. UpdateMove and
 * UpdateZoom, called once a frame, each apply one step until their frame count drops below 0. Pans
 * move the view's eye, and zooms narrow or widen the projection about the screen centre.
 */
#include "graphics/MovableCamera.h"

#include <cmath>
#include <cstdio>

#include "debug/DebugManager.h"
#include "graphics/DirectXGraphics.h"

namespace Drawing {
namespace {

constexpr float kNear = 0.0f;
constexpr float kFar = 1000.0f;

// With no graphics object the size is 0 by 0, which gives an empty viewport and projection.
void GameSize(float& width, float& height) {
  auto* graphics = DirectXGraphics::GetInstance();
  width = graphics ? static_cast<float>(graphics->gameWidth) : 0.0f;
  height = graphics ? static_cast<float>(graphics->gameHeight) : 0.0f;
}

}  // namespace

void MovableCamera::LookAt(float x, float y) {
  // The eye stands one unit in front of the plane z = 0 and looks straight at it, so a pan only
  // shifts what is drawn.
  const float eye[3] = {x, y, -1.0f};
  const float at[3] = {x, y, 0.0f};
  const float up[3] = {0.0f, 1.0f, 0.0f};
  view = Platform::Matrix::LookAtLH(eye, at, up);
}

void MovableCamera::Reset() {
  float width, height;
  GameSize(width, height);
  viewport = Platform::Viewport{0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0.0f, 1.0f};
  // Top is the height and bottom is 0 in the call's order, matching the projection that UpdateZoom
  // rebuilds.
  projection = Platform::Matrix::OrthoOffCenterLH(0.0f, width, height, 0.0f, kNear, kFar);
  moveTargetX = moveTargetY = 0.0f;
  // -1 marks that no move is in progress, and UpdateMove then returns at once.
  moveFramesLeft = -1;
  zoomTarget = zoom = 1.0f;
  zoomFramesLeft = -1;
  positionX = positionY = 0.0f;
  LookAt(0.0f, 0.0f);
}

void MovableCamera::MoveTo(Point point, std::int32_t frames) {
  moveFramesLeft = frames;
  moveTargetX = static_cast<float>(point.x);
  moveTargetY = static_cast<float>(point.y);
  // A count below 1 leaves the pan calculators as they were.
  if (frames >= 1) {
    panX.Set(Utility::IncrementCalculator::EaseIn, moveTargetX - positionX, frames);
    panY.Set(Utility::IncrementCalculator::EaseIn, moveTargetY - positionY, frames);
  }
}

void MovableCamera::UpdateMove() {
  const std::int32_t n = moveFramesLeft;
  if (n < 0) return;
  // Position is the target less the calculator's value for the frames left. n counts down by one
  // each call, and the last step is taken at n = 0.
  positionX = static_cast<float>(static_cast<double>(moveTargetX) - static_cast<double>(panX.Value(n)));
  positionY = static_cast<float>(static_cast<double>(moveTargetY) - static_cast<double>(panY.Value(n)));
  LookAt(positionX, positionY);
  moveFramesLeft = n - 1;
}

// A zoom of 0 divides the projection by zero and a negative one mirrors the picture.
void MovableCamera::ZoomTo(float scale, std::int32_t frames) {
  if (!(scale > 0.0f) || !std::isfinite(scale)) {
    char line[96];
    std::snprintf(line, sizeof line, "Camera: zoom %g refused; it must be a number above 0.\n", scale);
    Debug::DebugManager::Log(line);
    return;
  }
  zoomTarget = scale;
  zoomFramesLeft = frames;
  if (frames >= 1) zoomCalculator.Set(Utility::IncrementCalculator::EaseIn, scale - zoom, frames);
}

void MovableCamera::ResetView(std::int32_t frames) {
  zoomTarget = 1.0f;
  zoomFramesLeft = frames;
  if (frames >= 1) zoomCalculator.Set(Utility::IncrementCalculator::EaseIn, 1.0f - zoom, frames);
  MoveTo(Point{0, 0}, frames);
}

void MovableCamera::UpdateZoom() {
  const std::int32_t n = zoomFramesLeft;
  if (n < 0) return;
  zoom = static_cast<float>(static_cast<double>(zoomTarget) - static_cast<double>(zoomCalculator.Value(n)));
  float width, height;
  GameSize(width, height);
  // Example: zoom 2 on a 640-wide screen gives a half width of 160, so the projection spans 160 to
  // 480 around centre 320 and everything shows twice as large.
  const float halfWidth = (width / zoom) * 0.5f;
  const float halfHeight = (height / zoom) * 0.5f;
  const float centreX = width * 0.5f;
  const float centreY = height * 0.5f;
  projection = Platform::Matrix::OrthoOffCenterLH(centreX - halfWidth, centreX + halfWidth, centreY + halfHeight,
                                                  centreY - halfHeight, kNear, kFar);
  zoomFramesLeft = n - 1;
}

}  // namespace Drawing
