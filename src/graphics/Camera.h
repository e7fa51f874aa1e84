#pragma once
#include "platform/gl/GraphicsTypes.h"
#include "platform/gl/Matrix.h"

namespace Drawing {

// The viewport, projection and view a picture is drawn under.
class Camera {
public:
  Camera();
  virtual ~Camera() = default;

  Platform::Viewport viewport;
  Platform::Matrix projection;
  Platform::Matrix view;
};

}  // namespace Drawing
