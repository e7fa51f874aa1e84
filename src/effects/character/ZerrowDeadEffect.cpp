/*
 * Builds a rising flurry around the x of the layer named by `position`. Initialize makes twenty
 * feather sprites with staggered delays and forty star particles. Update steps the particles and
 * then every feather, taking each feather from waiting to rising until it is above the top edge.
 */
#include "effects/character/ZerrowDeadEffect.h"

#include "effects/Random.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "ゼロウ死亡", &Make<ZerrowDeadEffect>);

constexpr int kFeatherSize = 64;
constexpr float kFeatherAlpha = 180.0f;
// The light cyan added by the second half of the sparkles.
constexpr std::uint32_t kCyan = 0xFF33FFFFu;

enum FeatherState : int { Waiting = 0, Rising = 1 };

}  // namespace

void ZerrowDeadEffect::Initialize() {
  if (position.empty()) return;
  const int centreX = LayerX(position);
  const std::string path = EffectPicturePath(kFolder, kFeatherImage);
  for (int i = 0; i < 20; ++i) {
    auto feather = std::make_unique<ImageSprite>(kFeatherSize, kFeatherSize, path);
    feather->speedY = static_cast<float>(Random::Below(8) - 15);
    // Each feather's x is offset at random from the layer's x, and its y is placed at random from
    // 462 downward.
    feather->x = centreX + Random::Below(200) - 100;
    feather->y = Random::Below(100) + 462;
    feather->scale = 0.8f;
    feather->angle = static_cast<float>(Random::Below(360));
    // Feather i shows on Update 4i, and feather 0 on the first Update, because StepFeather
    // decrements before testing: a delay of 4 goes 3, 2, 1, 0 over four Updates.
    feather->delay = 4 * i;
    feather->Show(feather->x, feather->y);
    sprites.push_back(std::move(feather));
  }
  for (int j = 0; j < 40; ++j) {
    auto particle = SparkleParticle::Create(kParticleAnimationName);
    const Launch launch = RisingLaunch(12, 6, centreX - 150, 300, 202, 300);
    // Only the second twenty particles are recoloured, after their launch has been worked out, so
    // both halves rise the same way.
    if (particle && j >= 20) {
      Drawing::TextureBoard& board = *particle->board;
      board.blendMode = Drawing::Additive;
      board.vertex->colorLeftTop = board.vertex->colorLeftBottom = kCyan;
      board.vertex->colorRightTop = board.vertex->colorRightBottom = kCyan;
    }
    AddParticle(particles, std::move(particle), launch, 0.8f);
  }
}

void ZerrowDeadEffect::Update() {
  for (auto& particle : particles) StepRisingOnce(*particle);
  for (auto& feather : sprites) StepFeather(*feather);
}

// A feather shows at a fixed alpha from the frame its delay runs out and is hidden as
// soon as it is above the top edge.
void ZerrowDeadEffect::StepFeather(ImageSprite& feather) {
  switch (feather.state) {
    case Waiting:
      if (--feather.delay <= 0) {
        feather.alpha = kFeatherAlpha;
        if (feather.board) SetBoardAlpha(*feather.board, feather.alpha);
        feather.state = Rising;
      }
      break;
    case Rising:
      feather.Drift(kFeatherSize);
      if (feather.y < 0) {
        if (feather.board) SetBoardAlpha(*feather.board, 0.0f);
        feather.state = kDone;
      }
      break;
    default: break;
  }
}

}  // namespace Effects
