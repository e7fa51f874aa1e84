// The steps of the running engine's frames on the sample game's play screen, in three
// situations, each a script of its own started again and again:
//   letters   a page whose letters appear one by one (the player's text speed)
//   fade      the four full-screen fades of the sample script, one after another
//   exchange  "場面転換": the screen covered through the mask, the background changed, revealed
// Rounds alternate between traced and plain. A traced round finishes the renderer's work
// after every OpenGL call that moves pixels, so each step's time is its own: input, update
// (the script, the stage and the effects, their per-pixel edits included), record (the
// scene drawn into the device's list, the damage compared), each draw pass by target,
// clears, copies between targets, texture uploads, read-backs, the copy into the window
// and the swap. A plain round runs as the game does and gives the frame time, the gaps
// between shown frames, the process's CPU share, and the time from a click's release to
// the first changed frame shown.
//   bench_frame_steps [letters|fade|exchange|all] [ROUNDS]
// Video through $SDL_VIDEODRIVER (offscreen when unset, whose window nobody sees: the copy
// into it and the swap are left out); under Xvfb with x11 the swap includes showing each
// frame in an X window.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/OrvaneApp.h"
#include "graphics/DirectXGraphics.h"
#include "input/InputManager.h"
#include "objects/TextBox.h"
#include "platform/gl/GlFunctions.h"
#include "platform/window/FakeInputDevice.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"

namespace {

namespace Gl = Platform::Gl;

// The sample stage, a background and a character, under a page that the bench clicks
// away; then the situation, measured until the page after it waits (for the letters, one
// more page, which the click starts).
const std::vector<std::string> kStage = {
    "<set position=\"背景下\" object=\"sample_room.png\">",
    "<set position=\"立ち絵左\" object=\"sample_girl\" type=\"表情２\">",
    "＠案内人",
    "始まりです。<pb>",
};
const std::map<std::string, std::vector<std::string>> kSituations = {
    {"letters",
     {"＠案内人", "文字が一つずつ現れるページです。速さはプレイヤーの設定のとおりで、読み終えたらクリックします。<pb>",
      "次のページです。<pb>"}},
    {"fade",
     {"<effect name=\"フェードアウト開始\" argument=\"FFFFFF\">", "<effect name=\"フェードアウト終了\">",
      "<effect name=\"フェードイン開始\" argument=\"000000\">", "<effect name=\"フェードイン終了\">",
      "<effect name=\"ゆっくり暗転\">", "<effect name=\"ゆっくり暗転終了\">", "<effect name=\"フェード開始左から\">",
      "<effect name=\"フェード終了左から\">", "終わりです。<pb>"}},
    {"exchange",
     {"<effect name=\"場面転換開始\">",
      "<set position=\"背景下\" object=\"sample_garden.png\">", "<effect name=\"場面転換終了\">", "終わりです。<pb>"}},
};

// ---- The steps of a traced frame -----------------------------------------------------

using Step = std::string;
std::map<Step, double>* frameSteps = nullptr;  // the traced frame's steps, or null
unsigned boundDraw = 0;
unsigned backBufferFramebuffer = 0;

std::string TargetName(unsigned framebuffer) {
  if (framebuffer == 0) return "window";
  // The device's first reset makes the screen target again.
  const auto* screen = Drawing::DirectXGraphics::GetInstance()->screen.get();
  if (screen && screen->target && framebuffer == screen->target->Framebuffer()) return "screen";
  if (framebuffer == backBufferFramebuffer) return "back buffer";
  return "other target";
}

#define ORVANE_BENCH_KEEP(type, name) type real_##name = nullptr;
ORVANE_GL_FUNCTIONS(ORVANE_BENCH_KEEP)
#undef ORVANE_BENCH_KEEP

// Runs the call with the renderer's earlier work finished first (counted as "GL other")
// and its own finished after, and adds its time to the step.
template <class Call>
void Timed(const Step& step, Call call) {
  if (!frameSteps) {
    call();
    return;
  }
  double start = NowMs();
  real_glFinish();
  double now = NowMs();
  (*frameSteps)["GL other"] += now - start;
  call();
  real_glFinish();
  (*frameSteps)[step] += NowMs() - now;
}

void APIENTRY TracedBindFramebuffer(GLenum target, GLuint framebuffer) {
  if (target != GL_READ_FRAMEBUFFER) boundDraw = framebuffer;
  real_glBindFramebuffer(target, framebuffer);
}
void APIENTRY TracedClear(GLbitfield mask) {
  Timed("clear " + TargetName(boundDraw), [&] { real_glClear(mask); });
}
void APIENTRY TracedDrawArrays(GLenum mode, GLint first, GLsizei count) {
  Timed("draw into " + TargetName(boundDraw), [&] { real_glDrawArrays(mode, first, count); });
}
void APIENTRY TracedBlitFramebuffer(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1,
                                    GLint dy1, GLbitfield mask, GLenum filter) {
  Timed(boundDraw == 0 ? "copy into window" : "copy into " + TargetName(boundDraw),
        [&] { real_glBlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter); });
}
void APIENTRY TracedTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                                  GLenum type, const void* pixels) {
  Timed("texture upload", [&] { real_glTexSubImage2D(target, level, x, y, w, h, format, type, pixels); });
}
void APIENTRY TracedTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                               GLenum format, GLenum type, const void* pixels) {
  Timed("texture allocation", [&] { real_glTexImage2D(target, level, internal, w, h, border, format, type, pixels); });
}
void APIENTRY TracedGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, void* pixels) {
  Timed("read back", [&] { real_glGetTexImage(target, level, format, type, pixels); });
}
void APIENTRY TracedReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels) {
  Timed("read back", [&] { real_glReadPixels(x, y, w, h, format, type, pixels); });
}

// The engine's entry points, loaded at its start, pass through the tracer from then on.
void InstallTracer() {
#define ORVANE_BENCH_SAVE(type, name) real_##name = Gl::name;
  ORVANE_GL_FUNCTIONS(ORVANE_BENCH_SAVE)
#undef ORVANE_BENCH_SAVE
  Gl::glBindFramebuffer = &TracedBindFramebuffer;
  Gl::glClear = &TracedClear;
  Gl::glDrawArrays = &TracedDrawArrays;
  Gl::glBlitFramebuffer = &TracedBlitFramebuffer;
  Gl::glTexSubImage2D = &TracedTexSubImage2D;
  Gl::glTexImage2D = &TracedTexImage2D;
  Gl::glGetTexImage = &TracedGetTexImage;
  Gl::glReadPixels = &TracedReadPixels;
}

// Shown frames: when each swap returned, for the gaps and the click.
std::vector<double> swapTimes;

}  // namespace

// The engine's swap passes through here: its time is the present step's.
extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  static auto real = reinterpret_cast<void (*)(SDL_Window*)>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  if (frameSteps) {
    Timed("swap", [&] { real(window); });
  } else {
    real(window);
  }
  swapTimes.push_back(NowMs());
}

namespace {

using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
CopySubBuffer realCopySubBuffer = nullptr;

// A frame shown by copying its changed rectangle into the window, in place of a swap.
void TracedCopySubBuffer(void* display, unsigned long drawable, int x, int y, int width, int height) {
  if (frameSteps) {
    Timed("swap (changed part)", [&] { realCopySubBuffer(display, drawable, x, y, width, height); });
  } else {
    realCopySubBuffer(display, drawable, x, y, width, height);
  }
  swapTimes.push_back(NowMs());
}

}  // namespace

extern "C" void* SDL_GL_GetProcAddress(const char* name) {
  static auto real = reinterpret_cast<void* (*)(const char*)>(dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress"));
  void* found = real(name);
  if (!found || std::string(name) != "glXCopySubBufferMESA") return found;
  realCopySubBuffer = reinterpret_cast<CopySubBuffer>(found);
  return reinterpret_cast<void*>(&TracedCopySubBuffer);
}

namespace {

struct Figures {
  std::map<Step, std::vector<double>> steps;  // per traced frame, zero where absent
  std::vector<double> tracedFrames;
  std::vector<double> plainFrames;
  std::vector<double> gaps;       // between shown frames of plain rounds
  std::vector<double> latencies;  // click released to the next frame shown
  double cpuSeconds = 0.0;
  double wallSeconds = 0.0;
  long shown = 0;
};

class Bench {
public:
  Bench() : scenes(theApp.GetMainWnd()->view.sceneManager.get()), gate(theApp.GetMainWnd()->view.frameGate) {}

  // One round of the situation's script, from its start until its last page waits.
  void Round(const std::string& situation, bool traced, Figures& figures, std::mt19937& random) {
    play = StartScript(situation);
    if (!play) return;
    // The stage is set and drawn before the situation starts.
    RunUntil([&] { return PageWaits(); }, false, figures);
    Click(random, false, figures);
    const bool lettersOnly = situation == "letters";
    // The page the click passed shows until the next one starts.
    if (lettersOnly) RunUntil([&] { return !PageComplete(); }, false, figures);
    const double cpuStart = ProcessCpuSeconds();
    const double wallStart = NowMs();
    const std::size_t firstSwap = swapTimes.size();
    RunUntil([&] { return lettersOnly ? PageComplete() : PageWaits(); }, traced, figures);
    if (!traced) {
      figures.cpuSeconds += ProcessCpuSeconds() - cpuStart;
      figures.wallSeconds += (NowMs() - wallStart) / 1000.0;
      for (std::size_t i = firstSwap + 1; i < swapTimes.size(); ++i)
        figures.gaps.push_back(swapTimes[i] - swapTimes[i - 1]);
      figures.shown += static_cast<long>(swapTimes.size() - firstSwap);
    }
    if (lettersOnly) {
      RunUntil([&] { return PageWaits(); }, false, figures);
      Click(random, !traced, figures);
    }
  }

private:
  Scenes::ScenarioScene* StartScript(const std::string& name) {
    Scenes::Scene* scene = scenes->CreateScene("ScenarioScene");
    auto* started = dynamic_cast<Scenes::ScenarioScene*>(scene);
    if (!started) return nullptr;
    scenes->pendingScenes.remove(scene);
    scene->Initialize();
    scenes->currentScene = scene;
    scenes->DropOtherScenes();
    started->conductor.Start("bench_" + name);
    return started;
  }

  bool PageComplete() const {
    const Objects::TextBox* box = play->GetCurrentTextBox();
    return box && box->state == Objects::Shown && box->message.IsComplete() == 1;
  }
  bool PageWaits() const { return play->conductor.stateId == Scenario::StateId::TextWait && PageComplete(); }

  // Runs frames as the game's loop does until the condition holds; play that has not got
  // there within a minute has stopped, and the benchmark with it.
  template <class Condition>
  void RunUntil(Condition condition, bool traced, Figures& figures) {
    const double give_up = NowMs() + 60000.0;
    while (!condition() && NowMs() < give_up) Frame(traced, figures);
    if (condition()) return;
    std::fprintf(stderr, "play stopped: the script did not reach its next page within a minute\n");
    std::exit(1);
  }

  // Waits for the frame gate, then runs one frame; with `traced`, step by step.
  void Frame(bool traced, Figures& figures) {
    theApp.GetPump().PumpPending([](const Platform::Message& m) { theApp.GetMainWnd()->HandleMessage(m); });
    if (const std::uint32_t wait = gate.MillisecondsUntilNextFrame()) usleep(wait * 1000);
    if (!gate.IsNextFrame()) return;
    std::map<Step, double> steps;
    frameSteps = traced ? &steps : nullptr;
    const double start = NowMs();
    if (auto* input = Input::InputManager::GetInstance()) input->Update();
    const double updateStart = NowMs();
    scenes->Update();
    const double drawStart = NowMs();
    scenes->Draw();
    const double end = NowMs();
    frameSteps = nullptr;
    if (!traced) {
      figures.plainFrames.push_back(end - start);
      return;
    }
    steps["input"] = updateStart - start;
    steps["update"] = drawStart - updateStart;
    double gl = 0.0;
    for (const auto& [name, ms] : steps)
      if (name != "input" && name != "update") gl += ms;
    steps["record"] = end - drawStart - gl;
    for (const auto& [name, ms] : steps) {
      auto& values = figures.steps[name];
      values.resize(figures.tracedFrames.size(), 0.0);
      values.push_back(ms);
    }
    figures.tracedFrames.push_back(end - start);
  }

  // Presses on the page, then releases at a random moment between two frames and, with
  // `timed`, notes how long until the first frame shown that differs from the page.
  void Click(std::mt19937& random, bool timed, Figures& figures) {
    input->MoveCursor(512, 300);
    for (int i = 0; i < 2; ++i) Frame(false, figures);  // the cursor's frames
    input->PressButton(0);
    const std::uint32_t pressed = gate.lastFrameTime;
    while (gate.lastFrameTime == pressed) Frame(false, figures);
    std::vector<std::uint8_t> page, shown;
    if (timed) ReadScreen(page);
    usleep(std::uniform_int_distribution<int>(0, 16000)(random));
    input->ReleaseButton(0);
    const double released = NowMs();
    const double give_up = released + 2000.0;
    while (NowMs() < give_up) {
      const std::size_t before = swapTimes.size();
      Frame(false, figures);
      if (!timed) break;
      if (swapTimes.size() == before) continue;
      // Read only once the frame is shown, so that the reading does not delay it.
      const double at = swapTimes.back();
      if (ReadScreen(shown) && shown != page) {
        figures.latencies.push_back(at - released);
        break;
      }
    }
  }

  static bool ReadScreen(std::vector<std::uint8_t>& pixels) {
    auto* graphics = Drawing::DirectXGraphics::GetInstance();
    return graphics->device->GetRenderTargetData(*graphics->screen->target, pixels);
  }

public:
  std::shared_ptr<Platform::FakeInputDevice> input;

private:
  Scenes::SceneManager* scenes;
  Times::FPSManager& gate;
  Scenes::ScenarioScene* play = nullptr;
};

double Worst(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}
double MedianOf(const std::vector<double>& values) { return values.empty() ? 0.0 : Median(values); }

void Report(const std::string& situation, const Figures& figures) {
  std::printf("== %s: %zu traced frames, %zu plain frames\n", situation.c_str(), figures.tracedFrames.size(),
              figures.plainFrames.size());
  std::printf("  %-26s %9s %9s %7s\n", "step (traced frames)", "median", "worst", "frames");
  auto row = [](const std::string& name, const std::vector<double>& values) {
    const long present = std::count_if(values.begin(), values.end(), [](double v) { return v > 0.0; });
    std::printf("  %-26s %9.3f %9.3f %7ld\n", name.c_str(), MedianOf(values), Worst(values), present);
  };
  for (const char* first : {"input", "update", "record"})
    if (figures.steps.count(first)) row(first, figures.steps.at(first));
  for (const auto& [name, values] : figures.steps)
    if (name != "input" && name != "update" && name != "record") {
      std::vector<double> padded = values;
      padded.resize(figures.tracedFrames.size(), 0.0);
      row(name, padded);
    }
  row("frame, traced", figures.tracedFrames);
  row("frame, plain", figures.plainFrames);
  const double interval = 1000.0 / 60.0;
  const long late = std::count_if(figures.gaps.begin(), figures.gaps.end(), [&](double g) { return g > 2 * interval; });
  std::printf("  plain rounds: %.1f%% of one core, %.1f frames shown a second, gap median %.1f ms worst %.1f ms, "
              "%ld gaps over two intervals\n",
              figures.wallSeconds > 0 ? 100.0 * figures.cpuSeconds / figures.wallSeconds : 0.0,
              figures.wallSeconds > 0 ? figures.shown / figures.wallSeconds : 0.0, MedianOf(figures.gaps),
              Worst(figures.gaps), late);
  if (!figures.latencies.empty()) {
    std::vector<double> sorted = figures.latencies;
    std::sort(sorted.begin(), sorted.end());
    std::printf("  click released to next frame shown: median %.1f ms [%.1f-%.1f] over %zu clicks\n", Median(sorted),
                sorted.front(), sorted.back(), sorted.size());
  }
}

bool WriteScripts(const std::string& root) {
  for (const auto& [name, lines] : kSituations) {
    std::ofstream out(root + "/Resource/Scenario/bench_" + name + ".qz", std::ios::binary);
    for (const auto* part : {&kStage, &lines})
      for (const std::string& line : *part) out << line << "\r\n";
    if (!out) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "all";
  const int rounds = argc > 2 ? std::max(2, std::atoi(argv[2])) : FullOrShort(6, 2);
  std::vector<std::string> situations;
  for (const auto& [name, lines] : kSituations)
    if (which == "all" || which == name) situations.push_back(name);
  if (situations.empty()) {
    std::fprintf(stderr, "usage: bench_frame_steps [letters|fade|exchange|all] [ROUNDS]\n");
    return 2;
  }
  std::string root;
  if (!UseSampleGame(ORVANE_TOOLS, root) || !WriteScripts(root)) {
    std::fprintf(stderr, "the sample game was not built\n");
    return 1;
  }
  auto input = Platform::FakeInputDevice::Install();
  if (!theApp.InitInstance()) {
    std::fprintf(stderr, "the engine did not start\n");
    return 1;
  }
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  backBufferFramebuffer = graphics->device->GetBackBuffer()->Framebuffer();
  InstallTracer();

  Bench bench;
  bench.input = input;
  std::mt19937 random(43);
  std::map<std::string, Figures> figures;
  // Situations in turns, traced and plain rounds in turns within each.
  for (int round = 0; round < rounds; ++round)
    for (const std::string& situation : situations) bench.Round(situation, round % 2 == 0, figures[situation], random);
  for (const std::string& situation : situations) Report(situation, figures[situation]);

  theApp.GetMainWnd()->closeAllowed = 1;
  theApp.GetMainWnd()->OnClose();
  theApp.ExitInstance();
  std::system(("rm -rf '" + root + "'").c_str());
  return 0;
}
