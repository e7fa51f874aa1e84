#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/DirectXGraphics.h"
#include "platform/GlFunctions.h"
#include "platform/ImageCodec.h"
#include "platform/Window.h"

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

// The medians of two kinds of frame run in turns, after `warmUp` untimed turns; each
// frame's time includes waiting for the device to finish it.
inline std::pair<double, double> TimeInTurns(const std::function<void()>& first, const std::function<void()>& second,
                                             int warmUp, int frames) {
  std::vector<double> firstTimes, secondTimes;
  auto time = [](const std::function<void()>& frame, std::vector<double>& into) {
    const double start = NowMs();
    frame();
    Platform::Gl::glFinish();
    into.push_back(NowMs() - start);
  };
  for (int i = 0; i < warmUp; ++i) {
    first();
    second();
  }
  for (int i = 0; i < frames; ++i) {
    time(first, firstTimes);
    time(second, secondTimes);
  }
  return {Median(firstTimes), Median(secondTimes)};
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

// The window and the graphics device of the game size; false, with a line on standard
// error, without a device.
inline bool StartGraphics(Platform::Window& window, Drawing::DirectXGraphics& graphics, int width, int height) {
  window.Create("bench", width, height);
  if (graphics.Initialize(&window, width, height)) return true;
  std::fprintf(stderr, "no device\n");
  return false;
}
