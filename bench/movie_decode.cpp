// Decode and copy time per frame of a generated 1024x576 MPEG-1 movie: the whole
// streaming path (demux, decode, conversion to bottom-up BGR24, copy into an A8R8G8B8
// texture under the frame lock) measured as process CPU time over real-time playback,
// and the copy alone.
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "graphics/MovieFrameCopy.h"
#include "graphics/MovieRenderer.h"

extern char** environ;

namespace {

double Clock(clockid_t id) {
  timespec now{};
  clock_gettime(id, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

class MemoryTexture : public Platform::ILockableTexture {
public:
  MemoryTexture(int width, int height) : width(width), height(height), bits(static_cast<std::size_t>(width) * height * 4) {}
  bool LockRect(int, int, int, int, Platform::LockedRect& locked) override {
    locked.pBits = bits.data();
    locked.Pitch = width * 4;
    return true;
  }
  void UnlockRect() override { ++frames; }

  int width;
  int height;
  std::vector<std::uint8_t> bits;
  int frames = 0;
};

bool MakeMovie(const std::string& out) {
  std::string program = "python3";
  std::string script = std::string(ORVANE_TOOLS) + "/make_movie.py";
  std::string kind = "bench";
  std::string target = out;
  char* argv[] = {program.data(), script.data(), kind.data(), target.data(), nullptr};
  pid_t pid = 0;
  int status = 0;
  return posix_spawnp(&pid, "python3", nullptr, nullptr, argv, environ) == 0 && waitpid(pid, &status, 0) == pid &&
         WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Playback(const std::string& path) {
  std::mutex frameLock;
  std::shared_ptr<MemoryTexture> texture;
  Drawing::MovieRenderer renderer;
  renderer.lock = &frameLock;
  if (!renderer.Open([&](int w, int h) { return texture = std::make_shared<MemoryTexture>(w, h); }, path) || !texture) {
    std::fprintf(stderr, "the movie did not open\n");
    std::exit(1);
  }
  double cpuStart = Clock(CLOCK_PROCESS_CPUTIME_ID);
  double wallStart = Clock(CLOCK_MONOTONIC);
  renderer.mediaControl->Run();
  while (!renderer.filter->IsEndOfStream()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  double cpu = Clock(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
  double wall = Clock(CLOCK_MONOTONIC) - wallStart;
  renderer.Close();
  std::printf("playback: %d frames of %dx%d in %.2f s wall, %.3f ms CPU per frame (decode, convert, copy)\n",
              texture->frames, texture->width, texture->height, wall, cpu * 1000 / texture->frames);
}

void CopyAlone() {
  const int width = 1024, height = 576, rounds = 300;
  std::vector<std::uint8_t> source(static_cast<std::size_t>(Drawing::SourceStride(width)) * height, 0x7F);
  std::vector<std::uint8_t> target(static_cast<std::size_t>(width) * height * 4);
  Drawing::FrameDestination destination{target.data(), width * 4, width, height};
  double start = Clock(CLOCK_MONOTONIC);
  for (int i = 0; i < rounds; ++i) Drawing::CopyMovieFrame(Platform::MediaSample{source.data(), source.size()}, width, height, destination);
  double seconds = Clock(CLOCK_MONOTONIC) - start;
  std::printf("copy alone: %.3f ms per %dx%d frame\n", seconds * 1000 / rounds, width, height);
}

}  // namespace

int main() {
  char folderTemplate[] = "/tmp/orvane-bench-movie-XXXXXX";
  const char* folder = mkdtemp(folderTemplate);
  if (!folder) return 1;
  const std::string path = std::string(folder) + "/bench.dat";
  if (!MakeMovie(path)) {
    std::fprintf(stderr, "the movie could not be generated\n");
    return 1;
  }
  Playback(path);
  CopyAlone();
  std::filesystem::remove_all(folder);
  return 0;
}
