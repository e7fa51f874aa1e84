// CPU use of the running program over 10 s while it shows an empty scene at the
// settings' frame rate, read from /proc/self/stat, and the requests it sends the window system
// in the second half, long after the scene was shown: an unchanged frame should send none.
// Only the X11 driver tells the requests.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "BenchSupport.h"
#include "app/OrvaneApp.h"
#include "platform/system/Clock.h"
#include "platform/window/Window.h"
#include "scenes/SceneManager.h"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : FullOrShort(10.0, 1.0);
  if (!theApp.InitInstance()) {
    std::fprintf(stderr, "the engine did not start\n");
    return 1;
  }
  // An empty scene in the start scene's place, before the first frame.
  Scenes::SceneManager* scenes = theApp.GetMainWnd()->view.sceneManager.get();
  scenes->currentScene = scenes->RegisterScene(std::make_unique<Scenes::Scene>());
  scenes->DropOtherScenes();
  const Platform::Window& window = theApp.GetMainWnd()->GetWindow();
  std::uint64_t requestsHalfway = 0, requestsEnd = 0;
  bool halfway = false, told = false;
  std::uint32_t start = Platform::TimeGetTime();
  double cpuStart = ProcessCpuSeconds();
  auto& pump = theApp.GetPump();
  pump.Run([](const Platform::Message& m) { theApp.GetMainWnd()->HandleMessage(m); },
           [&]() -> std::uint32_t {
             theApp.OnIdle(0);
             const std::uint32_t elapsed = Platform::TimeGetTime() - start;
             if (!halfway && elapsed >= seconds * 500) {
               halfway = true;
               told = window.RequestsSent(requestsHalfway);
             }
             if (elapsed >= seconds * 1000) pump.Quit();
             return theApp.GetMainWnd()->view.frameGate.MillisecondsUntilNextFrame();
           });
  double wall = (Platform::TimeGetTime() - start) / 1000.0;
  double cpu = ProcessCpuSeconds() - cpuStart;
  std::printf("wall %.2f s, cpu %.3f s, %.2f%% of one core\n", wall, cpu, 100.0 * cpu / wall);
  if (told && window.RequestsSent(requestsEnd))
    std::printf("requests to the window system in the last %.1f s: %" PRIu64 "\n", seconds / 2,
                requestsEnd - requestsHalfway);
  else
    std::printf("requests to the window system: not told by this video driver\n");
  theApp.GetMainWnd()->closeAllowed = 1;
  theApp.GetMainWnd()->OnClose();
  theApp.ExitInstance();
  return 0;
}
