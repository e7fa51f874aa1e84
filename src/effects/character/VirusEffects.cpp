/*
 * Defines three virus effects. VirusEffect only swaps the love-up effect's sparkle animation and
 * picture and silences its sound. The spray and recollection effects build their own particles and
 * sprites in Initialize and step them in Update until they are removed. The recollection effect
 * also owns a blank veil board of the game size, made in Initialize and freed in Release; it
 * raises the veil's alpha frame by frame and draws the veil under its sprites.
 */
#include "effects/character/VirusEffects.h"

#include <algorithm>

#include "effects/Random.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "ウイルス", &Make<VirusEffect>);
ORVANE_REGISTER(EffectRegistrar, "ウイルス噴射", &Make<VirusFlyEffect>);
ORVANE_REGISTER(EffectRegistrar, "ウイルス回想", &Make<VirusMemoryEffect>);

constexpr const char* kVirusPicture = "koukan_up_02_10.png";
constexpr const char* kTilePicture = "virus_memory.png";
constexpr int kTileSize = 512;
constexpr std::uint32_t kVeilColour = 0xFF330000u;

}  // namespace

std::string VirusEffect::ParticleAnimation() const { return kVirusAnimations[Random::Below(3)]; }

std::string VirusEffect::PicturePath() const { return EffectPicturePath(kFolder, kVirusPicture); }

void VirusFlyEffect::Initialize() {
  for (int i = 0; i < 20; ++i) {
    auto particle = SparkleParticle::Create(kSprayAnimations[Random::Below(3)]);
    Launch launch;
    // speedX is at least 2 and speedY at most -2, so no sparkle launches with less than that speed
    // either way. x is shifted 128 to the left, and delay staggers the launches.
    launch.speedX = static_cast<float>(std::max(Random::Below(6), 2));
    launch.speedY = static_cast<float>(std::min(-Random::Below(6), -2));
    launch.x = Random::Below(1024) - 128;
    launch.y = Random::Below(300) + 288;
    launch.delay = Random::Below(90);
    AddParticle(particles, std::move(particle), launch, 1.0f);
  }
}

void VirusFlyEffect::Update() {
  for (auto& particle : particles) StepRecycling(*particle, SparkleParticle::Loop, -256);
}

void VirusMemoryEffect::Initialize() {
  const std::string path = EffectPicturePath(VirusEffect::kFolder, kTilePicture);
  // The four tiles form two columns: i = 0..3 go to (0, -256), (512, -256), (0, 256) and (512,
  // 256), starting half a tile above the top edge.
  for (int i = 0; i < 4; ++i) {
    auto tile = std::make_unique<ImageSprite>(kTileSize, kTileSize, path);
    tile->x = kTileSize * (i % 2);
    tile->y = kTileSize * (i / 2) - kTileSize / 2;
    if (tile->board) tile->board->blendMode = Drawing::Additive;
    tile->Show(tile->x, tile->y);
    sprites.push_back(std::move(tile));
  }
  for (int i = 0; i < 30; ++i) {
    auto particle = SparkleParticle::Create(kMemoryAnimations[Random::Below(3)]);
    AddParticle(particles, std::move(particle), RisingLaunch(10, 4, 0, 1024, 288, 300), 1.0f);
  }
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  if (boards && graphics) veil = boards->CreateBlankBoard(graphics->gameWidth, graphics->gameHeight, 0);
  if (veil && veil->vertex) {
    Drawing::Vertex& vertex = *veil->vertex;
    vertex.colorLeftTop = vertex.colorLeftBottom = vertex.colorRightTop = vertex.colorRightBottom = kVeilColour;
    SetBoardAlpha(*veil, 0.0f);
  }
  // Resetting the veil here means a second Initialize restarts the fade. Before the first
  // Initialize, veilState is VeilDone and StepVeil does nothing.
  veilAlpha = 0;
  veilState = VeilFadingIn;
}

void VirusMemoryEffect::Release() {
  SpriteEffect::Release();
  if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->ReleaseBoard(veil);
  // Nulling the pointer keeps the destructor's second Release from handing the same board back
  // again.
  veil = nullptr;
}

void VirusMemoryEffect::Update() {
  StepVeil();
  for (auto& particle : particles) StepRecycling(*particle, SparkleParticle::Once, 0);
  for (auto& tile : sprites) {
    // A tile's alpha rises by 1 to 128, then falls by 1 to 64, and repeats. From 64 it takes 65
    // frames to pass 128 and be clamped, and 65 more to come back.
    if (tile->state == 0) {
      tile->alpha += 1.0f;
      if (tile->alpha > 128.0f) {
        tile->alpha = 128.0f;
        tile->state = 1;
      }
    } else {
      tile->alpha -= 1.0f;
      if (tile->alpha < 64.0f) {
        tile->alpha = 64.0f;
        tile->state = 0;
      }
    }
    tile->Show(tile->x, tile->y);
  }
}

// The veil darkens by 2 a frame up to 80.
void VirusMemoryEffect::StepVeil() {
  // From 0 the veil reaches 80 on the 40th call. The 41st call gives 82, which is clamped to 80,
  // and the fade stops.
  if (veilState != VeilFadingIn) return;
  veilAlpha = std::min(veilAlpha + 2, 255);
  if (veilAlpha > 80) {
    veilAlpha = 80;
    veilState = VeilDone;
  }
  if (veil) SetBoardAlpha(*veil, static_cast<float>(veilAlpha));
}

void VirusMemoryEffect::Draw() {
  // The veil is drawn before the sprites so that they show over it.
  if (veil) veil->Draw(nullptr);
  SpriteEffect::Draw();
}

}  // namespace Effects
