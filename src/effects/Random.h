#pragma once
#include <cstdint>

namespace Effects {

// The effects' random numbers: one generator of 15-bit values (0 to 32767) for the whole
// process, seeded by the scene manager from the clock at start-up and by tests with a
// fixed seed, so that a seed gives the same sequence on every machine.
class Random {
public:
  static void Seed(std::uint32_t seed);
  // The next value, 0 to 32767.
  static int Next();
  // The next value modulo n; 0 for an n below 1, where a modulo would have no meaning.
  static int Below(int n);

private:
  inline static std::uint32_t state = 1;
};

}  // namespace Effects
