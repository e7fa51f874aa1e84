// "好感度上昇", "ハート型のアザ" and "ウイルス回想" together over a full stage at 1024 x 576,
// each started again when it ends, against the same stage with the same quads (sparkles,
// pictures, hearts, veil and tiles) drawn straight, without the effects' steps. Frame
// times are medians of frames run in turns; the CPU share is the process's CPU time over
// frames paced at 60 fps.
//   bench_affection_effects [FRAMES]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "BenchSupport.h"
#include "effects/Random.h"
#include "effects/character/AffectionEffects.h"
#include "effects/character/HeartEffect.h"
#include "effects/character/VirusEffects.h"
#include "io/FileManager.h"
#include "util/TextUtility.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;
constexpr int kCell = 64;

void PutInt(std::ofstream& out, int value) {
  const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 24)};
  out.write(bytes, 4);
}

// "Animation/<name>.frm" over a sheet of four cells of 50 ms.
void WriteSheet(const std::filesystem::path& textures, const std::string& name, unsigned seed) {
  const std::filesystem::path animation = textures / "Animation";
  WritePng((animation / (name + ".png")).string(), kCell * 4, kCell, seed);
  std::ofstream out(animation / (name + ".frm"), std::ios::binary);
  const std::string image = name + ".png";
  PutInt(out, static_cast<int>(image.size()));
  out.write(image.data(), static_cast<std::streamsize>(image.size()));
  for (int value : {kCell * 4, kCell, kCell, kCell, 4}) PutInt(out, value);
  for (int frame = 0; frame < 4; ++frame) {
    PutInt(out, 50);
    PutInt(out, frame);
  }
}

void WriteContent(const std::filesystem::path& textures) {
  // Names on disk are UTF-8; the engine's are cp932.
  const std::filesystem::path effect = textures / "Effect";
  WritePng((effect / Utility::ToUtf8("好感度上昇") / "koukan_up_ch01.png").string(), 64, 64, 3);
  WritePng((effect / Utility::ToUtf8("ハートのアザ") / "heart_s.png").string(), 256, 256, 4);
  WritePng((effect / Utility::ToUtf8("ハートのアザ") / "heart_red_s.png").string(), 256, 256, 5);
  WritePng((effect / Utility::ToUtf8("ウイルス") / "virus_memory.png").string(), 512, 512, 6);
  WriteSheet(textures, "LoveUp01", 7);
  WriteSheet(textures, "LoveUp02", 8);
}

// The three effects, each made again once it has ended.
struct Trio {
  void StartAgainWhenDone() {
    if (!loveUp || loveUp->IsFinished()) {
      loveUp = std::make_unique<Effects::LoveUpEffect>();
      loveUp->position = "立ち絵中";
      loveUp->Initialize();
    }
    if (!heart || heart->IsFinished()) {
      heart = std::make_unique<Effects::HeartEffect>();
      heart->Initialize();
    }
    if (!memory) {
      memory = std::make_unique<Effects::VirusMemoryEffect>();
      memory->Initialize();
    }
  }
  void Step() {
    StartAgainWhenDone();
    loveUp->Update();
    heart->Update();
    memory->Update();
  }
  void Draw() {
    loveUp->Draw();
    heart->Draw();
    memory->Draw();
  }
  // Every quad the three draw, in their order.
  std::vector<Drawing::TextureBoard*> Quads() const {
    std::vector<Drawing::TextureBoard*> quads;
    for (const auto& particle : loveUp->particles) quads.push_back(particle->board);
    for (const auto& sprite : loveUp->sprites) quads.push_back(sprite->board);
    for (const auto& particle : heart->particles) quads.push_back(particle->board);
    quads.push_back(heart->mark->board);
    quads.push_back(heart->glow->board);
    quads.push_back(memory->veil);
    for (const auto& particle : memory->particles) quads.push_back(particle->board);
    for (const auto& sprite : memory->sprites) quads.push_back(sprite->board);
    return quads;
  }

  std::unique_ptr<Effects::LoveUpEffect> loveUp;
  std::unique_ptr<Effects::HeartEffect> heart;
  std::unique_ptr<Effects::VirusMemoryEffect> memory;
};

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : FullOrShort(300, 60);
  const std::filesystem::path base =
      std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "bench-affection";
  WriteContent(StageGameFolder(base, kWidth, kHeight));
  {
    BenchScreen screen(kWidth, kHeight);
    if (!screen.Ready()) return 1;
    screen.settings.position.characterCenter = {464, 200};
    IO::FileManager files;
    Objects::ObjectManager stage;
    AddStagePictures(stage, files.GetPath(IO::Texture));
    Effects::Random::Seed(1);
    Trio trio;
    trio.StartAgainWhenDone();

    auto withEffects = [&] {
      screen.InTarget([&] {
        trio.Step();
        stage.UpdateAll();
        stage.DrawAll();
        trio.Draw();
      });
    };
    auto quadsOnly = [&] {
      screen.InTarget([&] {
        stage.UpdateAll();
        stage.DrawAll();
        for (Drawing::TextureBoard* quad : trio.Quads())
          if (quad) quad->Draw(nullptr);
      });
    };
    const auto [effected, plain] = TimeInTurns(withEffects, quadsOnly, 20, frames);
    const double effectedShare = CpuShare(withEffects, frames);
    const double plainShare = CpuShare(quadsOnly, frames);
    std::printf("好感度上昇 + ハート型のアザ + ウイルス回想 over a stage of 6 pictures (%zu quads), median of %d frames:\n",
                trio.Quads().size(), frames);
    std::printf("  the effects %.3f ms (CPU %.1f%% at 60 fps), the same quads drawn straight %.3f ms (CPU %.1f%%), "
                "ratio %.2f\n",
                effected, effectedShare, plain, plainShare, effected / plain);
    stage.Shutdown();
  }
  Platform::OverrideExecutableFolder("");
  std::filesystem::remove_all(base);
  return 0;
}
