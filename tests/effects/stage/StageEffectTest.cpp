#include "StageEffectTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>

#include "effects/Random.h"
#include "io/FileManager.h"
#include "objects/BoardObject.h"
#include "objects/ObjectManager.h"
#include "platform/gl/ImageCodec.h"
#include "util/TextUtility.h"

namespace {

void WriteFile(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(target.parent_path());
  std::ofstream(target, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void PutInt(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

void StageEffectTest::SetUp() {
  Start(1024, 576);
  Effects::Random::Seed(1);
  effects = Effects::EffectManager::GetInstance();
  stage = Effects::EffectManager::CurrentStage();
  ASSERT_TRUE(effects && stage);
  auto background = std::make_unique<Objects::BoardObject>();
  background->board = Boards().CreateBlankBoard(gameWidth, gameHeight, 0);
  background->alpha = 255;
  background->colorLeftTop = background->colorLeftBottom = kRed;
  background->colorRightTop = background->colorRightBottom = kRed;
  stage->Add(std::move(background), Objects::BackgroundLower);
}

void StageEffectTest::WritePicture(const std::string& relative, int width, int height, std::uint32_t argb) const {
  std::vector<std::uint8_t> bgra;
  for (int i = 0; i < width * height; ++i)
    for (int shift : {0, 8, 16, 24}) bgra.push_back(static_cast<std::uint8_t>(argb >> shift));
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(Platform::EncodePng(bgra.data(), width, height, png));
  WriteFile(Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Texture) + relative), png);
}

void StageEffectTest::WriteAnimation(const std::string& name, std::uint32_t argb) const {
  const std::string sheet = name + ".png";
  WritePicture("Animation/" + sheet, 128, 64, argb);
  std::vector<std::uint8_t> frm;
  PutInt(frm, static_cast<std::uint32_t>(sheet.size()));
  frm.insert(frm.end(), sheet.begin(), sheet.end());
  for (std::uint32_t value : {128u, 64u, 64u, 64u, 2u, 100u, 0u, 100u, 1u}) PutInt(frm, value);
  WriteFile(Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Texture) + "Animation/" + name + ".frm"), frm);
}

Effects::Effect* StageEffectTest::Add(const std::string& name, const std::string& argument) {
  return effects->AddToScene(effects->Create(name, "", argument));
}

std::vector<std::uint8_t> StageEffectTest::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    stage->UpdateAll();
    Scenes::SceneManager::GetInstance()->Update();
  }
  return Drawn([this] { stage->DrawAll(); });
}

bool StageEffectTest::OnStage(const Effects::Effect* effect) const {
  std::list<Objects::Object*> held;
  for (int layer = 0; layer < Objects::LayerCount; ++layer) stage->CollectLayer(layer, held);
  return std::find(held.begin(), held.end(), effect) != held.end();
}
