/*
 * Numbers the three sound channels; kChannelCount sizes per-channel arrays such as folders and
 * volumes.
 */
#pragma once
#include <cstdint>

namespace Audio {

enum SoundChannel : std::int32_t {
  Bgm = 0,
  Se = 1,
  Voice = 2,
};

constexpr int kChannelCount = 3;

}  // namespace Audio
