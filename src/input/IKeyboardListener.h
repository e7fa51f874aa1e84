#pragma once
#include <cstdint>

namespace Input {

// Receives key edges from the input manager; the key is the DirectInput key code (0-255).
// Listeners are never deleted through this interface.
class IKeyboardListener {
public:
  virtual void OnKeyDown(std::int32_t) {}
  virtual void OnKeyUp(std::int32_t) {}

protected:
  ~IKeyboardListener() = default;
};

}  // namespace Input
