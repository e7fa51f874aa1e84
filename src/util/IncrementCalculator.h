#pragma once
#include <cstdint>

namespace Utility {

// How much of a signed amount is covered after t frames of a movement over a fixed
// number of frames, along a line or a quadratic curve. The caller counts the frames.
class IncrementCalculator {
public:
  enum Type : std::int32_t { Linear = 0, EaseIn = 1, EaseOut = 2 };

  virtual ~IncrementCalculator() = default;

  // `frames` is at least 1.
  void Set(std::int32_t type, float amount, std::int32_t frames);
  float Value(std::int32_t t) const;

  std::int32_t type = 0;
  std::int32_t negative = 0;
  float magnitude = 0.0f;
  std::int32_t frames = 0;
  float coefficient = 0.0f;
};

}  // namespace Utility
