// "雨", "黒い霧" and "桜" together over a full stage at 1024 x 576: the stage and the
// three effects updated and drawn through the object manager, against the same quads
// (stage pictures, 300 drops, the overlay and ten fog bands, thirty petals) drawn
// straight through the device. Frame times are medians of frames run in turns; the CPU
// share is the process's CPU time over frames paced at 60 fps.
//   bench_stage_weather [FRAMES]
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "BenchSupport.h"
#include "effects/Random.h"
#include "effects/stage/FogEffects.h"
#include "effects/stage/PetalEffects.h"
#include "effects/stage/RainEffects.h"
#include "io/FileManager.h"
#include "util/TextUtility.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Int32(int value) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
  return bytes;
}

// The cherry animations: one 64 x 64 cell each over a sheet of two.
void WritePetals(const std::filesystem::path& textures) {
  WritePng((textures / "Animation" / "petal.png").string(), 128, 64, 4);
  std::string frm = Int32(9) + "petal.png" + Int32(128) + Int32(64) + Int32(64) + Int32(64) + Int32(2);
  frm += Int32(100) + Int32(0) + Int32(100) + Int32(1);
  for (const char* name : {"sakura_eff_01", "sakura_eff_02", "sakura_eff_04"})
    WriteBytes(textures / "Animation" / (std::string(name) + ".frm"), frm);
}

// The world matrix a board draws under, as its own Draw makes it.
Platform::Matrix BoardWorld(const Drawing::TextureBoard& board, float parentX, float parentY) {
  using Platform::Matrix;
  const float halfWidth = static_cast<float>(board.vertex->width / 2);
  const float halfHeight = static_cast<float>(board.vertex->height / 2);
  return Matrix::Translation(-halfWidth, -halfHeight, 0.0f) * Matrix::Scaling(board.scale, board.scale, 0.0f) *
         Matrix::Translation(halfWidth, halfHeight, 0.0f) *
         Matrix::Translation(static_cast<float>(board.x) + parentX, static_cast<float>(board.y) + parentY, 0.0f);
}

void AddQuad(std::vector<DrawnQuad>& quads, Drawing::TextureBoard* board, float parentX = 0, float parentY = 0) {
  if (board && board->vertex) quads.push_back({board, BoardWorld(*board, parentX, parentY)});
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : FullOrShort(300, 60);
  const std::filesystem::path base =
      std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "bench-weather";
  const std::filesystem::path textures = StageGameFolder(base, kWidth, kHeight);
  // Names on disk are UTF-8; the engine's are cp932.
  const std::filesystem::path effect = textures / "Effect";
  WritePng((effect / Utility::ToUtf8("雨") / "rain02.png").string(), 16, 128, 0);
  WritePng((effect / Utility::ToUtf8("黒い霧") / "fog_s.png").string(), 512, 256, 6);
  WritePetals(textures);
  {
    BenchScreen screen(kWidth, kHeight);
    if (!screen.Ready()) return 1;
    IO::FileManager files;
    Objects::ObjectManager stage;
    AddStagePictures(stage, files.GetPath(IO::Texture));
    Effects::Random::Seed(1);
    auto rain = std::make_unique<Effects::RainEffect>();
    auto fog = std::make_unique<Effects::FogEffect>();
    auto sakura = std::make_unique<Effects::SakuraEffect>();
    for (Effects::Effect* effect : {static_cast<Effects::Effect*>(rain.get()), static_cast<Effects::Effect*>(fog.get()),
                                    static_cast<Effects::Effect*>(sakura.get())})
      effect->Initialize();
    const auto* rainHeld = rain.get();
    const auto* fogHeld = fog.get();
    const auto* sakuraHeld = sakura.get();
    stage.Add(std::move(fog), Objects::EffectLower);
    stage.Add(std::move(rain), Objects::EffectUpper);
    stage.Add(std::move(sakura), Objects::EffectUpper);

    auto stageFrame = [&] {
      screen.InTarget([&] {
        stage.UpdateAll();
        stage.DrawAll();
      });
    };
    // Past the petals' delays, so that all of them move.
    for (int i = 0, settling = FullOrShort(100, 1); i < settling; ++i) stageFrame();

    std::vector<DrawnQuad> quads;
    for (int layer = 0; layer < 2; ++layer)
      for (const auto& held : stage.layers[layer])
        if (auto* picture = dynamic_cast<Objects::BoardObject*>(held.get())) AddQuad(quads, picture->board);
    AddQuad(quads, fogHeld->overlay);
    for (const auto& band : fogHeld->bands) AddQuad(quads, band->board);
    for (int layer = Objects::CharacterLeft; layer < Objects::CharacterLeft + 4; ++layer)
      for (const auto& held : stage.layers[layer])
        if (auto* picture = dynamic_cast<Objects::BoardObject*>(held.get()))
          AddQuad(quads, picture->board, held->x, held->y);
    for (const auto& drop : rainHeld->drops) AddQuad(quads, drop->board);
    for (const auto& petal : sakuraHeld->petals)
      AddQuad(quads, petal->board, petal->Objects::Object::x, petal->Objects::Object::y);
    StraightQuads straight(*screen.Device(), quads);
    auto straightFrame = [&] { screen.InTarget([&] { straight.Draw(); }); };

    const auto [e, r] = TimeInTurns(stageFrame, straightFrame, 20, frames);
    const double effectShare = CpuShare(stageFrame, frames);
    const double straightShare = CpuShare(straightFrame, frames);
    std::printf("雨 + 黒い霧 + 桜 over a stage of 6 pictures (%zu quads), median of %d frames:\n", quads.size(), frames);
    std::printf("  effects updated and drawn %.3f ms (CPU %.1f%% at 60 fps), the same quads straight %.3f ms (CPU %.1f%%), "
                "ratio %.2f\n",
                e, effectShare, r, straightShare, e / r);
    stage.Shutdown();
  }
  Platform::OverrideExecutableFolder("");
  std::filesystem::remove_all(base);
  return 0;
}
