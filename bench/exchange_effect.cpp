// The per-pixel screen exchanges over a full stage at 1024 x 576: "場面転換エフェクト"
// (every pixel's alpha stepped by the mask's order) and the wipe from the left (a soft
// edge written column by column), each against the same stage with the same capture and
// cover drawn but not edited. Frame times are medians of frames run in turns; the CPU
// share is the process's CPU time over frames paced at 60 fps.
//   bench_exchange_effect [FRAMES]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "BenchSupport.h"
#include "effects/exchange/FadeExchangeEffects.h"
#include "effects/exchange/ScreenExchangeEffect.h"
#include "io/FileManager.h"
#include "objects/ICurrentScene.h"
#include "objects/ObjectManager.h"
#include "platform/system/Folders.h"
#include "util/TextUtility.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;

// The exchanges place their capture and cover on this stage.
class BenchStage : public Objects::ICurrentScene {
public:
  Objects::ObjectManager* GetObjectManager() override { return &stage; }
  std::string* GetPendingMenuButton() override { return nullptr; }
  Objects::ObjectManager stage;
};

// Keeps the exchange working: covering, then revealing, then covering again.
void KeepScreenExchangeGoing(Effects::ScreenExchangeEffect& effect) {
  if (effect.finished == 1) {
    effect.finished = 0;
    effect.Begin();
  } else if (effect.state == 1) {
    effect.End();
  }
}

void KeepWipeGoing(Effects::LeftFadeOutExchangeEffect& effect) {
  if (effect.finished == 1) {
    effect.finished = effect.endRequested = 0;
    effect.state = 0;
  } else if (effect.state == 1) {
    effect.state = 2;
  }
}

void Report(const char* name, BenchScreen& screen, Objects::ObjectManager& stage, const std::function<void()>& step,
            int frames) {
  auto edited = [&] {
    screen.InTarget([&] {
      step();
      stage.UpdateAll();
      stage.DrawAll();
    });
  };
  auto plain = [&] {
    screen.InTarget([&] {
      stage.UpdateAll();
      stage.DrawAll();
    });
  };
  const auto [e, p] = TimeInTurns(edited, plain, 20, frames);
  const double editedShare = CpuShare(edited, frames);
  const double plainShare = CpuShare(plain, frames);
  std::printf("%s over a stage of 6 pictures, median of %d frames:\n", name, frames);
  std::printf("  with the per-pixel pass %.3f ms (CPU %.1f%% at 60 fps), without %.3f ms (CPU %.1f%%), ratio %.2f\n",
              e, editedShare, p, plainShare, e / p);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : FullOrShort(300, 60);
  const std::filesystem::path base =
      std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "bench-exchange";
  const std::filesystem::path textures = StageGameFolder(base, kWidth, kHeight);
  // Names on disk are UTF-8; the engine's are cp932.
  const std::filesystem::path exchange = textures / "Effect" / Utility::ToUtf8("画面転換");
  WritePng((exchange / "screen.png").string(), kWidth, kHeight, 0);
  WritePng((exchange / "mask.png").string(), kWidth, kHeight, 7);
  WritePng((exchange / Utility::ToUtf8("黒演出.png")).string(), kWidth, kHeight, 0);

  {
    BenchScreen screen(kWidth, kHeight);
    if (!screen.Ready()) return 1;
    IO::FileManager files;
    BenchStage current;
    AddStagePictures(current.stage, files.GetPath(IO::Texture));
    screen.InTarget([&] { current.stage.DrawAll(); });

    Effects::ScreenExchangeEffect cover;
    cover.Initialize();
    cover.Begin();
    Report("場面転換エフェクト", screen, current.stage,
           [&] {
             KeepScreenExchangeGoing(cover);
             cover.Update();
           },
           frames);
    cover.Release();

    Effects::LeftFadeOutExchangeEffect wipe;
    wipe.Initialize();
    Report("フェード左からエフェクト", screen, current.stage,
           [&] {
             KeepWipeGoing(wipe);
             wipe.Update();
           },
           frames);
    wipe.Release();
    current.stage.Shutdown();
  }
  Platform::OverrideExecutableFolder("");
  std::filesystem::remove_all(base);
  return 0;
}
