#include "util/IncrementCalculator.h"

#include <cmath>

namespace Utility {

void IncrementCalculator::Set(std::int32_t newType, float amount, std::int32_t newFrames) {
  type = newType;
  frames = newFrames;
  negative = amount < 0.0f ? 1 : 0;
  magnitude = std::fabs(amount);
  const float n = static_cast<float>(frames);
  const float squared = n * n;
  switch (type) {
    case Linear: coefficient = magnitude / n; break;
    case EaseIn: coefficient = magnitude / squared; break;
    case EaseOut: coefficient = -magnitude / squared; break;
    default: coefficient = 0.0f; break;
  }
}

float IncrementCalculator::Value(std::int32_t t) const {
  if (t < 1) return 0.0f;
  const float tf = static_cast<float>(t);
  float result = 0.0f;
  switch (type) {
    case Linear: result = coefficient * tf; break;
    case EaseIn: result = coefficient * (tf * tf); break;
    case EaseOut: {
      const float d = tf - static_cast<float>(frames);
      result = coefficient * (d * d) + magnitude;
      break;
    }
    default: break;
  }
  return negative == 1 ? -result : result;
}

}  // namespace Utility
