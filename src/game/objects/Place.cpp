/*
 * The place caption is driven by Build and then Update. Build counts the name's characters, loads
 * the layout, sets the text and clones one tile per character from the layout's tile template.
 * Update walks the state from Appearing to Vanishing. Appear rolls the tiles, then fades in the
 * frame, then the letters. Vanish fades them out and queues removal. The first letter's alpha is
 * the caption's letter alpha, which both phases read back.
 */
#include "game/objects/Place.h"

#include <algorithm>
#include <cmath>

#include "controls/Accessory.h"
#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"
#include "platform/system/Clock.h"
#include "settings/SettingManager.h"
#include "util/TextUtility.h"

namespace Objects {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

void SetBoardAlpha(Drawing::TextureBoard* board, int alpha) {
  if (board && board->vertex) board->vertex->alpha = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
}

}  // namespace

Place::~Place() { Place::Release(); }

void Place::Initialize() {
  name = kObjectName;
  startTime = 0;
}

// Tile boards come from the board manager's clones, so they are handed back to it before the tiles
// are dropped.
void Place::Release() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  for (const auto& tile : tiles)
    if (boards) boards->ReleaseBoard(tile->board);
  tiles.clear();
  nameText.Clear();
}

int Place::CountCharacters(const std::string& text) {
  int count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += Utility::CharLength(text, pos)) ++count;
  return count;
}

int Place::StartAngle(int targetX) {
  // The start angle is the number of whole steps to the target times the turn, taken back from
  // 360; for targetX 100 there are (100 + 32) / 4 = 33 steps, 660 degrees, 660 % 360 = 300, so the
  // tile starts at 60 and reaches 720 ≡ 0 on arrival.
  const int turn = kTileTurn * ((targetX - kTileStartX) / kTileSpeed);
  return 360 - turn % 360;
}

void Place::Build(const std::string& placeName) {
  const int count = CountCharacters(placeName);
  if (count == 0) return;
  state = Appearing;
  const auto* settings = Setting::SettingManager::GetInstance();
  if (settings) layout.Load(settings->place.object05);
  layout.alpha = 0;
  if (settings) {
    const Setting::SettingFont& font = settings->place.font;
    // Negative spacing of half the font size packs the letters, for example -12 for a 24-point
    // font.
    nameText.letterSpacing = -(font.size / 2);
    nameText.SetText(placeName, font);
  }
  SetLetterAlpha(0);
  nameText.fadeStep = 0;
  if (const Object* anchor = layout.Find(kTextAnchor)) {
    nameText.x = std::trunc(anchor->x);
    nameText.y = std::trunc(anchor->y);
  } else if (settings) {
    nameText.x = static_cast<float>(settings->place.textPosition.x);
    nameText.y = static_cast<float>(settings->place.textPosition.y);
  }
  BuildTiles(count);
  startTime = Platform::TimeGetTime();
}

void Place::BuildTiles(int count) {
  const auto* accessory = dynamic_cast<const Controls::Accessory*>(layout.Find(kTileTemplate));
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  if (!accessory || !accessory->board || !boards) return;
  int sourceX = 0, sourceY = 0;
  // The source corner comes from the first frame of the template's first child animation, and from
  // (0, 0) when there is none.
  if (const Animation* first = accessory->GetChild(0); first && !first->frames.empty()) {
    sourceX = first->frames.front()->rect.x;
    sourceY = first->frames.front()->rect.y;
  }
  for (int i = 0; i < count; ++i) {
    auto tile = std::make_unique<Tile>();
    tile->board = boards->CloneBoard(accessory->board);
    // A failed clone ends the loop, so the tiles built so far stay and the rest are never made.
    if (!tile->board) return;
    tile->board->SetSourceRect(sourceX, sourceY);
    SetBoardAlpha(tile->board, 255);
    tile->board->x = kTileStartX;
    tile->board->y = static_cast<int>(accessory->y);
    // Tiles sit side by side from the template's x, for example width 32 at x 100 puts tile 2 at
    // 164. They all start together at the left edge.
    tile->targetX = static_cast<int>(static_cast<float>(accessory->GetWidth() * i) + accessory->x);
    tile->angle = StartAngle(tile->targetX);
    tiles.push_back(std::move(tile));
  }
}

void Place::Update() {
  if (state == Appearing)
    Appear();
  else if (state == Vanishing)
    Vanish();
}

bool Place::StepTiles() {
  bool rolling = false;
  for (const auto& tile : tiles) {
    // A tile already at its target is settled; a tile steps 4 pixels and 20 degrees per frame. The
    // final step is clamped to the target and set upright.
    if (tile->board->x >= tile->targetX) continue;
    rolling = true;
    tile->angle = (tile->angle + kTileTurn) % 360;
    int x = tile->board->x + kTileSpeed;
    if (x >= tile->targetX) {
      x = tile->targetX;
      tile->angle = 0;
    }
    tile->board->x = x;
    tile->board->rotationZ = static_cast<float>(tile->angle) * kRadiansPerDegree;
  }
  return rolling;
}

void Place::Appear() {
  if (StepTiles()) return;
  layout.alpha = std::min(layout.alpha + kFadeInStep, 255);
  if (layout.alpha < 255) return;
  SetLetterAlpha(std::min(LetterAlpha() + kFadeInStep, 255));
  // The hold counts from Build, so the rolling and fade-in time is part of the ten seconds; the
  // unsigned difference survives clock wrap.
  if (Platform::TimeGetTime() - startTime > kHoldMilliseconds) state = Vanishing;
}

void Place::Vanish() {
  const int letters = std::max(LetterAlpha() - kLetterFadeOutStep, 0);
  SetLetterAlpha(letters);
  layout.alpha = std::max(layout.alpha - kFrameFadeOutStep, 0);
  // Tiles take the letters' alpha so they vanish with them. The frame fades at its own slower rate
  // and may still show when removal is queued. A caption with no letters reads alpha 0 and is
  // removed at once.
  for (const auto& tile : tiles) SetBoardAlpha(tile->board, letters);
  if (letters == 0) QueueRemoval();
}

int Place::LetterAlpha() const { return nameText.letters.empty() ? 0 : nameText.letters.front()->GetAlpha(); }

void Place::SetLetterAlpha(int alpha) {
  for (const auto& letter : nameText.letters) letter->SetAlpha(alpha);
}

// The parent matrix is ignored; everything draws in screen coordinates.
void Place::Draw(const Platform::Matrix*) {
  layout.Draw(nullptr);
  for (const auto& tile : tiles) tile->board->Draw(nullptr);
  nameText.Draw(nullptr);
}

}  // namespace Objects
