/*
 * Holds the screen colour flash and the red blink. The colour flash covers the game area with a
 * blank board in the colour Colour() returns, raises its alpha to 255 and lowers it back to 0 over
 * eight Update calls, then stays at 0. The red blink pulses a picture's alpha between 0 and 128 by
 * steps of 4, resting at 0 between pulses, and repeats.
 */
#include "effects/stage/FlashEffects.h"


#include "effects/EffectSupport.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "画面色フラッシュ", &Make<ColorFlashEffect>);
ORVANE_REGISTER(EffectRegistrar, "画面フラッシュ白", &Make<WhiteFlashEffect>);
ORVANE_REGISTER(EffectRegistrar, "赤く点滅", &Make<RedBlinkEffect>);

// Traced: 80, 160, 240, then 320 clamped to 255 and falling; 175, 95, 15, then 0 and Done.
constexpr int kFlashStep = 80;
constexpr float kBlinkStep = 4.0f;
constexpr float kBlinkTop = 128.0f;
// One blink cycle is 74 Update calls: 32 rising to 128, 32 falling to 0 and 10 resting, because
// restCounter-- == 1 first holds on the tenth call after it is set to 10.
constexpr int kBlinkRest = 10;

// The pointer is nulled even without a manager, so a second Release never gives the same board
// back twice.
void GiveBack(Drawing::TextureBoard*& board) {
  if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->ReleaseBoard(board);
  board = nullptr;
}

}  // namespace

const ColorFlashEffect::NamedColour ColorFlashEffect::kColorTable[8] = {
    {"赤", 0xFFFF0000u}, {"緑", 0xFF00FF00u}, {"青", 0xFF0000FFu}, {"黄", 0xFFFFFF00u},
    {"紫", 0xFFFF00FFu}, {"水", 0xFF00FFFFu}, {"黒", 0xFF000000u}, {"白", 0xFFFFFFFFu},
};

// First match wins; an unknown name gets the same value as the table's last row.
std::uint32_t ColorFlashEffect::FindColour(const std::string& name) {
  for (const NamedColour& row : kColorTable)
    if (name == row.name) return row.colour;
  return 0xFFFFFFFFu;
}

void ColorFlashEffect::Initialize() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  if (boards && graphics) board = boards->CreateBlankBoard(graphics->gameWidth, graphics->gameHeight, 0);
  level = 0;
  SetCornerColours(board, Colour());
  // Starting at alpha 0 keeps a Draw before the first Update invisible.
  if (board) SetBoardAlpha(*board, 0.0f);
  phase = Rising;
}

void ColorFlashEffect::Update() {
  if (phase == Rising) {
    level += kFlashStep;
    if (level > 255) {
      level = 255;
      phase = Falling;
    }
  } else if (phase == Falling) {
    level -= kFlashStep;
    if (level <= 0) {
      level = 0;
      phase = Done;
    }
  }
  // The alpha is written on every call, including after Done.
  if (board) SetBoardAlpha(*board, static_cast<float>(level));
}

void ColorFlashEffect::Draw() {
  if (board) board->Draw(nullptr);
}

void ColorFlashEffect::Release() { GiveBack(board); }

void RedBlinkEffect::Initialize() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const std::string path = EffectPicturePath(kFolder, kPicture);
  board = boards && !path.empty() ? boards->CreateBoard(512, 288, path) : nullptr;
  if (board) {
    board->x = 256;
    board->y = 144;
    board->scale = 2.0f;
    board->rotationX = board->rotationY = board->rotationZ = 0.0f;
    SetBoardAlpha(*board, 0.0f);
  }
  level = 0.0f;
  restCounter = 0;
  phase = Rising;
}

void RedBlinkEffect::Update() {
  switch (phase) {
    case Rising:
      level += kBlinkStep;
      if (level >= kBlinkTop) {
        level = kBlinkTop;
        phase = Falling;
      }
      break;
    case Falling:
      level -= kBlinkStep;
      if (level <= 0.0f) {
        level = 0.0f;
        restCounter = kBlinkRest;
        phase = Resting;
      }
      break;
    default:
      // The counter is compared before it is decremented, and it is then reset to 0 before the
      // next rise.
      if (restCounter-- == 1) {
        restCounter = 0;
        phase = Rising;
      }
      break;
  }
  if (board) SetBoardAlpha(*board, level);
}

void RedBlinkEffect::Draw() {
  if (board) board->Draw(nullptr);
}

void RedBlinkEffect::Release() { GiveBack(board); }

}  // namespace Effects
