#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Every test process runs headless, and keeps its lock, runtime and data folders to
// itself so that test processes running in parallel never meet.
int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string base = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/orvane-test-XXXXXX";
  char* dir = mkdtemp(base.data());
  if (dir) {
    setenv("XDG_RUNTIME_DIR", dir, 1);
    setenv("XDG_DATA_HOME", dir, 1);
  }
  // SDL unloads the GL driver when a window closes, and the leak report can then neither
  // name nor suppress what the driver keeps for the life of the process: keep it loaded.
  for (const char* library : {"libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(library, RTLD_LAZY | RTLD_NODELETE);
  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  std::error_code ignored;
  if (dir) std::filesystem::remove_all(dir, ignored);
  return result;
}
