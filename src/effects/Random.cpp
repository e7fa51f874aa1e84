/*
 * Each Next multiplies and offsets the 32-bit state, wrapping around, and returns its bits 16 to
 * 30.
 */
#include "effects/Random.h"

namespace Effects {

void Random::Seed(std::uint32_t seed) { state = seed; }

int Random::Next() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

int Random::Below(int n) { return n < 1 ? 0 : Next() % n; }

}  // namespace Effects
