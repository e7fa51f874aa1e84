/*
 * Shows three additive burst boards over an unseen flash board, and relaunches bursts 1 and 2 as a
 * pair. Initialize centres every burst on the game screen in the first palette colour and plays
 * the sound. Each Update steps the pair through Growing, Fading and Waiting to Done. Relaunch then
 * picks a new place, colours and hold, and the sound plays again.
 */
#include "effects/glitter/FireWorksEffect.h"

#include <algorithm>
#include <cstdint>

#include "effects/Random.h"
#include "effects/stage/WeatherBoards.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoard.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "花火", &Make<FireWorksEffect>);

constexpr const char* kFolder = "花火\\";

struct BurstPicture {
  const char* file;
  int width;
  int height;
};
constexpr BurstPicture kPictures[3] = {
    {"fireworks_00.png", 64, 256}, {"fireworks_01.png", 512, 512}, {"fireworks_02.png", 512, 512}};

constexpr std::uint32_t kPalette[4] = {0xCC9900u, 0x99CC00u, 0xCC3300u, 0x993399u};
constexpr std::uint32_t kFlashColour = 0xFFFFFFu;

}  // namespace

void FireWorksEffect::Initialize() {
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  // Without the graphics instance the size counts as 0, and the bursts sit at minus half their
  // picture size.
  const int gameWidth = graphics ? graphics->gameWidth : 0;
  const int gameHeight = graphics ? graphics->gameHeight : 0;
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    Burst& burst = bursts[i];
    const BurstPicture& picture = kPictures[i];
    burst.board = CreateEffectBoard(picture.width, picture.height, kFolder, picture.file);
    burst.x = gameWidth / 2 - picture.width / 2;
    burst.y = gameHeight / 2 - picture.height / 2;
    // The starting scales 0, 0.05 and 0.10 put burst 2 one growing step ahead of burst 1.
    burst.scale = static_cast<float>(i) * 0.05f;
    if (burst.board) {
      burst.board->blendMode = Drawing::Additive;
      burst.board->rotationZ = burst.rotation;
    }
    SetCornerColours(burst.board, kPalette[0]);
    Show(burst);
  }
  flashBoard = CreateScreenColourBoard(kFlashColour);
  SetAlpha(flashBoard, 0.0f);
  PlayEffectSound(kSound);
}

void FireWorksEffect::Release() {
  for (Burst& burst : bursts) ReturnBoard(burst.board);
  ReturnBoard(flashBoard);
}

void FireWorksEffect::Show(Burst& burst) {
  if (!burst.board) return;
  burst.board->x = burst.x;
  burst.board->y = burst.y;
  burst.board->scale = burst.scale;
  SetBoardAlpha(*burst.board, burst.alpha);
}

void FireWorksEffect::Step(Burst& burst) {
  switch (burst.phase) {
    case Growing:
      // While a burst grows, its alpha drops by 2 and its scale rises by 0.05 a frame. Starting
      // from 0.05, the scale passes maxScale 1.0 after about 20 frames.
      burst.alpha = std::max(burst.alpha - 2.0f, 0.0f);
      burst.scale += 0.05f;
      if (burst.scale > burst.maxScale) burst.phase = Fading;
      Show(burst);
      break;
    case Fading:
      burst.scale += 0.005f;
      // A fade that starts near 160 (200, less 2 for each growing frame) takes about 40 frames at
      // 4 a frame.
      burst.alpha -= 4.0f;
      if (burst.alpha < 0.0f) {
        burst.alpha = 0.0f;
        burst.phase = Waiting;
      }
      Show(burst);
      break;
    case Waiting:
      // A hold of 90 waits 90 frames and turns Done on the 91st. The boards are not touched
      // meanwhile.
      if (burst.hold - 1 < 0)
        burst.phase = Done;
      else
        --burst.hold;
      break;
    default: break;
  }
}

void FireWorksEffect::Update() {
  Step(bursts[1]);
  Step(bursts[2]);
  // The pair relaunches only once both bursts are Done, because burst 2 reaches each phase
  // slightly earlier than burst 1.
  if (bursts[1].phase != Done || bursts[2].phase != Done) return;
  Relaunch();
  PlayEffectSound(kSound);
}

// Half the burst off the point, half the 1024 x 576 screen on.
void FireWorksEffect::Relaunch() {
  const int x = Random::Below(512) - 256 + 256;
  const int y = Random::Below(288) - 256 + 144;
  for (std::size_t i = 1; i < bursts.size(); ++i) {
    bursts[i].x = x;
    bursts[i].y = y;
    SetCornerColours(bursts[i].board, kPalette[Random::Below(4)]);
  }
  // Both bursts share one hold, so they wait the same length of time.
  const int hold = Random::Below(30) + 90;
  for (std::size_t i = 1; i < bursts.size(); ++i) {
    bursts[i].alpha = 200.0f;
    bursts[i].hold = hold;
    bursts[i].phase = Growing;
    bursts[i].scale = static_cast<float>(i) * 0.05f;
    Show(bursts[i]);
  }
}

void FireWorksEffect::Draw() {
  // The flash board is drawn first, so it lies under the bursts.
  DrawBoard(flashBoard);
  for (Burst& burst : bursts) DrawBoard(burst.board);
}

}  // namespace Effects
