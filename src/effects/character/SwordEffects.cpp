/*
 * Plays sword strokes as timed still pictures. Each sword class hands FrameImageEffect a fixed
 * table of rows, and Initialize turns every row into one FrameImage whose additive board is
 * placed, scaled and hidden. Update then moves each picture on its own clock from waiting to shown
 * to done, switching its board alpha between zero and the table's shown alpha. Draw draws every
 * board each frame. Initialize must run before Update, because the images exist only from then;
 * Release frees the boards, and the destructor calls it.
 */
#include "effects/character/SwordEffects.h"

#include <algorithm>

#include "effects/EffectSupport.h"
#include "graphics/TextureBoardManager.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "剣戟", &Make<SwordEffect>);
ORVANE_REGISTER(EffectRegistrar, "突き", &Make<SwordAttackEffect>);
ORVANE_REGISTER(EffectRegistrar, "斬戟", &Make<SwordCutEffect>);

// Every stroke picture lies in one folder; "Zan_03.png" and "zan_03.png" are one file.
constexpr const char* kFolder = "剣戟/";

using Row = FrameImageEffect::Row;

// Each row is picture, x, y, wait, show, scale. For {Zan_03.png, 0, 0, 7, 3, 1.2}, wait counts 7
// down to 0 over Updates 1 to 7, and the picture turns shown on Update 8. Show counts 3 down to 0
// over Updates 9 to 11, and the picture is done on Update 12, so it is drawn visibly for show + 1
// = 4 frames.
constexpr Row kSwordTable[] = {
    {"Zan_01.png", 0, 0, 0, 2, 1.0f},     {"Zan_02.png", 0, 0, 2, 5, 1.0f},     {"Zan_03.png", 0, 0, 7, 3, 1.2f},
    {"Zan_04.png", 0, 0, 9, 3, 1.6f},     {"Zan_07.png", 512, 0, 30, 2, 1.0f},  {"Zan_08.png", 512, 0, 32, 5, 1.0f},
    {"Zan_03.png", 512, 0, 37, 3, 1.2f},  {"Zan_04.png", 512, 0, 40, 3, 1.6f},  {"Zan_05.png", 256, 0, 60, 2, 1.0f},
    {"Zan_06.png", 256, 0, 62, 5, 1.0f},  {"Zan_03.png", 256, 0, 67, 3, 1.2f},  {"Zan_04.png", 256, 0, 70, 3, 1.6f},
};

constexpr Row kSwordAttackTable[] = {
    {"tuki_01.png", 385, 161, 0, 2, 1.0f},  {"tuki_02.png", 385, 161, 2, 4, 1.0f},
    {"zan_03.png", 257, 33, 6, 3, 0.8f},    {"zan_04.png", 257, 33, 9, 2, 1.0f},
    {"tuki_01.png", 125, 300, 26, 2, 1.0f}, {"tuki_02.png", 125, 300, 28, 4, 1.0f},
    {"zan_03.png", -3, 172, 32, 3, 0.8f},   {"zan_04.png", -3, 172, 35, 2, 1.0f},
    {"tuki_01.png", 643, 303, 52, 2, 1.0f}, {"tuki_02.png", 643, 303, 54, 4, 1.0f},
    {"zan_03.png", 515, 175, 58, 3, 0.8f},  {"zan_04.png", 515, 175, 61, 2, 1.0f},
    {"tuki_01.png", 253, 57, 78, 2, 1.0f},  {"tuki_02.png", 253, 57, 80, 4, 1.0f},
    {"zan_03.png", 125, -75, 84, 3, 0.8f},  {"zan_04.png", 125, -75, 87, 2, 1.0f},
};

// Placed by the layer: no places of their own.
constexpr Row kSwordCutTable[] = {
    {"zan3_01.png", 0, 0, 0, 5, 1.0f},
    {"zan3_02.png", 0, 0, 5, 7, 1.0f},
    {"zan3_03.png", 0, 0, 12, 8, 1.2f},
};

// The count comes from the array's type, so it always matches the rows given.
template <std::size_t N>
FrameImageEffect::Table TableOf(const Row (&rows)[N], float shownAlpha) {
  return {rows, N, shownAlpha};
}

}  // namespace

// The second argument is the alpha that Step gives a picture when it turns shown.
SwordEffect::SwordEffect() : FrameImageEffect(TableOf(kSwordTable, 128.0f)) {}
SwordAttackEffect::SwordAttackEffect() : FrameImageEffect(TableOf(kSwordAttackTable, 100.0f)) {}
SwordCutEffect::SwordCutEffect() : FrameImageEffect(TableOf(kSwordCutTable, 128.0f)) {}

void FrameImageEffect::Place(const Row& row, int& x, int& y) const {
  x = row.x;
  y = row.y;
}

// An empty or unknown layer puts the slash at -512, mostly off the left edge.
void SwordCutEffect::Place(const Row&, int& x, int& y) const {
  x = LayerX(position) - 512;
  y = 0;
}

// Place is called here rather than in the constructor, so an override such as SwordCutEffect's is
// the one that runs. A row whose board cannot be made still gets a FrameImage, so its timing runs
// and IsFinished waits for it. Boards start at alpha 0, so nothing shows while a picture waits.
void FrameImageEffect::Initialize() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  for (std::size_t i = 0; i < table.count; ++i) {
    const Row& row = table.rows[i];
    auto image = std::make_unique<FrameImage>();
    const std::string path = EffectPicturePath(kFolder, row.image);
    image->board = boards && !path.empty() ? boards->CreateBoardFromImage(path) : nullptr;
    if (image->board) {
      Place(row, image->board->x, image->board->y);
      image->board->scale = row.scale;
      SetBoardAlpha(*image->board, 0.0f);
      image->board->blendMode = Drawing::Additive;
    }
    image->scale = row.scale;
    image->wait = row.wait;
    image->show = row.show;
    image->state = FrameImage::Waiting;
    images.push_back(std::move(image));
  }
}

// The images are cleared after their boards are released, so the destructor's call after an
// explicit Release finds nothing left to release.
void FrameImageEffect::Release() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  for (const auto& image : images)
    if (boards) boards->ReleaseBoard(image->board);
  images.clear();
}

void FrameImageEffect::Step(FrameImage& image) const {
  switch (image.state) {
    case FrameImage::Waiting:
      if (image.wait < 1) {
        image.state = FrameImage::Shown;
        if (image.board) SetBoardAlpha(*image.board, table.shownAlpha);
      } else {
        --image.wait;
      }
      break;
    case FrameImage::Shown:
      if (image.show < 1) {
        image.state = FrameImage::Done;
        if (image.board) SetBoardAlpha(*image.board, 0.0f);
      } else {
        --image.show;
      }
      break;
    default: break;
  }
}

void FrameImageEffect::Update() {
  for (const auto& image : images) Step(*image);
}

void FrameImageEffect::Draw() {
  for (const auto& image : images)
    if (image->board) image->board->Draw(nullptr);
}

// An empty table has no image to wait for, so all_of is true and the effect ends at once.
int FrameImageEffect::IsFinished() {
  return std::all_of(images.begin(), images.end(),
                     [](const auto& image) { return image->state == FrameImage::Done; })
             ? 1
             : 0;
}

}  // namespace Effects
