/*
 * Builds three mood effects that step their sprites or particles by hand once per Update.
 * SilhouetteEffect chains three figure sprites: the left figure fades in first, and its becoming
 * full starts the right. The right then starts the middle, and the middle's hold sets all three
 * Idle. OuraEffect runs one looping aura particle through fade-in, hold and fade-out, and with the
 * darken word adds a full-screen board that darkens to alpha 128. PoltergeistEffect moves five
 * lights upward and respawns them below once they leave the top, while a full-screen red board
 * flashes on a random timer.
 */
#include "effects/character/MoodEffects.h"

#include "effects/EffectSupport.h"
#include "effects/Random.h"
#include "effects/character/CharacterParticles.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"
#include "platform/system/Clock.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "シルエット", &Make<SilhouetteEffect>);
ORVANE_REGISTER(EffectRegistrar, "オーラ", &Make<OuraEffect>);
ORVANE_REGISTER(EffectRegistrar, "ポルターガイスト", &Make<PoltergeistEffect>);

constexpr const char* kSilhouetteFolder = "シルエット\\";

struct FigureKind {
  const char* word;
  int width;
  int height;
  const char* pictures[3];  // left, center, right
};

// Kind 0 also stands for every word not in the table.
constexpr FigureKind kFigureKinds[] = {
    {"猫兵士", 512, 1024, {"heishi01.png", "heishi02.png", "heishi03.png"}},
    {"兵士", 512, 1024, {"heishi04.png", "heishi05.png", "heishi06.png"}},
    {"狼", 512, 512, {"ookami01.png", "ookami02.png", "ookami03.png"}},
    {"村人", 512, 512, {"murabito01.png", "murabito02.png", "murabito03.png"}},
};

std::unique_ptr<ImageSprite> Figure(const FigureKind& kind, int picture, int x, int y, int delay, int state) {
  auto sprite = std::make_unique<ImageSprite>(kind.width, kind.height,
                                              EffectPicturePath(kSilhouetteFolder, kind.pictures[picture]));
  sprite->x = x;
  sprite->y = y;
  sprite->alpha = 0.0f;
  sprite->scale = 1.0f;
  sprite->angle = 0.0f;
  sprite->delay = delay;
  sprite->state = state;
  sprite->Show(x, y);
  return sprite;
}

Drawing::TextureBoard* ScreenBoard(std::uint32_t colour) {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  if (!boards || !graphics) return nullptr;
  // Returns null if either singleton is missing. Otherwise the board covers the game size, starts
  // invisible and takes the given colour at all four corners.
  Drawing::TextureBoard* board = boards->CreateBlankBoard(graphics->gameWidth, graphics->gameHeight, 0);
  if (!board) return nullptr;
  SetBoardAlpha(*board, 0.0f);
  SetCornerColours(board, colour);
  board->x = 0;
  board->y = 0;
  return board;
}

// A board without a vertex reads as alpha 0.
int BoardAlpha(const Drawing::TextureBoard& board) { return board.vertex ? board.vertex->alpha : 0; }

}  // namespace

int SilhouetteEffect::GetKind(const std::string& argument) {
  for (int kind = 0; kind < 4; ++kind)
    if (argument == kFigureKinds[kind].word) return kind;
  return 0;
}

void SilhouetteEffect::Initialize() {
  if (argument.empty()) return;
  kind = GetKind(argument);
  const FigureKind& figures = kFigureKinds[kind];
  // Figures stand on the bottom of a 576-high screen: 512-high ones at y = 64 and 1024-high ones
  // at y = 0.
  const int y = figures.height > 576 ? 0 : 576 - figures.height;
  // Only the left figure starts fading; the others wait as Idle until the chain reaches them.
  left = Figure(figures, 0, 0, y, 180, FadingIn);
  center = Figure(figures, 1, 512 - figures.width / 2, y, 60, Idle);
  right = Figure(figures, 2, 512, y, 60, Idle);
}

void SilhouetteEffect::Release() {
  left.reset();
  center.reset();
  right.reset();
}

bool SilhouetteEffect::FadeInSide(ImageSprite& sprite) {
  if (sprite.state != FadingIn) return false;
  sprite.alpha += 5.0f;
  // The test is strictly above 255, so from 0 at 5 per frame this is the 52nd step; the middle
  // figure's >= test lands on its 51st step.
  const bool full = sprite.alpha > 255.0f;
  if (full) {
    sprite.alpha = 255.0f;
    sprite.delay = 60;
    sprite.state = Holding;
  }
  sprite.Show(sprite.x, sprite.y);
  return full;
}

void SilhouetteEffect::StepCenter() {
  if (center->state == FadingIn) {
    center->alpha += 5.0f;
    if (center->alpha >= 255.0f) {
      center->alpha = 255.0f;
      center->delay = 30;
      center->state = Holding;
    }
  } else if (center->state == Holding && --center->delay <= 0) {
    // The side figures stay Holding until this point, because nothing else counts their delay
    // down.
    left->state = right->state = center->state = Idle;
  }
  center->Show(center->x, center->y);
}

void SilhouetteEffect::Update() {
  if (!left || !center || !right) return;
  // The right figure starts in the same Update in which the left becomes full, so its first step
  // follows at once.
  if (FadeInSide(*left)) right->state = FadingIn;
  if (FadeInSide(*right)) center->state = FadingIn;
  StepCenter();
}

void SilhouetteEffect::Draw() {
  for (ImageSprite* sprite : {left.get(), center.get(), right.get()})
    if (sprite) sprite->Draw();
}

int SilhouetteEffect::IsFinished() {
  if (!left) return 1;
  return finishedState == Idle ? 1 : 0;
}

void OuraEffect::Initialize() {
  if (position.empty()) return;
  // This is set before the animation is loaded, so a failed load still keeps the effect running.
  made = 1;
  darken = argument == kDarkenWord ? 1 : 0;
  if (auto aura = SparkleParticle::Create(kAnimationName)) {
    aura->x = LayerX(position) - 128;
    // At scale 2.5 the aura's top-left sits 128 left of the layer's x and at y = 192.
    aura->y = 320 - 128;
    aura->alpha = 0.0f;
    aura->delay = 60;
    aura->state = FadingIn;
    SetBoardAlpha(*aura->board, 0.0f);
    aura->board->x = aura->x;
    aura->board->y = aura->y;
    aura->board->scale = 2.5f;
    aura->board->blendMode = Drawing::Additive;
    SetCornerColours(aura->board, kAuraColour);
    aura->playMode = Objects::StopMotionAnimation::Loop;
    aura->frameIndex = 0;
    aura->lastChange = Platform::TimeGetTime();
    particles.push_back(std::move(aura));
  }
  if (darken != 1) return;
  darkBoard = ScreenBoard(0x00000000u);
  darkState = Darkening;
  darkHold = 70;
}

void OuraEffect::Release() {
  particles.clear();
  ReturnBoard(darkBoard);
}

void OuraEffect::StepDarkening() {
  if (!darkBoard) return;
  const int alpha = BoardAlpha(*darkBoard);
  switch (darkState) {
    case Darkening: {
      // Adds 5 to the alpha read back from the board. The first sum above 128 writes 128 and
      // switches to Dark, 26 frames after starting from 0.
      const int written = alpha + 5 > 255 ? 255 : alpha + 5;
      SetBoardAlpha(*darkBoard, static_cast<float>(written > 128 ? 128 : written));
      if (written > 128) darkState = Dark;
      break;
    }
    case Dark:
      // A hold of 70 ends after 71 frames, when the pre-decrement goes below 0.
      if (--darkHold < 0) darkState = Lightening;
      break;
    // Lightening subtracts 5 from the read alpha every frame and has no end state.
    default: SetBoardAlpha(*darkBoard, static_cast<float>(alpha - 5)); break;
  }
}

void OuraEffect::StepAura(SparkleParticle& aura) {
  switch (aura.state) {
    case FadingIn:
      aura.alpha += 10.0f;
      // Each stage is clamped. From 0 the fade-in takes 26 frames, the hold takes 60, and the
      // fade-out from 255 takes another 26.
      if (aura.alpha >= 255.0f) {
        aura.alpha = 255.0f;
        aura.state = Holding;
      }
      break;
    case Holding:
      if (--aura.delay <= 0) aura.state = FadingOut;
      break;
    case FadingOut:
      aura.alpha -= 10.0f;
      if (aura.alpha < 0.0f) {
        aura.alpha = 0.0f;
        aura.state = Faded;
      }
      break;
    default: break;
  }
  SetBoardAlpha(*aura.board, aura.alpha);
  // The animation advances every frame, even while the aura is faded.
  aura.Update();
}

void OuraEffect::Update() {
  StepDarkening();
  for (const auto& aura : particles) StepAura(*aura);
}

void OuraEffect::Draw() {
  if (darkBoard) darkBoard->Draw(nullptr);
  DrawParticles(particles);
}

void PoltergeistEffect::Initialize() {
  for (int i = 0; i < kLightCount; ++i) {
    auto light = SparkleParticle::Create(kAnimationName);
    // The random values are drawn before the load check, so a missing animation does not change
    // later draws.
    const int speedX = Random::Below(3);
    const int speedY = -Random::Below(3);
    const int x = Random::Below(1024) - 128;
    const int y = Random::Below(300) + 288;
    const int delay = Random::Below(90);
    if (!light) continue;
    // The horizontal speed is at least 1 and the vertical speed at most -1, so every light drifts
    // right and upward.
    light->speedX = static_cast<float>(speedX < 1 ? 1 : speedX);
    light->speedY = static_cast<float>(speedY > -1 ? -1 : speedY);
    light->x = x;
    light->y = y;
    light->alpha = 0.0f;
    light->delay = delay;
    light->state = Waiting;
    SetBoardAlpha(*light->board, 0.0f);
    light->board->x = x;
    light->board->y = y;
    light->board->scale = 1.0f;
    light->playMode = Objects::StopMotionAnimation::Stopped;
    light->frameIndex = 0;
    light->lastChange = 0;
    particles.push_back(std::move(light));
  }
  flashBoard = ScreenBoard(0xFFFF0000u);
  flashState = Flashing;
}

void PoltergeistEffect::Release() {
  particles.clear();
  ReturnBoard(flashBoard);
}

// A red flash of 11 frames; between two flashes 12 to 111 clear frames, the last of which
// starts the sound.
void PoltergeistEffect::StepFlash() {
  switch (flashState) {
    case Flashing:
      if (flashBoard) SetBoardAlpha(*flashBoard, 128.0f);
      flashCounter = 10;
      flashState = Lit;
      break;
    case Lit:
      if (--flashCounter >= 0) break;
      if (flashBoard) SetBoardAlpha(*flashBoard, 0.0f);
      flashState = Clear;
      flashCounter = Random::Below(100) + 10;
      break;
    default:
      if (--flashCounter >= 0) break;
      flashState = Flashing;
      PlayEffectSound(kSoundName);
      break;
  }
}

void PoltergeistEffect::StepLight(SparkleParticle& light) {
  if (light.state == Waiting) {
    // Pre-decrement: a light waiting 60 becomes visible on its 60th waiting frame.
    if (--light.delay > 0) return;
    light.alpha = 255.0f;
    SetBoardAlpha(*light.board, 255.0f);
    light.playMode = Objects::StopMotionAnimation::Loop;
    light.frameIndex = 0;
    light.lastChange = Platform::TimeGetTime();
    light.state = Rising;
    return;
  }
  light.x = static_cast<int>(static_cast<float>(light.x) + light.speedX);
  light.y = static_cast<int>(static_cast<float>(light.y) + light.speedY);
  // The board is drawn 32 up and 32 left of the light's point.
  light.board->x = light.x - 32;
  light.board->y = light.y - 32;
  light.Update();
  // Leaving the top respawns the light lower on the screen, invisible, to wait 60 frames before
  // rising again.
  if (light.y >= 0) return;
  light.x = Random::Below(1024) - 256;
  light.y = 576 - Random::Below(300);
  SetBoardAlpha(*light.board, 0.0f);
  light.delay = 60;
  light.state = Waiting;
}

void PoltergeistEffect::Update() {
  StepFlash();
  for (const auto& light : particles) StepLight(*light);
}

void PoltergeistEffect::Draw() {
  if (flashBoard) flashBoard->Draw(nullptr);
  DrawParticles(particles);
}

}  // namespace Effects
