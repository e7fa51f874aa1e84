/*
 * Starts a camera with identity projection and view; the viewport is default-constructed.
 */
#include "graphics/Camera.h"

namespace Drawing {

Camera::Camera() : projection(Platform::Matrix::Identity()), view(Platform::Matrix::Identity()) {}

}  // namespace Drawing
