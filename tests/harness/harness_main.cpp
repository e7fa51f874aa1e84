// Runs the engine headless on a game folder for a number of frames, and can write the
// last frame's screen target as a PNG file.
//   orvane_harness GAME_EXE_FOLDER FRAMES [--png PATH]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/Harness.h"
#include "harness/KeepGlDriver.h"

int main(int argc, char** argv) {
  const bool withPng = argc == 5 && std::string(argv[3]) == "--png";
  if (argc != 3 && !withPng) {
    std::fprintf(stderr, "usage: %s GAME_EXE_FOLDER FRAMES [--png PATH]\n", argv[0]);
    return 2;
  }
  KeepGlDriverLoaded();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Harness harness(argv[1]);
  if (!harness.Start()) {
    std::fprintf(stderr, "the engine did not start\n");
    return 1;
  }
  harness.RunFrames(std::atoi(argv[2]));
  const bool written = !withPng || harness.SaveScreenPng(argv[4]);
  if (!written) std::fprintf(stderr, "the screen could not be written to %s\n", argv[4]);
  harness.Stop();
  return written ? 0 : 1;
}
