#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "harness/KeepGlDriver.h"
#include "support/TestFolder.h"

// Every test process runs headless, and keeps its lock, runtime and data folders to
// itself so that test processes running in parallel never meet.
int main(int argc, char** argv) {
  KeepGlDriverLoaded();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string& root = TestSupport::TestRoot();
  if (!root.empty()) {
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    setenv("XDG_DATA_HOME", root.c_str(), 1);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
