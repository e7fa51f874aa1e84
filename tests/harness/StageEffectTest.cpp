/*
 * Builds a headless 1024 x 576 stage for effect tests and fills it on demand with boards,
 * characters and files written into the texture folder. SetUp starts the graphics, seeds the
 * effects' random numbers and lays one full-size board on the lowest background layer; Paint
 * recolours that same board. Effects are created by name through the effect manager and handed to
 * it to place. Step advances the stage before the scene manager, and Frames repeats Step and then
 * draws once. OnStage and Holds only search the stage's layers, one by object address and one by
 * name.
 */
#include "harness/StageEffectTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>

#include "effects/Random.h"
#include "io/FileManager.h"
#include "objects/BoardObject.h"
#include "objects/Character.h"
#include "objects/ObjectManager.h"
#include "platform/gl/ImageCodec.h"
#include "util/TextUtility.h"

namespace {

// Creates any missing folders first, so a test can write into subfolders of the texture folder
// that the game does not ship.
void WriteFile(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(target.parent_path());
  std::ofstream(target, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Appends the value low byte first: 0x01020304 gives 04 03 02 01.
void PutInt(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

void StageEffectTest::SetUp() {
  Start(1024, 576);
  // The seed is fixed at 1 so that effects drawing random numbers give the same pixels on every
  // run.
  Effects::Random::Seed(1);
  effects = Effects::EffectManager::GetInstance();
  stage = Effects::EffectManager::CurrentStage();
  ASSERT_TRUE(effects && stage);
  // The background covers the whole game area, so any pixel that no effect touches reads as kRed
  // or as the colour last given to Paint.
  background = AddBoard(Objects::BackgroundLower, 0, 0, gameWidth, gameHeight, kRed);
}

void StageEffectTest::Paint(std::uint32_t argb) {
  // All four corner colours are set to the same value, so the board stays one flat colour instead
  // of a gradient.
  background->colorLeftTop = background->colorLeftBottom = argb;
  background->colorRightTop = background->colorRightBottom = argb;
}

Objects::BoardObject* StageEffectTest::AddBoard(int layer, int x, int y, int width, int height, std::uint32_t argb) {
  auto board = std::make_unique<Objects::BoardObject>();
  board->board = Boards().CreateBlankBoard(width, height, 0);
  board->x = static_cast<float>(x);
  board->y = static_cast<float>(y);
  board->alpha = 255;
  board->colorLeftTop = board->colorLeftBottom = board->colorRightTop = board->colorRightBottom = argb;
  // The stage takes ownership of the board; the pointer returned stays usable only while the stage
  // holds it.
  return static_cast<Objects::BoardObject*>(stage->Add(std::move(board), layer));
}

Objects::Character* StageEffectTest::AddCharacter(int layer, const std::string& name, int x, int y) {
  auto character = std::make_unique<Objects::Character>();
  character->name = name;
  character->x = static_cast<float>(x);
  character->y = static_cast<float>(y);
  character->alpha = 255;
  return static_cast<Objects::Character*>(stage->Add(std::move(character), layer));
}

void StageEffectTest::WritePicture(const std::string& relative, int width, int height, std::uint32_t argb) const {
  std::vector<std::uint8_t> bgra;
  // The shifts 0, 8, 16 and 24 emit blue, green, red and alpha in that order: 0xFFFF0000 becomes
  // the bytes 00 00 FF FF for each pixel.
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
  // The file starts with the sheet's file name, prefixed by its length, followed by nine fixed
  // values written with PutInt.
  PutInt(frm, static_cast<std::uint32_t>(sheet.size()));
  frm.insert(frm.end(), sheet.begin(), sheet.end());
  for (std::uint32_t value : {128u, 64u, 64u, 64u, 2u, 100u, 0u, 100u, 1u}) PutInt(frm, value);
  WriteFile(Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Texture) + "Animation/" + name + ".frm"), frm);
}

Effects::Effect* StageEffectTest::Add(const std::string& name, const std::string& argument) {
  return AddAt(name, "", argument);
}

Effects::Effect* StageEffectTest::AddAt(const std::string& name, const std::string& position,
                                        const std::string& argument) {
  // Create builds the effect from its name, position word and argument; AddToScene then places it
  // the way the effect command does.
  return effects->AddToScene(effects->Create(name, position, argument));
}

void StageEffectTest::Step() {
  // The stage is updated before the scene manager, following the play screen's frame order.
  stage->UpdateAll();
  Scenes::SceneManager::GetInstance()->Update();
}

std::vector<std::uint8_t> StageEffectTest::Frames(int count) {
  for (int i = 0; i < count; ++i) Step();
  // With a count of 0 nothing is updated and the current stage is only drawn.
  return Drawn([this] { stage->DrawAll(); });
}

bool StageEffectTest::OnStage(const Effects::Effect* effect) const {
  std::list<Objects::Object*> held;
  // Every layer is gathered into one list, and the effect is then matched by address.
  for (int layer = 0; layer < Objects::LayerCount; ++layer) stage->CollectLayer(layer, held);
  return std::find(held.begin(), held.end(), effect) != held.end();
}

bool StageEffectTest::Holds(int layer, const std::string& name) const { return stage->FindInLayer(layer, name) != nullptr; }
