// Decode and copy time per frame of a generated 1024x576 MPEG-1 movie: the whole path
// (demux, decode, conversion to bottom-up BGR24, copy into the device texture's CPU copy
// under the frame lock on the streaming thread, upload on the main thread when it binds
// the texture inside the lock) measured as process CPU time over real-time playback;
// then the copy alone and the upload alone. A short run plays a movie of a second.
#include <SDL.h>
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

#include "ShortRun.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/MovieFrameCopy.h"
#include "graphics/MovieRenderer.h"
#include "platform/window/Window.h"
#include "settings/SettingManager.h"

extern char** environ;

namespace {

double Clock(clockid_t id) {
  timespec now{};
  clock_gettime(id, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

constexpr int kWidth = 1024;
constexpr int kHeight = 576;
// The bench movie's frame rate (tools/orvtools/movies.py).
constexpr double kFramesPerSecond = 25;

bool MakeMovie(const std::string& out) {
  std::string program = "python3";
  std::string script = std::string(ORVANE_TOOLS) + "/make_movie.py";
  std::string kind = "bench";
  std::string target = out;
  std::string seconds = "--seconds=" + std::string(FullOrShort("4", "1"));
  char* argv[] = {program.data(), script.data(), kind.data(), target.data(), seconds.data(), nullptr};
  pid_t pid = 0;
  int status = 0;
  return posix_spawnp(&pid, "python3", nullptr, nullptr, argv, environ) == 0 && waitpid(pid, &status, 0) == pid &&
         WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Playback(Platform::GraphicsDevice& device, const std::string& path) {
  std::mutex frameLock;
  Drawing::MovieRenderer renderer;
  renderer.lock = &frameLock;
  if (!renderer.Open(&device, path) || !renderer.filter->texture) {
    std::fprintf(stderr, "the movie did not open\n");
    std::exit(1);
  }
  const std::shared_ptr<Platform::DeviceTexture> texture = renderer.filter->texture;
  double cpuStart = Clock(CLOCK_PROCESS_CPUTIME_ID);
  double mainStart = Clock(CLOCK_THREAD_CPUTIME_ID);
  double wallStart = Clock(CLOCK_MONOTONIC);
  renderer.mediaControl->Run();
  while (!renderer.filter->IsEndOfStream()) {
    {
      // What drawing the board does to the texture: bound, so uploaded when changed.
      std::lock_guard<std::mutex> guard(frameLock);
      device.SetTexture(texture.get());
      device.SetTexture(nullptr);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  double cpu = Clock(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
  double mainThread = Clock(CLOCK_THREAD_CPUTIME_ID) - mainStart;
  double wall = Clock(CLOCK_MONOTONIC) - wallStart;
  const double frames = renderer.mediaPosition->get_StopTime() * kFramesPerSecond;
  renderer.Close();
  std::printf("playback: %.0f frames of %dx%d in %.2f s wall, %.3f ms CPU per frame (decode, convert, copy, upload), "
              "%.3f ms of it on the main thread\n",
              frames, texture->Width(), texture->Height(), wall, cpu * 1000 / frames, mainThread * 1000 / frames);
}

void CopyAlone() {
  const int rounds = FullOrShort(300, 25);
  std::vector<std::uint8_t> source(static_cast<std::size_t>(Drawing::SourceStride(kWidth)) * kHeight, 0x7F);
  std::vector<std::uint8_t> target(static_cast<std::size_t>(kWidth) * kHeight * 4);
  Drawing::FrameDestination destination{target.data(), kWidth * 4, kWidth, kHeight};
  double start = Clock(CLOCK_MONOTONIC);
  for (int i = 0; i < rounds; ++i)
    Drawing::CopyMovieFrame(Platform::MediaSample{source.data(), source.size()}, kWidth, kHeight, destination);
  double seconds = Clock(CLOCK_MONOTONIC) - start;
  std::printf("copy alone: %.3f ms per %dx%d frame\n", seconds * 1000 / rounds, kWidth, kHeight);
}

void UploadAlone(Platform::GraphicsDevice& device) {
  const int rounds = FullOrShort(300, 25);
  Platform::DeviceResult result;
  auto texture = device.CreateTexture(kWidth, kHeight, Platform::PixelFormat::A8R8G8B8, false, result);
  Platform::LockedRect locked;
  if (!texture || !texture->LockRect(0, 0, kWidth, kHeight, locked)) return;
  double start = Clock(CLOCK_MONOTONIC);
  for (int i = 0; i < rounds; ++i) {
    texture->UnlockRect();
    device.SetTexture(texture.get());
    device.SetTexture(nullptr);
  }
  double seconds = Clock(CLOCK_MONOTONIC) - start;
  std::printf("upload alone: %.3f ms per %dx%d frame\n", seconds * 1000 / rounds, kWidth, kHeight);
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
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  int status = 1;
  {
    Setting::SettingManager settings;
    Platform::Window window;
    Drawing::DirectXGraphics graphics;
    if (window.Create("bench", kWidth, kHeight) && graphics.Initialize(&window, kWidth, kHeight)) {
      Playback(*graphics.device, path);
      CopyAlone();
      UploadAlone(*graphics.device);
      status = 0;
    } else {
      std::fprintf(stderr, "no graphics device\n");
    }
    graphics.Release();
  }
  SDL_Quit();
  std::filesystem::remove_all(folder);
  return status;
}
