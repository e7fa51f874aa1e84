// The copies a shown frame is made of, one at a time on the engine's own device: the
// screen target into the back buffer (both textures), and a texture into the window's
// framebuffer, each with the rows kept and turned over. The window copy is the one the
// device makes every whole frame; the figures say whether keeping the back buffer in the
// window's row order would make it a plain memory copy.
//   bench_window_copy [ROUNDS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchSupport.h"

using namespace Platform::Gl;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;

struct Case {
  const char* name;
  bool intoWindow;
  bool turned;
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : FullOrShort(120, 3);
  BenchScreen screen(kWidth, kHeight);
  if (!screen.Ready()) return 1;
  // Something in both textures, and every frame carried out once, so the copies below start
  // from settled targets.
  screen.InTarget([] {});
  const unsigned target = screen.graphics.screen->target->Framebuffer();
  const unsigned backBuffer = screen.Device()->GetBackBuffer()->Framebuffer();
  const Case cases[] = {{"screen target -> back buffer, rows kept", false, false},
                        {"screen target -> back buffer, rows turned", false, true},
                        {"back buffer -> window, rows kept", true, false},
                        {"back buffer -> window, rows turned (as shown)", true, true}};
  std::printf("%d rounds each, %d x %d, ms per copy (glFinish after each)\n", rounds, kWidth, kHeight);
  for (const Case& c : cases) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, c.intoWindow ? backBuffer : target);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c.intoWindow ? 0 : backBuffer);
      const double start = NowMs();
      glBlitFramebuffer(0, 0, kWidth, kHeight, 0, c.turned ? kHeight : 0, kWidth, c.turned ? 0 : kHeight,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glFinish();
      times.push_back(NowMs() - start);
      if (c.intoWindow) SDL_GL_SwapWindow(screen.window.Handle());
    }
    std::sort(times.begin(), times.end());
    std::printf("  %-46s median %6.3f  worst %7.3f\n", c.name, times[times.size() / 2], times.back());
  }
  return 0;
}
