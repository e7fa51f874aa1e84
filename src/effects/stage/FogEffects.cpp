/*
 * Builds the fog family and the smoke from tables. Each fog Kind yields ten bands that slide right
 * and wrap back to the left without end. Each smoke row becomes a puff that steps through its own
 * waiting, shown and fading states. Every band and puff owns one board, which Release returns
 * before emptying the list, and only the smoke finishes, once every puff is Done.
 */
#include "effects/stage/FogEffects.h"

#include <algorithm>
#include <string>

#include "effects/Random.h"
#include "effects/stage/WeatherBoards.h"
#include "graphics/TextureBoard.h"

namespace Effects {
namespace {

// The three fog names share FogEffect's code and differ only in the Kind their Member returns.
ORVANE_REGISTER(EffectRegistrar, "黒い霧", &Make<FogEffect>);
ORVANE_REGISTER(EffectRegistrar, "夢世界", &Make<DreamFogEffect>);
ORVANE_REGISTER(EffectRegistrar, "砂煙", &Make<SandFogEffect>);
ORVANE_REGISTER(EffectRegistrar, "煙", &Make<SmokeEffect>);

constexpr int kBandCount = 10;
constexpr int kBandHeight = 256;
constexpr float kBandScale = 2.0f;
// Band i takes row i % 5, so with no fixed y the ten bands fill each row twice.
constexpr int kBandRows[5] = {-288, 0, 72, 144, 288};
// A band leaving past this x comes back far left of the screen.
constexpr int kBandRightEdge = 1535;
constexpr int kBandRestartX = -1024;
constexpr unsigned kHalfBlack = 0x80000000u;

// Only the black fog has the overlay and 512-wide boards; sand fixes every band at y 400.
const FogEffect::Kind kBlackFog{"黒い霧\\", "fog_s.png", 512, 1.0f, -1, true};
const FogEffect::Kind kDreamFog{"夢世界\\", "fog_w_s.png", 256, 0.5f, -1, false};
const FogEffect::Kind kSandFog{"砂煙\\", "sand_s.png", 256, 1.0f, 400, false};

struct SmokeRow {
  const char* image;
  int x;
  int y;
  int delay;
  int duration;
  float scale;
  float rotation;
};

// The smoke's timeline: eight puffs, the white flash, the two drifting layers.
const SmokeRow kSmokeTable[] = {
    {"mog_01.png", 450, 576, 0, 24, 1.0f, 0.0f},    {"mog_01.png", 450, 576, 1, 21, 2.0f, 30.0f},
    {"mog_01.png", 450, 526, 3, 18, 3.0f, 60.0f},   {"mog_01.png", 450, 476, 5, 14, 4.0f, 90.0f},
    {"mog_01.png", 430, 426, 8, 10, 5.0f, 120.0f},  {"mog_01.png", 450, 376, 10, 8, 6.0f, 150.0f},
    {"mog_01.png", 420, 326, 12, 4, 7.0f, 180.0f},  {"mog_01.png", 450, 276, 14, 5, 8.0f, 210.0f},
    {"white", 0, 0, 11, 60, 1.0f, 0.0f},            {"mog_02.png", 256, 0, 29, 110, 2.0f, 0.0f},
    {"mog_02.png", -768, 0, 29, 110, 2.0f, 0.0f},
};
constexpr const char* kSmokeFolder = "煙\\";
constexpr float kShownAlpha = 200.0f;
constexpr int kDriftFrames = 400;
constexpr int kFadeFrames = 50;
constexpr int kDriftWrap = 1024;

}  // namespace

const FogEffect::Kind& FogEffect::Member() const { return kBlackFog; }
const FogEffect::Kind& DreamFogEffect::Member() const { return kDreamFog; }
const FogEffect::Kind& SandFogEffect::Member() const { return kSandFog; }

void FogEffect::Initialize() {
  const Kind& kind = Member();
  for (int i = 0; i < kBandCount; ++i) {
    auto band = std::make_unique<Band>();
    // Update steps by the integer part of this plus one: a speed of 0.5 truncates to 0 and moves a
    // pixel a frame, while 1.5 moves two.
    band->speed = static_cast<float>(Random::Below(2)) + kind.baseSpeed;
    band->x = Random::Below(2048) - 1024;
    band->y = kind.fixedY >= 0 ? kind.fixedY : kBandRows[i % 5];
    band->board = CreateEffectBoard(kind.boardWidth, kBandHeight, kind.folder, kind.image);
    PlaceBoard(band->board, band->x, band->y);
    SetUpBoard(band->board, kBandScale, 255.0f);
    bands.push_back(std::move(band));
  }
  // The overlay is drawn before the bands, so the bands themselves stay undarkened.
  if (!kind.overlay) return;
  overlay = CreateScreenColourBoard(kHalfBlack);
  SetAlpha(overlay, 128.0f);
}

void FogEffect::Release() {
  ReturnBoard(overlay);
  for (auto& band : bands) ReturnBoard(band->board);
  bands.clear();
}

void FogEffect::Update() {
  for (auto& band : bands) {
    band->x += static_cast<int>(band->speed) + 1;
    if (band->x > kBandRightEdge) band->x = kBandRestartX;
    PlaceBoard(band->board, band->x, band->y);
  }
}

void FogEffect::Draw() {
  DrawBoard(overlay);
  for (auto& band : bands) DrawBoard(band->board);
}

void SmokeEffect::Initialize() {
  for (const SmokeRow& row : kSmokeTable) {
    auto puff = std::make_unique<Puff>();
    const std::string image = row.image;
    // Only mog_01 rows are column puffs; any other picture becomes a drifting layer.
    if (image == "white") {
      puff->board = CreateScreenColourBoard(0xFFFFFFFFu);
      puff->state = FlashWaiting;
    } else {
      puff->board = CreateEffectBoardFromImage(kSmokeFolder, image);
      puff->state = image == "mog_01.png" ? PuffWaiting : DriftWaiting;
    }
    SetUpBoard(puff->board, row.scale, 0.0f);
    if (puff->board && puff->state == PuffWaiting) puff->board->rotationZ = row.rotation;
    PlaceBoard(puff->board, row.x, row.y);
    puff->x = row.x;
    puff->y = row.y;
    puff->delay = row.delay;
    puff->duration = row.duration;
    puffs.push_back(std::move(puff));
  }
}

void SmokeEffect::Release() {
  for (auto& puff : puffs) ReturnBoard(puff->board);
  puffs.clear();
}

void SmokeEffect::Update() {
  for (auto& puff : puffs) Step(*puff);
}

void SmokeEffect::Step(Puff& puff) {
  switch (puff.state) {
    case PuffWaiting:
    case FlashWaiting:
    case DriftWaiting:
      // A delay of d waits d frames and changes state on the next, so a delay of 0 shows on the
      // first Update.
      if (puff.delay > 0) {
        --puff.delay;
        break;
      }
      puff.alpha = puff.state == FlashWaiting ? 0.0f : kShownAlpha;
      // For a drifting layer the delay is reused as a 400-frame hold before its duration is
      // counted.
      if (puff.state == DriftWaiting) puff.delay = kDriftFrames;
      puff.state = puff.state == PuffWaiting ? Shown : puff.state == FlashWaiting ? Flash : Drifting;
      SetAlpha(puff.board, puff.alpha);
      break;
    case Shown: CountDown(puff); break;
    case Flash: StepFlash(puff); break;
    case Drifting: StepDrift(puff); break;
    default: break;
  }
}

void SmokeEffect::StepFlash(Puff& puff) {
  // With the flash's duration of 60, the eleven calls at 60 down to 50 add 30 each up to the 255
  // cap. The next fifty calls take 5 each, leaving 5 before CountDown hides it.
  puff.alpha = puff.duration >= kFadeFrames ? std::min(puff.alpha + 30.0f, 255.0f) : std::max(puff.alpha - 5.0f, 0.0f);
  SetAlpha(puff.board, puff.alpha);
  CountDown(puff);
}

void SmokeEffect::StepDrift(Puff& puff) {
  // The x keeps moving during the hold; 1025 wraps to 1.
  if (++puff.x > kDriftWrap) puff.x -= kDriftWrap;
  PlaceBoard(puff.board, puff.x, puff.y);
  if (puff.delay > 0) {
    --puff.delay;
    return;
  }
  // Only the last 50 counted frames fade, and 50 steps of 4 take a layer's 200 exactly to 0.
  if (puff.duration < kFadeFrames) {
    puff.alpha = std::max(puff.alpha - 4.0f, 0.0f);
    SetAlpha(puff.board, puff.alpha);
  }
  CountDown(puff);
}

// One frame of a shown item's time; once it has run out the item is done and hidden.
void SmokeEffect::CountDown(Puff& puff) {
  // Called at duration 0 it ends the item, so a duration of n is counted over n + 1 frames.
  if (puff.duration > 0) {
    --puff.duration;
    return;
  }
  puff.state = Done;
  SetAlpha(puff.board, 0.0f);
}

void SmokeEffect::Draw() {
  for (auto& puff : puffs) DrawBoard(puff->board);
}

int SmokeEffect::IsFinished() {
  // An empty list counts as finished.
  return std::all_of(puffs.begin(), puffs.end(), [](const auto& puff) { return puff->state == Done; }) ? 1 : 0;
}

}  // namespace Effects
