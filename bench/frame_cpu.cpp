// CPU use of the running engine, as a share of one core read from /proc/self/stat, while
// its frame loop shows one of three scenes at the settings' frame rate:
//   stage   a background, a message-box-sized board and 30 small boards, unchanged
//   moving  the same stage with one 64 x 64 board moving every frame
//   empty   a scene that draws nothing
//   page    the sample game's play screen, its first page shown whole and waiting for a click
//   bench_frame_cpu SCENE [SECONDS]
// The first second is not measured: the renderer compiles its shaders then. The page is
// measured from one second after it waits.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/OrvaneApp.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "platform/system/Clock.h"
#include "platform/system/Folders.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"

namespace {

constexpr std::uint32_t kWarmUpMs = 1000;
constexpr const char* kPage = "page";

// The play screen waits for a click with its page whole and its box at rest.
bool PageWaits(const Scenes::SceneManager& scenes) {
  const auto* play = dynamic_cast<const Scenes::ScenarioScene*>(scenes.currentScene);
  const Objects::TextBox* box = play ? play->GetCurrentTextBox() : nullptr;
  return box && play->conductor.stateId == Scenario::StateId::TextWait && box->state == Objects::Shown &&
         box->message.IsComplete() == 1;
}

// A board of its own blank texture filled by `pixel(x, y)` as B, G, R, A.
template <class Pixel>
Drawing::TextureBoard* FilledBoard(int width, int height, int x, int y, Pixel pixel) {
  Drawing::TextureBoard* board =
      Drawing::TextureBoardManager::GetInstance()->CreateBoardFromMemory(width, height, width, height);
  if (!board) return nullptr;
  Platform::LockedRect locked;
  auto& texture = *board->texture->d3dTexture;
  if (texture.LockRect(0, 0, width, height, locked)) {
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column) {
        const std::uint32_t bgra = pixel(column, row);
        std::uint8_t* at = locked.pBits + row * locked.Pitch + column * 4;
        for (int c = 0; c < 4; ++c) at[c] = static_cast<std::uint8_t>(bgra >> (8 * c));
      }
    texture.UnlockRect();
  }
  board->x = x;
  board->y = y;
  return board;
}

class BenchScene : public Scenes::Scene {
public:
  explicit BenchScene(const std::string& kind) : kind(kind) {}

  void Initialize() override {
    if (kind == "empty") return;
    auto* graphics = Drawing::DirectXGraphics::GetInstance();
    const int width = graphics->gameWidth, height = graphics->gameHeight;
    boards.push_back(FilledBoard(width, height, 0, 0, [&](int x, int y) {
      return 0xFF000000u | static_cast<std::uint32_t>(x * 255 / width) << 16 |
             static_cast<std::uint32_t>(y * 255 / height) << 8 | 0x60u;
    }));
    boards.push_back(FilledBoard(width - 64, 180, 32, height - 200, [](int, int) { return 0xA0102030u; }));
    for (int i = 0; i < 30; ++i)
      boards.push_back(FilledBoard(64, 64, 40 + (i % 10) * 95, 40 + (i / 10) * 100, [i](int x, int y) {
        const int dx = x - 32, dy = y - 32;
        return dx * dx + dy * dy < 900 ? 0xFF000000u | static_cast<std::uint32_t>(i * 8) << 16 | 0xC040u : 0u;
      }));
    if (kind == "moving") {
      mover = FilledBoard(64, 64, 0, 300, [](int x, int y) { return ((x ^ y) & 8) ? 0xFFFF4020u : 0xC02040FFu; });
      boards.push_back(mover);
    }
  }

  void Update() override {
    if (mover) mover->x = (mover->x + 3) % (Drawing::DirectXGraphics::GetInstance()->gameWidth - 64);
  }

  void Render() override {
    for (Drawing::TextureBoard* board : boards)
      if (board) board->Draw(nullptr);
  }

  void Release() override {
    for (Drawing::TextureBoard* board : boards) Drawing::TextureBoardManager::GetInstance()->ReleaseBoard(board);
    boards.clear();
    mover = nullptr;
  }

private:
  std::string kind;
  std::vector<Drawing::TextureBoard*> boards;
  Drawing::TextureBoard* mover = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "";
  const double seconds = argc > 2 ? std::atof(argv[2]) : FullOrShort(10.0, 1.0);
  if (kind != "stage" && kind != "moving" && kind != "empty" && kind != kPage) {
    std::fprintf(stderr, "usage: bench_frame_cpu stage|moving|empty|page [SECONDS]\n");
    return 2;
  }
  std::string gameRoot;
  if (kind == kPage && !UseSampleGame(ORVANE_TOOLS, gameRoot)) {
    std::fprintf(stderr, "the sample game was not built\n");
    return 1;
  }
  if (!theApp.InitInstance()) {
    std::fprintf(stderr, "the engine did not start\n");
    return 1;
  }
  // The bench scene, or the test screen that opens the sample script, takes the start
  // scene's place before the first frame; the scene manager owns it.
  Scenes::SceneManager* scenes = theApp.GetMainWnd()->view.sceneManager.get();
  scenes->currentScene = kind == kPage ? scenes->CreateScene("TestScene")
                                        : scenes->RegisterScene(std::make_unique<BenchScene>(kind));
  scenes->DropOtherScenes();

  // Frames are counted where the frame gate lets one through.
  const Times::FPSManager& gate = theApp.GetMainWnd()->view.frameGate;
  std::uint32_t lastFrame = gate.lastFrameTime;
  long frames = 0;
  std::uint32_t start = Platform::TimeGetTime();
  bool ready = kind != kPage;
  bool measuring = false;
  double cpuStart = 0.0;
  long framesStart = 0;
  std::uint32_t measureStart = 0;
  auto& pump = theApp.GetPump();
  pump.Run([](const Platform::Message& m) { theApp.GetMainWnd()->HandleMessage(m); },
           [&]() -> std::uint32_t {
             theApp.OnIdle(0);
             if (gate.lastFrameTime != lastFrame) {
               lastFrame = gate.lastFrameTime;
               ++frames;
             }
             const std::uint32_t now = Platform::TimeGetTime();
             if (!ready && PageWaits(*scenes)) {
               ready = true;
               start = now;
             }
             if (ready && !measuring && now - start >= kWarmUpMs) {
               measuring = true;
               cpuStart = ProcessCpuSeconds();
               framesStart = frames;
               measureStart = now;
             }
             if (measuring && now - measureStart >= seconds * 1000) pump.Quit();
             return theApp.GetMainWnd()->view.frameGate.MillisecondsUntilNextFrame();
           });
  const double wall = (Platform::TimeGetTime() - measureStart) / 1000.0;
  const double cpu = ProcessCpuSeconds() - cpuStart;
  const bool stillWaiting = kind != kPage || PageWaits(*scenes);

  std::printf("%s: %.2f%% of one core (cpu %.3f s over %.2f s, %ld frames)%s\n", kind.c_str(), 100.0 * cpu / wall,
              cpu, wall, frames - framesStart, stillWaiting ? "" : " -- the page stopped waiting");
  theApp.GetMainWnd()->closeAllowed = 1;
  theApp.GetMainWnd()->OnClose();
  theApp.ExitInstance();
  if (!gameRoot.empty()) std::system(("rm -rf '" + gameRoot + "'").c_str());
  return 0;
}
