// One frame of a full stage updated and drawn through the object manager: 2 backgrounds,
// 4 characters' worth of boards, 2 animations and a screen of 30 buttons; against the
// same quads drawn straight through the graphics device into the same screen target in
// the same run (one prepared vertex buffer and world matrix per quad). Both are shown,
// and the device carries out every frame whole, as recorded.
//   bench_stage_draw [FRAMES]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "controls/Button.h"
#include "BenchSupport.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "io/FileManager.h"
#include "objects/Animation.h"
#include "objects/Background.h"
#include "objects/ObjectManager.h"
#include "platform/system/Folders.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;

// Builds the stage in `stage`; the texture folder holds its pictures.
void BuildStage(Objects::ObjectManager& stage, const std::string& textures) {
  AddStagePictures(stage, textures);
  for (int i = 0; i < 2; ++i) {
    auto animation = std::make_unique<Objects::Animation>();
    animation->imageFile = textures + "Animation\\sheet.png";
    for (int frame = 0; frame < 4; ++frame) {
      auto part = std::make_unique<Objects::AnimationParts>();
      part->duration = 3;
      part->rect = {frame * 128, 0, 128, 128};
      animation->frames.push_back(std::move(part));
    }
    animation->x = static_cast<float>(100 + i * 600);
    animation->y = 80;
    animation->alpha = 255;
    animation->playMode = Objects::Loop;
    animation->Initialize();
    stage.Add(std::move(animation), Objects::EffectUpper);
  }
  for (int i = 0; i < 30; ++i) {
    auto button = std::make_unique<Controls::Button>();
    button->imageFile = "buttons.png";
    button->normalRect = {0, 0, 120, 32};
    button->hoverRect = {120, 0, 0, 0};
    button->pressedRect = {240, 0, 0, 0};
    button->disabledRect = {360, 0, 0, 0};
    button->x = static_cast<float>(20 + (i % 6) * 160);
    button->y = static_cast<float>(300 + (i / 6) * 48);
    button->alpha = 255;
    button->selected = i % 7 == 0 ? 1 : 0;
    button->Initialize();
    stage.Add(std::move(button), Objects::UI);
  }
}

std::vector<DrawnQuad> QuadsOf(Objects::ObjectManager& stage) {
  std::vector<DrawnQuad> quads;
  for (const auto& layer : stage.layers) {
    for (const auto& held : layer) {
      Objects::Object* object = held.get();
      Drawing::TextureBoard* board = nullptr;
      if (auto* picture = dynamic_cast<Objects::BoardObject*>(object)) board = picture->board;
      if (auto* animation = dynamic_cast<Objects::Animation*>(object)) board = animation->board;
      if (auto* button = dynamic_cast<Controls::Button*>(object)) board = button->board;
      if (board)
        quads.push_back({board, Platform::Matrix::Translation(object->x + board->x, object->y + board->y, 0.0f)});
    }
  }
  return quads;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : FullOrShort(300, 60);
  const std::filesystem::path base =
      std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "bench-stage";
  const std::filesystem::path textures = StageGameFolder(base, kWidth, kHeight);
  auto picture = [&textures](const std::string& relative) { return (textures / relative).string(); };
  WritePng(picture("Animation/sheet.png"), 512, 128, 3);
  WritePng(picture("UI/buttons.png"), 480, 32, 5);

  BenchScreen screen(kWidth, kHeight);
  if (!screen.Ready()) return 1;
  IO::FileManager files;
  Objects::ObjectManager stage;
  BuildStage(stage, files.GetPath(IO::Texture));

  auto stageFrame = [&] {
    screen.InTarget([&] {
      stage.UpdateAll();
      stage.DrawAll();
    });
  };
  stageFrame();
  const std::vector<DrawnQuad> quads = QuadsOf(stage);
  StraightQuads straight(*screen.Device(), quads);
  auto straightFrame = [&] { screen.InTarget([&] { straight.Draw(); }); };

  const auto [e, r] = TimeInTurns(stageFrame, straightFrame, 20, frames);
  std::printf("stage of %zu quads (2 backgrounds, 4 characters, 2 animations, 30 buttons), median of %d frames:\n",
              quads.size(), frames);
  std::printf("  object manager update + draw %.3f ms, straight through the device %.3f ms, ratio %.3f\n", e, r,
              e / r);
  stage.Shutdown();
  Platform::OverrideExecutableFolder("");
  std::filesystem::remove_all(base);
  return 0;
}
