// A 600 x 900 character drawn into the screen target every frame: the frames in which its
// picture is assembled again (a blink frame, a mouth frame) against the frames in which
// nothing changed, and the average frame of a character that blinks and talks (a new
// voice level every 3 frames, as the 50 ms reports come at 60 frames a second). Then the
// time to load a layout of 30 elements (10 boards, 10 buttons, 5 accessories, 5 scroll
// bars) from loose files, sheets decoded anew each time.
//   bench_character_layout [FRAMES]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "io/FileManager.h"
#include "objects/Character.h"
#include "objects/LayoutObject.h"
#include "objects/ObjectLoader.h"
#include "platform/system/Folders.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : FullOrShort(600, 60);
  const std::string root = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench-stage-" +
                           std::to_string(getpid());
  std::filesystem::create_directories(root + "/Program");
  const std::string make = "python3 '" ORVANE_TOOLS "/make_stage_bench.py' '" + root + "/Resource'";
  if (std::system(make.c_str()) != 0) return 1;
  Platform::OverrideExecutableFolder(root + "/Program/");
  BenchScreen screen(kWidth, kHeight);
  if (!screen.Ready()) return 1;
  screen.settings.voice.mouseThresholdLow = 2000;
  screen.settings.voice.mouseThresholdHigh = 8000;
  IO::FileManager files;

  Objects::ObjectLoader loader;
  std::unique_ptr<Objects::Object> loaded = loader.Load(files.GetPath(IO::Object) + "Character\\bench.qzobj");
  auto* character = dynamic_cast<Objects::Character*>(loaded.get());
  if (!character) {
    std::fprintf(stderr, "no character\n");
    return 1;
  }
  character->alpha = 255;
  character->x = 200;
  auto draw = [&] { screen.InTarget([&] { character->Draw(); }); };
  // A frame in which the mouth opens or closes against one without change, in turns,
  // with the animations and the blink held still.
  character->StopAnimations();
  character->eyes.enabled = 0;
  int turn = 0;
  const auto [changed, unchanged] = TimeInTurns(
      [&] {
        character->OnGain(++turn % 2 ? 60000 : 0, 100);
        draw();
      },
      draw, 10, frames);
  std::printf("character %dx%d: frame with the picture assembled %.3f ms, frame without change %.3f ms (medians)\n",
              character->GetWidth(), character->GetHeight(), changed, unchanged);

  // Blinking, animating and talking: a voice report every third frame.
  for (const auto* list : {&character->backAnimations, &character->frontAnimations})
    for (const auto& animation : *list) animation->playMode = Objects::Loop;
  character->ResetToIdle();
  std::vector<double> talking;
  for (int i = 0; i < frames; ++i) {
    const double start = NowMs();
    character->Update();
    if (i % 3 == 0) character->OnGain(static_cast<std::uint16_t>((i * 7919) % 12000), 100);
    draw();
    Platform::Gl::glFinish();
    talking.push_back(NowMs() - start);
  }
  std::printf("blinking and talking over %d frames: mean %.3f ms a frame, median %.3f ms\n", frames, Mean(talking),
              Median(talking));
  loaded.reset();

  std::vector<double> loads;
  std::size_t children = 0;
  for (int i = 0, runs = FullOrShort(30, 1); i < runs; ++i) {
    const double start = NowMs();
    Objects::LayoutObject layout;
    layout.Load("bench30");
    Platform::Gl::glFinish();
    loads.push_back(NowMs() - start);
    children = layout.children.size();
  }
  std::printf("load a layout of %zu elements (median of 30): %.3f ms\n", children, Median(loads));

  Platform::OverrideExecutableFolder("");
  std::filesystem::remove_all(root);
  return 0;
}
