/*
 * Rain drops are boards that fall by a fixed step per frame and restart at the top once their
 * centre passes the bottom. RainEffect keeps 300 of them going without end. RainStartEffect reuses
 * the same drops for three, marks itself finished after a scripted time, and rests each landed
 * drop at the top for a while.
 */
#include "effects/stage/RainEffects.h"

#include <algorithm>

#include "effects/EffectSupport.h"
#include "effects/Random.h"
#include "effects/stage/WeatherBoards.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "雨", &Make<RainEffect>);
ORVANE_REGISTER(EffectRegistrar, "雨ふりはじめ", &Make<RainStartEffect>);

struct RainKind {
  const char* image;
  int width;
  int height;
  float speedX;
  float speedY;
};
// Kinds 1 (straight) and 2 (slanted).
constexpr RainKind kRainKinds[2] = {{"rain02.png", 16, 128, 0.0f, 35.0f}, {"rain03.png", 64, 128, -12.0f, 35.0f}};
// Below "Effect\", spelt with forward slashes as the rain always was.
constexpr const char* kRainFolder = "雨/";
constexpr int kDropCount = 300;
constexpr int kStartDropCount = 3;
constexpr int kDropBottom = 576;
constexpr unsigned kDropColour = 0x88FFFFFFu;
constexpr float kDropAlpha = 65.0f;

// Kind 2 is slanted; any other value is straight.
const RainKind& KindOf(int kind) { return kRainKinds[kind == 2 ? 1 : 0]; }

}  // namespace

void RainEffect::Initialize() {
  kind = argument == "斜め" ? 2 : 1;
  const int height = KindOf(kind).height;
  for (int i = 0; i < kDropCount; ++i) {
    const int x = Random::Below(1200);
    // Starts begin at -64 and reach up to 1152 further above the top, so the drops arrive spread
    // out.
    AddDrop(x, -height / 2 - Random::Below(1152));
  }
}

void RainEffect::AddDrop(int x, int y) {
  const RainKind& shape = KindOf(kind);
  auto drop = std::make_unique<Drop>();
  drop->x = x;
  drop->y = y;
  drop->speedX = shape.speedX;
  drop->speedY = shape.speedY;
  drop->board = CreateEffectBoardFromImage(kRainFolder, shape.image);
  SetCornerColours(drop->board, kDropColour);
  SetAlpha(drop->board, kDropAlpha);
  PlaceBoard(drop->board, x, y);
  drops.push_back(std::move(drop));
}

void RainEffect::Release() {
  for (auto& drop : drops) ReturnBoard(drop->board);
  drops.clear();
}

bool RainEffect::Fall(Drop& drop) const {
  const RainKind& shape = KindOf(kind);
  drop.x = static_cast<int>(static_cast<float>(drop.x) + drop.speedX);
  drop.y = static_cast<int>(static_cast<float>(drop.y) + drop.speedY);
  PlaceBoard(drop.board, drop.x - shape.width / 2, drop.y - shape.height / 2);
  // With a height of 128 a drop restarts once its centre is below 512. The board has already been
  // placed low, so the new position shows from the next frame.
  if (drop.y <= kDropBottom - shape.height / 2) return false;
  drop.x = Random::Below(1200);
  drop.y = -shape.height / 2;
  return true;
}

void RainEffect::Update() {
  for (auto& drop : drops) Fall(*drop);
}

void RainEffect::Draw() {
  for (auto& drop : drops) DrawBoard(drop->board);
}

// The time is counted in frames of the game's own rate, so that it lasts as long at any
// `gameFps`; whole seconds only, as the script gives them.
void RainStartEffect::Initialize() {
  kind = 1;
  // An empty argument means 1000; the integer division drops the rest, so 2500 counts as 2 seconds
  // and anything under 1000 as 0.
  const int milliseconds = ParseSaturatingInt(argument.empty() ? "1000" : argument);
  framesLeft = std::max(FramesForSeconds(milliseconds / 1000), 0);
  const int height = KindOf(kind).height;
  for (int i = 0; i < kStartDropCount; ++i) {
    const int x = 256 + Random::Below(512);
    AddDrop(x, -height / 2 - Random::Below(1152));
  }
  finished = 0;
}

void RainStartEffect::Update() {
  // With no frames left, the first Update already finishes the effect, and the drops keep falling
  // after it finishes.
  if (--framesLeft <= 0) {
    framesLeft = 0;
    finished = kFinished;
  }
  for (auto& drop : drops) {
    if (drop->state == WaitingAtTop) {
      if (--drop->delay <= 0) drop->state = Falling;
    } else if (Fall(*drop)) {
      drop->state = WaitingAtTop;
      // A landed drop rests at the top for GameFps() frames before it falls again.
      drop->delay = GameFps();
    }
  }
}

}  // namespace Effects
