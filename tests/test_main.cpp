#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "harness/KeepGlDriver.h"

// Every test process runs headless, and keeps its lock, runtime and data folders to
// itself so that test processes running in parallel never meet.
int main(int argc, char** argv) {
  KeepGlDriverLoaded();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string base = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/orvane-test-XXXXXX";
  char* dir = mkdtemp(base.data());
  if (dir) {
    setenv("XDG_RUNTIME_DIR", dir, 1);
    setenv("XDG_DATA_HOME", dir, 1);
  }
  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  std::error_code ignored;
  if (dir) std::filesystem::remove_all(dir, ignored);
  return result;
}
