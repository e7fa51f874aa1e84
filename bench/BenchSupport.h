#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ImageCodec.h"

// Wall-clock milliseconds for timing frames, and the median of a run.
inline double NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Noise (seed above 0; the worst case for the decoder) or a smooth gradient (seed 0).
inline std::string WritePng(const std::string& path, int width, int height, unsigned seed) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  std::srand(seed);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(seed ? std::rand() : (i % 4 == 3 ? 255 : (i / 4 % width + i / 4 / width) / 7));
  std::vector<std::uint8_t> png;
  Platform::EncodePng(pixels.data(), width, height, png);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  return path;
}
