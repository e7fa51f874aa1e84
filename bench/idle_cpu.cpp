// CPU use of the running program over 10 s while it shows an empty scene at the
// settings' frame rate, read from /proc/self/stat.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/OrvaneApp.h"
#include "platform/Clock.h"

namespace {

double CpuSeconds() {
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

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  if (!theApp.InitInstance()) {
    std::fprintf(stderr, "the engine did not start\n");
    return 1;
  }
  std::uint32_t start = Platform::TimeGetTime();
  double cpuStart = CpuSeconds();
  auto& pump = theApp.GetPump();
  pump.Run([](const Platform::Message& m) { theApp.GetMainWnd()->HandleMessage(m); },
           [&]() -> std::uint32_t {
             theApp.OnIdle(0);
             if (Platform::TimeGetTime() - start >= seconds * 1000) pump.Quit();
             return theApp.GetMainWnd()->view.frameGate.MillisecondsUntilNextFrame();
           });
  double wall = (Platform::TimeGetTime() - start) / 1000.0;
  double cpu = CpuSeconds() - cpuStart;
  std::printf("wall %.2f s, cpu %.3f s, %.2f%% of one core\n", wall, cpu, 100.0 * cpu / wall);
  theApp.GetMainWnd()->closeAllowed = 1;
  theApp.GetMainWnd()->OnClose();
  theApp.ExitInstance();
  return 0;
}
