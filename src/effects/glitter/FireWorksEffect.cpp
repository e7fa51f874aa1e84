#include "effects/glitter/FireWorksEffect.h"

#include "audio/SoundManager.h"
#include "effects/Random.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"

namespace Effects {
namespace {

const EffectRegistrar registrar("花火", &Make<FireWorksEffect>);

constexpr int kBurstSize = 512;
constexpr const char* kPictures[2] = {"fireworks_01.png", "fireworks_02.png"};
constexpr std::uint32_t kPalette[4] = {0xCC9900u, 0x99CC00u, 0xCC3300u, 0x993399u};

void Colour(Drawing::TextureBoard* board, std::uint32_t colour) {
  if (!board || !board->vertex) return;
  Drawing::Vertex& vertex = *board->vertex;
  vertex.colorLeftTop = vertex.colorLeftBottom = vertex.colorRightTop = vertex.colorRightBottom = colour;
}

}  // namespace

void FireWorksEffect::Initialize() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  auto* graphics = Drawing::DirectXGraphics::GetInstance();
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    Burst& burst = bursts[i];
    const std::string path = EffectPicturePath("花火\\", kPictures[i]);
    burst.board = boards && !path.empty() ? boards->CreateBoard(kBurstSize, kBurstSize, path) : nullptr;
    burst.x = (graphics ? graphics->gameWidth : 0) / 2 - kBurstSize / 2;
    burst.y = (graphics ? graphics->gameHeight : 0) / 2 - kBurstSize / 2;
    burst.scale = static_cast<float>(i + 1) * 0.05f;
    if (burst.board) {
      burst.board->blendMode = Drawing::Additive;
      burst.board->rotationZ = burst.rotation;
    }
    Colour(burst.board, kPalette[0]);
    Show(burst);
  }
  PlaySound();
}

void FireWorksEffect::Release() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  for (Burst& burst : bursts) {
    if (boards) boards->ReleaseBoard(burst.board);
    burst.board = nullptr;
  }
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
      burst.alpha = std::max(burst.alpha - 2.0f, 0.0f);
      burst.scale += 0.05f;
      if (burst.scale > burst.maxScale) burst.phase = Fading;
      Show(burst);
      break;
    case Fading:
      burst.scale += 0.005f;
      burst.alpha -= 4.0f;
      if (burst.alpha < 0.0f) {
        burst.alpha = 0.0f;
        burst.phase = Waiting;
      }
      Show(burst);
      break;
    case Waiting:
      if (burst.hold - 1 < 0)
        burst.phase = Done;
      else
        --burst.hold;
      break;
    default: break;
  }
}

void FireWorksEffect::Update() {
  for (Burst& burst : bursts) Step(burst);
  if (bursts[0].phase != Done || bursts[1].phase != Done) return;
  Relaunch();
  PlaySound();
}

// Half the burst off the point, half the 1024 x 576 screen on.
void FireWorksEffect::Relaunch() {
  const int x = Random::Below(512) - 256 + 256;
  const int y = Random::Below(288) - 256 + 144;
  for (Burst& burst : bursts) {
    burst.x = x;
    burst.y = y;
    Colour(burst.board, kPalette[Random::Below(4)]);
  }
  const int hold = Random::Below(30) + 90;
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    bursts[i].alpha = 200.0f;
    bursts[i].hold = hold;
    bursts[i].phase = Growing;
    bursts[i].scale = static_cast<float>(i + 1) * 0.05f;
    Show(bursts[i]);
  }
}

void FireWorksEffect::Draw() {
  for (Burst& burst : bursts)
    if (burst.board) burst.board->Draw(nullptr);
}

void FireWorksEffect::PlaySound() {
  auto* sounds = Audio::SoundManager::GetInstance();
  if (!sounds) return;
  sounds->Load(kSound, Audio::Se);
  sounds->Play(kSound, 0);
}

}  // namespace Effects
