/*
 * Registers two background effects that look up a row by the argument in a fixed table and place
 * one additive glow board at each of the row's places, tinted with the row's colours. Each Update
 * moves the vertex alpha of each moving board by a fixed step and turns it between a lower and an
 * upper bound. Neither effect ever reports itself finished. Boards that fail to load are left out,
 * so the shared drawing and release helpers can assume every stored board exists.
 */
#include "effects/stage/BgLampStarEffects.h"

#include <algorithm>

#include "effects/EffectSupport.h"
#include "effects/Random.h"
#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "背景ランプ", &Make<BgLampEffect>);
ORVANE_REGISTER(EffectRegistrar, "背景星", &Make<BgStarEffect>);

// The alpha change per frame and the two alphas where a flickering lamp turns.
struct FlickerProfile {
  int step;
  int lower;
  int upper;
};
// Indexed by Lamp::kind, which AddLamps clamps to 0..2. Example for profile 2: dimming from 150 by
// 8 first drops below 100 at 94, turns, and climbs back to 150, where it dims again.
constexpr FlickerProfile kProfiles[3] = {{4, 50, 255}, {2, 50, 200}, {8, 100, 150}};

// Star alpha is clamped to 150..250. Example: a star at 230 dims 222, 214, ... and reaches 150
// after ten steps, then brightens to 246 and is clamped from 254 to 250, where it dims again.
constexpr int kStarStep = 8;
constexpr int kStarLow = 150;
constexpr int kStarHigh = 250;

// A glow picture of the effect's folder, additive, in the row's colour; null, after the
// board manager has logged why, when the picture cannot be loaded.
Drawing::TextureBoard* Glow(const std::string& folder, const std::string& picture, std::uint32_t colour) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const std::string path = EffectPicturePath(folder, picture);
  // An empty path or a missing board manager gives no board without trying to load.
  Drawing::TextureBoard* board = boards && !path.empty() ? boards->CreateBoardFromImage(path) : nullptr;
  if (!board) return nullptr;
  // The colour's alpha byte is written too, and Update later steps it through the board's vertex
  // alpha.
  SetCornerColours(board, colour);
  board->blendMode = Drawing::Additive;
  return board;
}

// Shared by lamps and stars, which both keep a board member. Each board is nulled and the list
// cleared, so a later Release, such as the destructor's, finds nothing to give back.
template <class Item>
void ReleaseBoards(std::vector<Item>& items) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  for (Item& item : items) {
    if (boards) boards->ReleaseBoard(item.board);
    item.board = nullptr;
  }
  items.clear();
}

// No null check: both Initialize paths push an item only after its board has loaded.
template <class Item>
void DrawBoards(const std::vector<Item>& items) {
  for (const Item& item : items) item.board->Draw(nullptr);
}

// The miss value is a copy of the first row with its image cleared, which the callers test for. An
// empty name gets it before any scan; otherwise the first row whose image equals the name wins.
template <class Row, std::size_t N>
Row FindRow(const Row (&table)[N], const std::string& name) {
  Row found = table[0];
  found.image.clear();
  if (name.empty()) return found;
  for (const Row& row : table)
    if (row.image == name) return row;
  return found;
}

}  // namespace

// The sample game's lamps; the first four rows are the painted backgrounds the lamps
// were drawn for, the others the sample game's own.
const BgLampSet kBgLampTable[23] = {
    {"塔・ダイニング.png", 4, 0, {{{230, 0, 0xCCEB4D00u, 1, 1.0f, 1}, {276, 12, 0xCCEB4D00u, 1, 1.0f, 1}, {445, 9, 0xCCEB4D00u, 1, 1.0f, 1}, {500, 7, 0xCCEB4D00u, 1, 1.0f, 1}}}, {{}}},
    {"王城・ホール夜.png", 6, 6, {{{64, 100, 0xCCEB4D00u, 1, 1.0f, 0}, {341, 105, 0xCCEB4D00u, 1, 1.0f, 0}, {475, 101, 0xCCEB4D00u, 1, 1.0f, 0}, {544, 102, 0xCCEB4D00u, 1, 1.0f, 0}, {716, 87, 0xCCEB4D00u, 1, 1.0f, 0}, {806, 86, 0xCCEB4D00u, 1, 1.0f, 0}}}, {{{73, 402, 0xCCEB4D00u, 1, 1.0f, 0}, {340, 385, 0xCCEB4D00u, 1, 1.0f, 0}, {479, 397, 0xCCEB4D00u, 1, 1.0f, 0}, {552, 404, 0xCCEB4D00u, 1, 1.0f, 0}, {713, 420, 0xCCEB4D00u, 1, 1.0f, 0}, {810, 436, 0xCCEB4D00u, 1, 1.0f, 0}}}},
    {"王城・拷問部屋.png", 3, 0, {{{339, 26, 0xCC68EDBDu, 1, 1.0f, 2}, {545, 17, 0xCC68EDBDu, 1, 1.0f, 2}, {753, 3, 0xCC68EDBDu, 1, 1.0f, 2}}}, {{}}},
    {"汎用・野営.png", 1, 0, {{{313, 296, 0xCCEB4D00u, 0, 1.0f, 1}}}, {{}}},
    {"塔・廊下夜.png", 3, 0, {{{652, 218, 0xCCEB4D00u, 1, 1.0f, 2}, {354, 60, 0xCC0AE5FFu, 1, 1.0f, 2}, {294, 271, 0xCCEB4D00u, 1, 1.0f, 2}}}, {{}}},
    {"塔・階段.png", 2, 0, {{{-28, -103, 0xCCEB4D00u, 1, 1.0f, 0}, {578, -18, 0xCC68EDBDu, 1, 1.0f, 0}}}, {{}}},
    {"王城・廊下夜.png", 2, 0, {{{152, 230, 0xCCFF8C4Du, 1, 1.0f, 0}, {26, 388, 0xCCEB4D00u, 1, 1.0f, 1}}}, {{}}},
    {"王城・食堂.png", 2, 0, {{{297, 57, 0xCCEB4D00u, 1, 1.0f, 1}, {602, 43, 0xCCEB4D00u, 1, 1.0f, 1}}}, {{}}},
    {"王城・地下牢.png", 2, 0, {{{298, 338, 0xCCEB4D00u, 1, 1.0f, 0}, {389, 189, 0x99EB4D00u, 1, 1.0f, 1}}}, {{}}},
    {"町・酒場.png", 3, 0, {{{534, 430, 0xCCEB4D00u, 1, 1.0f, 1}, {836, 168, 0xCCEB4D00u, 1, 1.0f, 0}, {45, 158, 0xCCEB4D00u, 1, 1.0f, 0}}}, {{}}},
    {"町・宿屋夜.png", 2, 0, {{{454, -60, 0xCCFF8C4Du, 1, 1.0f, 0}, {244, -126, 0xCCEB4D00u, 1, 1.0f, 2}}}, {{}}},
    {"町・路地夜.png", 2, 0, {{{617, -58, 0xCCEB4D00u, 1, 1.0f, 2}, {667, 136, 0xCCEB4D00u, 1, 1.0f, 1}}}, {{}}},
    {"森・小屋夜.png", 1, 0, {{{253, -39, 0xCCEB4D00u, 0, 1.0f, 1}}}, {{}}},
    {"村・広場夜.png", 2, 0, {{{264, 186, 0xCCEB4D00u, 1, 1.0f, 1}, {675, -106, 0xCCEB4D00u, 1, 1.0f, 2}}}, {{}}},
    {"教会・聖堂夜.png", 2, 0, {{{91, 119, 0x99EB4D00u, 1, 1.0f, 0}, {94, 43, 0xCCEB4D00u, 1, 1.0f, 0}}}, {{}}},
    {"屋敷・書斎.png", 2, 0, {{{536, 11, 0xCCEB4D00u, 1, 1.0f, 2}, {161, 332, 0xCCEB4D00u, 1, 1.0f, 0}}}, {{}}},
    {"屋敷・客間夜.png", 2, 0, {{{870, 369, 0xCC68EDBDu, 1, 1.0f, 1}, {612, 347, 0xCCEB4D00u, 1, 1.0f, 2}}}, {{}}},
    {"主人公・部屋夜.png", 2, 0, {{{-73, -41, 0xCC0AE5FFu, 1, 1.0f, 1}, {132, 354, 0xCCEB4D00u, 1, 1.0f, 0}}}, {{}}},
    {"ミナ・部屋夜.png", 2, 0, {{{371, 346, 0xCCEB4D00u, 1, 1.0f, 1}, {564, 88, 0xCC68EDBDu, 1, 1.0f, 0}}}, {{}}},
    {"ユイ・部屋夜.png", 2, 0, {{{48, 229, 0xCCEB4D00u, 1, 1.0f, 2}, {428, 301, 0xCC68EDBDu, 1, 1.0f, 0}}}, {{}}},
    {"サキ・家夜.png", 6, 6, {{{-58, -20, 0xCCEB4D00u, 1, 1.0f, 0}, {105, 425, 0xCCEB4D00u, 1, 1.0f, 0}, {-48, 56, 0xCCEB4D00u, 1, 1.0f, 0}, {245, 150, 0xCCEB4D00u, 1, 1.0f, 0}, {226, 412, 0xCCEB4D00u, 1, 1.0f, 0}, {781, 416, 0xCCEB4D00u, 1, 1.0f, 0}}}, {{{881, 256, 0xCCEB4D00u, 1, 1.0f, 0}, {314, 381, 0xCCEB4D00u, 1, 1.0f, 0}, {248, 317, 0xCCEB4D00u, 1, 1.0f, 0}, {481, 323, 0xCCEB4D00u, 1, 1.0f, 0}, {517, -19, 0xCCEB4D00u, 1, 1.0f, 0}, {610, -29, 0xCCEB4D00u, 1, 1.0f, 0}}}},
    {"町・大通り夜.png", 2, 2, {{{560, 41, 0xCCEB4D00u, 1, 1.0f, 1}, {449, 233, 0xCCEB4D00u, 1, 1.0f, 1}}}, {{{190, -112, 0xCCEB4D00u, 1, 1.0f, 1}, {93, 280, 0xCCEB4D00u, 1, 1.0f, 1}}}},
    {"町・門夜.png", 0, 2, {{}}, {{{275, -11, 0xCCEB4D00u, 1, 1.0f, 0}, {352, 234, 0xCCEB4D00u, 1, 1.0f, 0}}}},
};

// The first two rows place 18 stars at fixed points. The rest are random rows: points 0 and 1
// bound the rectangle, Place reads no later point, and count is not held to 20. For example, the
// third row scatters 50 stars with x from 0 to 1023 and y from 0 to 575.
const BgPointSet kBgStarTable[5] = {
    {"汎用・最後の崖夜.png", 18, 0x88FFFFFFu, 0,
     {{{320, 200}, {237, 161}, {280, 224}, {593, 217}, {768, 131}, {845, 236}, {1003, 140}, {68, 170}, {34, 156},
       {326, 142}, {428, 308}, {480, 256}, {606, 160}, {646, 216}, {798, 172}, {840, 190}, {992, 210}, {976, 104}}}},
    {"汎用・最後の崖夜花なし.png", 18, 0x88FFFFFFu, 0,
     {{{320, 200}, {237, 161}, {280, 224}, {593, 217}, {768, 131}, {845, 236}, {1003, 140}, {68, 170}, {34, 156},
       {326, 142}, {428, 308}, {480, 256}, {606, 160}, {646, 216}, {798, 172}, {840, 190}, {992, 210}, {976, 104}}}},
    {"汎用・空夜.png", 50, 0x88FFFFFFu, 1, {{{0, 0}, {1024, 576}, {930, 90}, {343, 430}}}},
    {"汎用・野営.png", 22, 0x88FFFFFFu, 1, {{{0, 0}, {1022, 200}, {277, 120}, {535, 129}, {770, 132}, {967, 55}}}},
    {"汎用・峠夜.png", 15, 0x88FFFFFFu, 1, {{{408, 0}, {1020, 268}, {654, 197}, {722, 48}, {936, 139}, {815, 46}}}},
};

BgLampSet BgLampEffect::FindLampSet(const std::string& name) { return FindRow(kBgLampTable, name); }

// An empty or unknown argument leaves the effect with no lamps. The fire01 glows are added before
// the fire02 glows, so they are drawn beneath them.
void BgLampEffect::Initialize() {
  if (argument.empty()) return;
  const BgLampSet set = FindLampSet(argument);
  if (set.image.empty()) return;
  AddLamps("fire01.png", set.fire01, set.fire01Count);
  AddLamps("fire02.png", set.fire02, set.fire02Count);
}

void BgLampEffect::AddLamps(const std::string& picture,
                            const std::array<BgLampSet::LampPlace, BgLampSet::kLampCount>& places, int count) {
  // The clamp keeps a table count from reading past the eight places.
  for (int i = 0; i < std::clamp(count, 0, BgLampSet::kLampCount); ++i) {
    const BgLampSet::LampPlace& place = places[static_cast<std::size_t>(i)];
    Drawing::TextureBoard* board = Glow("背景ランプ/", picture, place.color);
    if (!board) continue;
    board->x = place.x;
    board->y = place.y;
    board->scale = place.scale;
    // A non-zero flicker starts the lamp dimming; a steady lamp keeps the alpha its colour gave
    // it.
    lamps.push_back({board, std::clamp(place.kind, 0, 2), place.flicker != 0 ? Dimming : Steady});
  }
}

void BgLampEffect::Update() {
  for (Lamp& lamp : lamps) {
    if (lamp.state == Steady || !lamp.board->vertex) continue;
    const FlickerProfile& profile = kProfiles[lamp.kind];
    const int step = lamp.state == Dimming ? -profile.step : profile.step;
    const int alpha = std::clamp(lamp.board->vertex->alpha + step, 0, 255);
    lamp.board->vertex->alpha = static_cast<std::uint8_t>(alpha);
    // The lower bound is strict and the upper one inclusive; profile 0's upper bound of 255 is
    // reached through the clamp.
    if (alpha < profile.lower)
      lamp.state = Brightening;
    else if (alpha >= profile.upper)
      lamp.state = Dimming;
  }
}

void BgLampEffect::Draw() { DrawBoards(lamps); }

void BgLampEffect::Release() { ReleaseBoards(lamps); }

BgPointSet BgStarEffect::FindPointSet(const std::string& name) { return FindRow(kBgStarTable, name); }

// The draws of a star are made whether or not its picture loads, so that the stars that
// do show stand where they would with every picture.
void BgStarEffect::Initialize() {
  if (argument.empty()) return;
  const BgPointSet set = FindPointSet(argument);
  if (set.image.empty()) return;
  const int count = set.PlaceableCount(name);
  for (int i = 0; i < count; ++i) {
    Drawing::TextureBoard* board = Glow("背景星/", "star01.png", set.color);
    int x = 0, y = 0;
    set.Place(i, x, y);
    // Below(3) gives 0 to 2, so scale is 0.2, 0.3 or 0.4; the alpha below lies between 206 and
    // 255.
    const float scale = static_cast<float>(Random::Below(3)) / 10.0f + 0.2f;
    const float alpha = static_cast<float>(255 - Random::Below(50));
    // The delay lies between 60 and 89 frames, so the stars start twinkling at different times.
    const int delay = 60 + Random::Below(30);
    if (!board) continue;
    board->x = x;
    board->y = y;
    board->scale = scale;
    SetBoardAlpha(*board, alpha);
    stars.push_back({board, delay, Dimming});
  }
}

void BgStarEffect::Update() {
  for (Star& star : stars) {
    if (star.delay > 0) {
      --star.delay;
      continue;
    }
    // A board without vertex data neither steps nor turns.
    if (!star.board->vertex) continue;
    const int step = star.state == Dimming ? -kStarStep : kStarStep;
    const int alpha = std::clamp(star.board->vertex->alpha + step, kStarLow, kStarHigh);
    star.board->vertex->alpha = static_cast<std::uint8_t>(alpha);
    if (alpha <= kStarLow)
      star.state = Brightening;
    else if (alpha >= kStarHigh)
      star.state = Dimming;
  }
}

void BgStarEffect::Draw() { DrawBoards(stars); }

void BgStarEffect::Release() { ReleaseBoards(stars); }

}  // namespace Effects
