#pragma once
#include <cstdint>

#include "input/Point.h"

namespace Input {

// Receives mouse edges from the input manager; positions in game coordinates. Listeners
// are never deleted through this interface.
class IMouseListener {
public:
  virtual void OnLButtonDown(const Point&) {}
  virtual void OnLButtonUp(const Point&) {}
  virtual void OnRButtonDown(const Point&) {}
  virtual void OnRButtonUp(const Point&) {}
  virtual void OnWheel(std::int32_t) {}
  virtual void OnMouseMove(const Point&) {}

protected:
  ~IMouseListener() = default;
};

}  // namespace Input
