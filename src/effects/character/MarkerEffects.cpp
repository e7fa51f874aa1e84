/*
 * Builds three anchored marker effects from pictures and steps them frame by frame. MemoryEffect
 * lays two screen-sized pictures and pulses the upper one's alpha, reading it back from the
 * board's vertex. GroomingEffect picks one icon and one sound by its argument and runs a single
 * sprite through waiting, popping and fading. SkinshipStartEffect steps a ring and a glow in
 * separate functions. Its `closing` flag switches both from looping to a final pass, and the
 * effect finishes once both report closed in the same Update.
 */
#include "effects/character/MarkerEffects.h"

#include <algorithm>

#include "effects/EffectSupport.h"
#include "graphics/TextureBoardManager.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "回想", &Make<MemoryEffect>);
ORVANE_REGISTER(EffectRegistrar, "グルーミング", &Make<GroomingEffect>);
ORVANE_REGISTER(EffectRegistrar, "スキンシップ開始", &Make<SkinshipStartEffect>);

constexpr const char* kMemoryFolder = "回想\\";
constexpr const char* kGroomingFolder = "グルーミング\\";
constexpr const char* kGroomingImages[2] = {"bad.png", "good.png"};
constexpr const char* kGroomingSounds[2] = {"S_se_002b", "S_se_001b"};

// A picture of the recollection look over the whole screen about its centre.
Drawing::TextureBoard* MemoryPicture(const char* file, float scale, float alpha) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const std::string path = EffectPicturePath(kMemoryFolder, file);
  Drawing::TextureBoard* board = boards && !path.empty() ? boards->CreateBoard(512, 288, path) : nullptr;
  if (!board) return nullptr;
  board->x = 256;
  board->y = 144;
  board->scale = scale;
  board->rotationX = board->rotationY = board->rotationZ = 0.0f;
  SetBoardAlpha(*board, alpha);
  return board;
}

Drawing::TextureBoard* MarkerPicture(const char* file) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const std::string path = EffectPicturePath("", file);
  Drawing::TextureBoard* board = boards && !path.empty() ? boards->CreateBoardFromImage(path) : nullptr;
  if (board) SetBoardAlpha(*board, 255.0f);
  return board;
}

}  // namespace

void MemoryEffect::Initialize() {
  const bool dream = argument == kDreamWord;
  // With the dream word the base is still made, only at alpha 0.
  baseBoard = MemoryPicture("Kaisou_base.png", 8.0f, dream ? 0.0f : 128.0f);
  frameBoard = MemoryPicture("Kaisou_waku.png", 2.0f, 128.0f);
}

void MemoryEffect::Release() {
  ReturnBoard(baseBoard);
  ReturnBoard(frameBoard);
}

void MemoryEffect::Update() {
  if (!frameBoard || !frameBoard->vertex) return;
  int alpha = frameBoard->vertex->alpha;
  // The alpha moves by 1 per frame: from 128 it takes 127 frames to reach 255, then 191 to fall to
  // 64.
  if (pulseDirection == Rising) {
    if (++alpha >= 255) {
      alpha = 255;
      pulseDirection = Falling;
    }
  } else if (--alpha <= 64) {
    alpha = 64;
    pulseDirection = Rising;
  }
  SetBoardAlpha(*frameBoard, static_cast<float>(alpha));
}

void MemoryEffect::Draw() {
  if (baseBoard) baseBoard->Draw(nullptr);
  if (frameBoard) frameBoard->Draw(nullptr);
}

void GroomingEffect::Initialize() {
  if (argument.empty()) return;
  // Any argument other than the good word picks Bad; kind indexes both the image table and the
  // sound table.
  kind = argument == kGoodWord ? Good : Bad;
  sprite = std::make_unique<ImageSprite>(kIconSize, kIconSize,
                                         EffectPicturePath(kGroomingFolder, kGroomingImages[kind]));
  sprite->x = anchorX - kIconSize / 2;
  sprite->y = anchorY - kIconSize / 2;
  sprite->angle = 0.0f;
  sprite->scale = 1.0f;
  sprite->maxScale = 4.0f;
  sprite->alpha = 0.0f;
  sprite->delay = 0;
  sprite->state = Waiting;
  sprite->Show(sprite->x, sprite->y);
  PlayEffectSound(kGroomingSounds[kind]);
}

namespace {

// One step of the pop or the fade: fainter by 12 and larger, up to the maximum scale; at
// the floor the next state begins.
void FadeIcon(ImageSprite& icon, float grow, float floor, int next) {
  icon.alpha -= 12.0f;
  icon.scale = std::min(icon.scale + grow, icon.maxScale);
  if (icon.alpha > floor) return;
  icon.alpha = floor;
  icon.state = next;
}

}  // namespace

// Visible at 255 after the first update, popping until the tenth, faded at the 23rd.
void GroomingEffect::Update() {
  if (!sprite) return;
  ImageSprite& icon = *sprite;
  switch (icon.state) {
    case Waiting:
      // A delay of 0 pre-decrements to -1, so the first update already switches to Popping at full
      // alpha.
      if (--icon.delay <= 0) {
        icon.state = Popping;
        icon.alpha = 255.0f;
      }
      break;
    // Popping from 255 in steps of 12 clamps at 150 on its ninth step, with scale 2.8. Fading from
    // 150 reaches 0 on its thirteenth step, with the scale capped at 4.
    case Popping: FadeIcon(icon, 0.2f, 150.0f, Fading); break;
    case Fading: FadeIcon(icon, 0.1f, 0.0f, Done); break;
    default: break;
  }
  icon.Show(icon.x, icon.y);
}

void GroomingEffect::Draw() {
  if (sprite) sprite->Draw();
}

void SkinshipStartEffect::Initialize() {
  ringBoard = MarkerPicture(kImages[0]);
  glowBoard = MarkerPicture(kImages[1]);
  Place();
}

void SkinshipStartEffect::Release() {
  ReturnBoard(ringBoard);
  ReturnBoard(glowBoard);
}

void SkinshipStartEffect::Place() {
  if (!ringBoard) return;
  ringBoard->x = anchorX - 128;
  ringBoard->y = anchorY - 128;
  if (!glowBoard) return;
  glowBoard->x = ringBoard->x + 64;
  glowBoard->y = ringBoard->y + 112;
}

bool SkinshipStartEffect::StepGlow() {
  if (!glowBoard) return false;
  if (closing == 0) {
    const float next = glowAlpha - glowStep;
    // While the glow is open its alpha bounces between 0 and 300. glowStep flips sign at each
    // bound, so subtracting it turns into adding.
    if (next < 0.0f) {
      glowAlpha = 0.0f;
      glowStep = -glowStep;
    } else if (next > 300.0f) {
      glowAlpha = 300.0f;
      glowStep = -glowStep;
    } else {
      glowAlpha = next;
    }
    SetBoardAlpha(*glowBoard, glowAlpha);
    return false;
  }
  // This is tested before the last decrement, so closed is reported on the call after alpha has
  // reached 0 or below, and it stays true from then on.
  const bool closed = !(glowAlpha > 0.0f);
  if (!closed) glowAlpha -= 10.0f;
  SetBoardAlpha(*glowBoard, glowAlpha);
  return closed;
}

bool SkinshipStartEffect::StepRing() {
  if (!ringBoard) return false;
  // The scale closes a tenth of its gap to 2.5 each frame, by at least 0.01: from 1.0 it goes to
  // 1.15, then to 1.285. The alpha follows as 255 - 100 × scale, which is 155 at 1.0 and 5 at 2.5.
  float scale = ringBoard->scale + std::max((2.5f - ringBoard->scale) / 10.0f, 0.01f);
  bool closed = false;
  if (closing == 0) {
    SetBoardAlpha(*ringBoard, 255.0f - 100.0f * scale);
    ringBoard->scale = scale;
    // Once at 2.5 the ring pauses for 21 frames, still creeping up by 0.01 each frame, before
    // snapping back to scale 1.
    if (scale >= 2.5f && --ringPause < 0) {
      ringBoard->scale = 1.0f;
      ringPause = 20;
    }
  } else {
    closed = scale >= 2.5f;
    if (closed) scale = 2.5f;
    SetBoardAlpha(*ringBoard, 255.0f - 100.0f * scale);
    ringBoard->scale = scale;
  }
  Place();
  return closed;
}

void SkinshipStartEffect::Update() {
  const bool glowClosed = StepGlow();
  const bool ringClosed = StepRing();
  finished = glowClosed && ringClosed ? 1 : 0;
}

void SkinshipStartEffect::Draw() {
  if (ringBoard) ringBoard->Draw(nullptr);
  if (glowBoard) glowBoard->Draw(nullptr);
}

}  // namespace Effects
