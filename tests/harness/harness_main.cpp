// Runs the engine headless on a game folder for a number of frames.
//   orvane_harness GAME_EXE_FOLDER FRAMES
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/Harness.h"
#include "harness/KeepGlDriver.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s GAME_EXE_FOLDER FRAMES\n", argv[0]);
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
  harness.Stop();
  return 0;
}
