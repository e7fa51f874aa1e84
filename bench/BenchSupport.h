#pragma once
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "ShortRun.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "objects/Background.h"
#include "objects/ObjectManager.h"
#include "platform/gl/GlFunctions.h"
#include "platform/gl/ImageCodec.h"
#include "platform/system/Folders.h"
#include "platform/window/Window.h"
#include "scenes/Scene.h"
#include "settings/SettingManager.h"

// CPU seconds the process has used, user and system, from /proc/self/stat.
inline double ProcessCpuSeconds() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stoul(field);
    if (i == 15) {
      stime = std::stoul(field);
      break;
    }
  }
  return static_cast<double>(utime + stime) / sysconf(_SC_CLK_TCK);
}

extern char** environ;

// The sample game built by the tools of `tools` into a private folder `root`, from whose
// executable's folder the engine starts.
inline bool UseSampleGame(const std::string& tools, std::string& root) {
  root = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/orvane-bench-game-XXXXXX";
  if (!mkdtemp(root.data())) return false;
  const std::string tool = tools + "/build_sample_game.py";
  const char* args[] = {"python3", tool.c_str(), "--out", root.c_str(), nullptr};
  pid_t pid = 0;
  int status = 0;
  if (posix_spawnp(&pid, "python3", nullptr, nullptr, const_cast<char**>(args), environ) != 0 ||
      waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return false;
  Platform::OverrideExecutableFolder(root + "/Program/");
  return true;
}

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

// The medians of two kinds of frame run in turns, after `warmUp` untimed turns (one in a
// short run); each frame's time includes waiting for the device to finish it.
inline std::pair<double, double> TimeInTurns(const std::function<void()>& first, const std::function<void()>& second,
                                             int warmUp, int frames) {
  std::vector<double> firstTimes, secondTimes;
  auto time = [](const std::function<void()>& frame, std::vector<double>& into) {
    const double start = NowMs();
    frame();
    Platform::Gl::glFinish();
    into.push_back(NowMs() - start);
  };
  for (int i = 0, turns = FullOrShort(warmUp, 1); i < turns; ++i) {
    first();
    second();
  }
  for (int i = 0; i < frames; ++i) {
    time(first, firstTimes);
    time(second, secondTimes);
  }
  return {Median(firstTimes), Median(secondTimes)};
}

// CPU share of frames paced at 60 per second.
inline double CpuShare(const std::function<void()>& frame, int frames) {
  const double period = 1000.0 / 60.0;
  const double cpuStart = ProcessCpuSeconds();
  const double start = NowMs();
  double next = start;
  for (int i = 0; i < frames; ++i) {
    frame();
    Platform::Gl::glFinish();
    next += period;
    const double wait = next - NowMs();
    if (wait > 0) usleep(static_cast<useconds_t>(wait * 1000.0));
  }
  return (ProcessCpuSeconds() - cpuStart) / ((NowMs() - start) / 1000.0) * 100.0;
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

// A game folder of its own under the temporary folder, whose executable folder the
// engine takes; the pictures of a full stage of the game size in its texture folder: two
// backgrounds and four characters. Gives the texture folder.
inline std::filesystem::path StageGameFolder(const std::filesystem::path& base, int width, int height) {
  std::filesystem::create_directories(base / "Program");
  Platform::OverrideExecutableFolder((base / "Program").string() + "/");
  const std::filesystem::path textures = base / "Resource" / "Texture";
  auto picture = [&textures](const std::string& relative) { return (textures / relative).string(); };
  WritePng(picture("Background/bg0.png"), width, height, 0);
  WritePng(picture("Background/bg1.png"), width, height, 2);
  for (int i = 0; i < 4; ++i) WritePng(picture("Character/body" + std::to_string(i) + ".png"), 400, 560, 10 + i);
  return textures;
}

// The stage's pictures: the backgrounds, the upper one half transparent, and the four
// characters side by side.
inline void AddStagePictures(Objects::ObjectManager& stage, const std::string& textures) {
  auto& boards = *Drawing::TextureBoardManager::GetInstance();
  for (int i = 0; i < 2; ++i) {
    auto background = std::make_unique<Objects::Background>();
    background->board = boards.CreateBoardFromImage(textures + "Background\\bg" + std::to_string(i) + ".png");
    background->alpha = i == 0 ? 255 : 128;
    stage.Add(std::move(background), i);
  }
  for (int i = 0; i < 4; ++i) {
    auto body = std::make_unique<Objects::BoardObject>();
    body->image = "Character\\body" + std::to_string(i) + ".png";
    body->rect = {0, 0, 400, 560};
    body->x = static_cast<float>(i * 200);
    body->y = 16;
    body->alpha = 255;
    body->Initialize();
    stage.Add(std::move(body), Objects::CharacterLeft + i);
  }
}

// The engine's drawing path on an off-screen window of the game size: the settings, the
// window, the graphics object and the board manager.
class BenchScreen {
public:
  BenchScreen(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !window.Create("bench", width, height)) return;
    ready = graphics.Initialize(&window, width, height);
    // Timed frames are carried out whole, as recorded, never reused from the frame before.
    if (ready) Device()->SetDrawEveryFrame(true);
  }
  ~BenchScreen() { graphics.Release(); }
  BenchScreen(const BenchScreen&) = delete;
  BenchScreen& operator=(const BenchScreen&) = delete;

  // False (with a message) when there is no device to draw with.
  bool Ready() const {
    if (!ready) std::fprintf(stderr, "no device\n");
    return ready;
  }
  Platform::GraphicsDevice* Device() const { return graphics.device.get(); }
  // Draws into the screen target through a camera of the game size and shows it.
  void InTarget(const std::function<void()>& draw) {
    Drawing::Screen::BeginRender(Device(), graphics.screen.get());
    scene.SetupCamera();
    scene.ApplyCamera(scene.camera, Device());
    draw();
    Drawing::Screen::EndRender(graphics.screen.get(), Device());
    Device()->Present();
  }
  // Shows a screen target drawn straight through OpenGL the way the device shows its back
  // buffer: flipped into the window, then swapped.
  void ShowRaw() {
    using namespace Platform::Gl;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, graphics.screen->target->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const int w = graphics.gameWidth, h = graphics.gameHeight;
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(window.Handle());
  }

  Setting::SettingManager settings;
  Platform::Window window;
  Drawing::DirectXGraphics graphics;
  Drawing::TextureBoardManager boards;
  Scenes::Scene scene;

private:
  bool ready = false;
};

// A quad as a board drew it last: the board and its world matrix.
struct DrawnQuad {
  Drawing::TextureBoard* board;
  Platform::Matrix world;
};

// The same quads as the stage drew them, each with its own buffer and matrix, drawn
// straight through the device with alpha blending.
class StraightQuads {
public:
  StraightQuads(Platform::GraphicsDevice& device, const std::vector<DrawnQuad>& quads) : device(device) {
    for (const DrawnQuad& quad : quads) {
      Platform::DeviceResult result;
      auto buffer = device.CreateVertexBuffer(result);
      quad.board->vertex->Update();
      buffer->Write(quad.board->vertex->vertices);
      buffers.push_back(std::move(buffer));
      worlds.push_back(quad.world);
      textures.push_back(quad.board->texture ? quad.board->texture->d3dTexture.get() : nullptr);
    }
  }

  void Draw() {
    device.SetFilter(Platform::TextureFilter::Point);
    device.SetAlphaBlendEnable(true);
    device.SetBlendState(Platform::BlendOp::Add, Platform::BlendFactor::SourceAlpha,
                         Platform::BlendFactor::InverseSourceAlpha);
    for (std::size_t i = 0; i < buffers.size(); ++i) {
      device.SetTransform(Platform::TransformState::World, worlds[i]);
      device.SetTexture(textures[i]);
      device.DrawQuad(*buffers[i]);
    }
    device.SetTexture(nullptr);
  }

private:
  Platform::GraphicsDevice& device;
  std::vector<std::unique_ptr<Platform::VertexBuffer>> buffers;
  std::vector<Platform::Matrix> worlds;
  std::vector<Platform::DeviceTexture*> textures;
};
