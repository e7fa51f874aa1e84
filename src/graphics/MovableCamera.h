#pragma once
#include <cstdint>

#include "graphics/Camera.h"
#include "util/IncrementCalculator.h"

namespace Drawing {

// The play screen's camera: eased pans of the view and zooms of the projection about the
// centre of the game screen, one step a frame.
class MovableCamera : public Camera {
public:
  struct Point {
    int x = 0;
    int y = 0;
  };

  // Back to the plain game-size camera, no pan, zoom 1.
  void Reset();
  void MoveTo(Point point, std::int32_t frames);
  // A zoom of 0 or less, or one that is not a number, is refused.
  void ZoomTo(float scale, std::int32_t frames);
  void ResetView(std::int32_t frames);
  void UpdateMove();
  void UpdateZoom();

  Utility::IncrementCalculator panX;
  Utility::IncrementCalculator panY;
  std::int32_t moveFramesLeft = -1;
  float moveTargetX = 0.0f;
  float moveTargetY = 0.0f;
  float positionX = 0.0f;
  float positionY = 0.0f;
  Utility::IncrementCalculator zoomCalculator;
  std::int32_t zoomFramesLeft = -1;
  float zoomTarget = 1.0f;
  float zoom = 1.0f;

private:
  void LookAt(float x, float y);
};

}  // namespace Drawing
