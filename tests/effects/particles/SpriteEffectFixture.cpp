/*
 * Sets up a headless 1024 x 576 stage for the sprite effect tests and writes their content. SetUp
 * seeds the generator with 20, sets the three characters' positions and puts a black board on
 * BackgroundLower. The writers build flat PNGs, 64-pixel-cell sheets with their .frm descriptions,
 * and sound copies under the FileManager's texture and sound folders. Paths are built in cp932 and
 * converted to UTF-8 before they reach the filesystem. Frame moves the clock, then updates the
 * stage and the scene manager, and Screen draws without updating.
 */
#include "effects/particles/SpriteEffectFixture.h"

#include <filesystem>
#include <fstream>

#include "effects/EffectManager.h"
#include "effects/Random.h"
#include "io/FileManager.h"
#include "objects/BoardObject.h"
#include "platform/gl/ImageCodec.h"
#include "settings/SettingManager.h"
#include "util/TextUtility.h"

namespace {

// Cell edge in pixels, both for the sheets' images and their .frm cell sizes.
constexpr int kCell = 64;
// 16 ms of clock per frame.
constexpr std::uint32_t kFrameStep = 16;

// Creates any missing folders and overwrites an existing file.
void WriteFile(const std::string& cp932Path, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path target(Utility::ToUtf8(cp932Path));
  std::filesystem::create_directories(target.parent_path());
  std::ofstream(target, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Pixels are laid out B, G, R, A from an ARGB value: 0xFF00FF00 becomes 00 FF 00 FF. A failed
// encode fails the test but still returns the buffer.
std::vector<std::uint8_t> FlatPng(int width, int height, std::uint32_t argb) {
  std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < bgra.size(); i += 4) {
    bgra[i] = argb & 0xFF;
    bgra[i + 1] = (argb >> 8) & 0xFF;
    bgra[i + 2] = (argb >> 16) & 0xFF;
    bgra[i + 3] = argb >> 24;
  }
  std::vector<std::uint8_t> png;
  EXPECT_TRUE(Platform::EncodePng(bgra.data(), width, height, png));
  return png;
}

// Little-endian, four bytes: 64 becomes 40 00 00 00.
void PutInt(std::vector<std::uint8_t>& bytes, int value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

void SpriteEffectFixture::SetUp() {
  Start(1024, 576);
  Effects::Random::Seed(20);
  auto& places = Setting::SettingManager::GetInstance()->position;
  // All three characters share y 200.
  places.characterLeft = {kLeftLayerX, 200};
  places.characterCenter = {kCentreLayerX, 200};
  places.characterRight = {kRightLayerX, 200};
  stage = Effects::EffectManager::CurrentStage();
  ASSERT_NE(stage, nullptr);
  auto board = std::make_unique<Objects::BoardObject>();
  board->board = Boards().CreateBlankBoard(gameWidth, gameHeight, 0);
  board->alpha = 255;
  // The board is owned by the stage; the pointer is kept only for Paint.
  background = stage->Add(std::move(board), Objects::BackgroundLower);
  Paint(kBlack);
}

void SpriteEffectFixture::WriteContent() const {
  WritePicture("好感度上昇", "koukan_up_ch01.png", 64, kLoveUpFirst);
  WritePicture("好感度上昇", "koukan_up_ch02.png", 64, kLoveUpSecond);
  WritePicture("ウイルス", "koukan_up_02_10.png", 64, kVirusPicture);
  WritePicture("ウイルス", "virus_memory.png", 512, kVirusTile);
  for (const auto& [file, colour] : {std::pair{"neko_naka.png", kCatInner}, std::pair{"neko_base.png", kCatBase},
                                     std::pair{"ookami_naka.png", kWolfInner}, std::pair{"ookami_base.png", kWolfBase}})
    WritePicture("ルート好感度", file, 512, colour);
  WritePicture("ハートのアザ", "heart_s.png", 256, kHeartMark);
  WritePicture("ハートのアザ", "heart_red_s.png", 256, kHeartGlow);
  WritePicture("ゼロウ死亡", "feather.png", 64, kFeather);
  // These sheets use the default 4 frames.
  for (const char* sheet : {"LoveUp01", "LoveUp02", "Virus01"}) WriteSheet(sheet, kGreenSparkle);
  WriteSheet("hoshi_black01", kBlueSparkle);
  for (const char* sound : {"S_se_007", "SE_cat_3", "SE_wolf_3", "SE_human_3"}) WriteSound(sound);
}

void SpriteEffectFixture::WritePicture(const std::string& folder, const std::string& file, int size,
                                       std::uint32_t argb) const {
  WritePicture(folder, file, size, size, argb);
}

void SpriteEffectFixture::WritePicture(const std::string& folder, const std::string& file, int width, int height,
                                       std::uint32_t argb) const {
  const std::string texture = IO::FileManager::GetInstance()->GetPath(IO::Texture);
  WriteFile(texture + "Effect/" + folder + "/" + file, FlatPng(width, height, argb));
}

void SpriteEffectFixture::WriteSheet(const std::string& name, std::uint32_t argb, int frames) const {
  const std::string animation = IO::FileManager::GetInstance()->GetPath(IO::Texture) + "Animation/";
  // One row of `frames` cells: 256 x 64 for four frames.
  WriteFile(animation + name + ".png", FlatPng(kCell * frames, kCell, argb));
  std::vector<std::uint8_t> frm;
  const std::string image = name + ".png";
  // The .frm layout: the image name's length and bytes, then sheet width, height, cell width, cell
  // height and frame count, then a duration of 50 and a cell index for each frame. "LoveUp01.png"
  // is prefixed with 12.
  PutInt(frm, static_cast<int>(image.size()));
  frm.insert(frm.end(), image.begin(), image.end());
  for (int value : {kCell * frames, kCell, kCell, kCell, frames}) PutInt(frm, value);
  for (int frame = 0; frame < frames; ++frame) {
    PutInt(frm, 50);
    PutInt(frm, frame);
  }
  WriteFile(animation + name + ".frm", frm);
}

void SpriteEffectFixture::WriteSound(const std::string& name) const {
  const std::filesystem::path target =
      Utility::ToUtf8(IO::FileManager::GetInstance()->GetPath(IO::Sound)) + "SE/" + name + ".ogg";
  std::filesystem::create_directories(target.parent_path());
  // Overwriting lets a test write the same sound more than once.
  std::filesystem::copy_file(std::string(ORVANE_FIXTURES) + "/sound/tone440_stereo_half_second.ogg", target,
                             std::filesystem::copy_options::overwrite_existing);
}

void SpriteEffectFixture::Paint(std::uint32_t argb) {
  // All four corners take the colour, so the board shows one flat colour.
  background->colorLeftTop = background->colorLeftBottom = argb;
  background->colorRightTop = background->colorRightBottom = argb;
}

Effects::Effect* SpriteEffectFixture::Add(const std::string& name, const std::string& position,
                                          const std::string& argument) {
  auto* effects = Effects::EffectManager::GetInstance();
  // Returns whatever AddToScene returns for the created effect.
  return effects->AddToScene(effects->Create(name, position, argument));
}

void SpriteEffectFixture::Frame() {
  // The clock moves first, so the first update after SetUp sees 1016 ms.
  clock.Advance(kFrameStep);
  stage->UpdateAll();
  Scenes::SceneManager::GetInstance()->Update();
}

void SpriteEffectFixture::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

// Returns 0 for an effect not on the stage, and `limit` when it has not left within that many
// frames.
int SpriteEffectFixture::FramesUntilGone(const Effects::Effect* effect, int limit) {
  int frames = 0;
  while (OnStage(effect) && frames < limit) {
    Frame();
    ++frames;
  }
  return frames;
}

bool SpriteEffectFixture::OnStage(const Effects::Effect* effect) const {
  // Only pointers are compared, so the effect is never dereferenced.
  for (const auto& layer : stage->layers)
    for (const auto& held : layer)
      if (held.get() == effect) return true;
  return false;
}

std::vector<std::uint8_t> SpriteEffectFixture::Screen() {
  return Drawn([this] { stage->DrawAll(); });
}
