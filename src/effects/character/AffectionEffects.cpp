/*
 * Two affection effects. LoveUpEffect makes 40 rising sparkles and six love-up pictures in
 * Initialize, and each Update steps every sparkle once and moves every picture through waiting,
 * growing and fading. RouteLoveUpEffect runs a phase machine: the backdrop darkens, the inner
 * picture and then the base fade in and hold, the backdrop lightens, and both pictures fade.
 * Nothing moves until Initialize has made the pictures, and Release gives the backdrop board back.
 */
#include "effects/character/AffectionEffects.h"

#include <algorithm>

#include "effects/Random.h"
#include "graphics/DirectXGraphics.h"
#include "graphics/TextureBoardManager.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "好感度上昇", &Make<LoveUpEffect>);
ORVANE_REGISTER(EffectRegistrar, "ルート好感度", &Make<RouteLoveUpEffect>);

constexpr const char* kDefaultImage = "koukan_up_ch01.png";
constexpr int kPictureSize = 64;
constexpr int kRouteSize = 512;

// Love-up picture states.
enum PictureState : int { Waiting = 0, Growing = 1, Fading = 2, Done = 3 };

}  // namespace

// Rows 0 to 8 follow kCast order and three key words come after them; the first matching row wins.
const NamePair LoveUpEffect::kImageTable[12] = {
    {kCast[0], "koukan_up_ch01.png"}, {kCast[1], "koukan_up_ch02.png"}, {kCast[2], "koukan_up_ch03.png"},
    {kCast[3], "koukan_up_ch04.png"}, {kCast[4], "koukan_up_ch05.png"}, {kCast[5], "koukan_up_ch06.png"},
    {kCast[6], "koukan_up_ch07.png"}, {kCast[7], "koukan_up_ch08.png"}, {kCast[8], "koukan_up_ch09.png"},
    {"MK", "koukan_up_ch10.png"},     {"TK", "koukan_up_ch11.png"},     {"YK", "koukan_up_ch12.png"},
};

std::string LoveUpEffect::GetImageName(const std::string& name) {
  if (name.empty()) return kDefaultImage;
  return LookUpName(kImageTable, name, kDefaultImage);
}

std::string LoveUpEffect::PicturePath() const {
  // An empty argument looks up the first cast member, whose file is the same as the default.
  return EffectPicturePath(kFolder, GetImageName(argument.empty() ? kImageTable[0].name : argument));
}

void LoveUpEffect::Initialize() {
  if (position.empty()) return;
  const int centreX = LayerX(position);
  for (int i = 0; i < 40; ++i) {
    auto particle = SparkleParticle::Create(ParticleAnimation());
    AddParticle(particles, std::move(particle), RisingLaunch(10, 4, centreX - 150, 300, 138, 300), 0.8f);
  }
  const std::string path = PicturePath();
  // Picture i waits 12 * i frames, so the six pictures start 12 frames apart and the last one
  // starts after 60.
  for (int i = 0; i < 6; ++i) {
    auto picture = std::make_unique<ImageSprite>(kPictureSize, kPictureSize, path);
    // speedY is -4 or -3; x falls from 100 left to 99 right of the layer's x, and y from 310 to
    // 409.
    picture->speedY = static_cast<float>(Random::Below(2) - 4);
    picture->x = centreX + Random::Below(200) - 100;
    picture->y = Random::Below(100) + 310;
    picture->scale = 0.1f;
    picture->maxScale = 0.5f;
    picture->angle = static_cast<float>(Random::Below(360));
    picture->delay = 12 * i;
    picture->Show(picture->x, picture->y);
    sprites.push_back(std::move(picture));
  }
  PlaySound();
}

void LoveUpEffect::Update() {
  for (auto& particle : particles) StepRisingOnce(*particle);
  for (auto& picture : sprites) StepPicture(*picture);
}

void LoveUpEffect::StepPicture(ImageSprite& picture) {
  // Drift runs on every frame except the counted-down waiting frames and the frames after Done.
  switch (picture.state) {
    case Waiting:
      if (picture.delay > 0) {
        --picture.delay;
        return;
      }
      picture.state = Growing;
      break;
    case Growing:
      // Alpha reaches 200 after 20 steps, while scale needs about 40 steps of 0.01 to go from 0.1
      // to 0.5, so fading starts from alpha 200.
      if (picture.alpha < 200.0f) picture.alpha += 10.0f;
      if (picture.scale < picture.maxScale)
        picture.scale += 0.01f;
      else
        picture.state = Fading;
      break;
    case Fading:
      if (picture.alpha > 0.0f) {
        picture.alpha -= 10.0f;
      } else {
        picture.alpha = 0.0f;
        picture.state = Done;
      }
      break;
    default: return;
  }
  picture.Drift(kPictureSize);
}

// Inner and base pictures share these states.
namespace {
enum RouteState : int { Held = 2, FadingIn = 3, FadingOut = 4, Holding = 5, Idle = 6, Gone = 7 };
}

const RouteLoveUpEffect::Route RouteLoveUpEffect::kRoutes[3] = {
    {"猫", "neko_naka.png", "neko_base.png", "SE_cat_3"},
    {"狼", "ookami_naka.png", "ookami_base.png", "SE_wolf_3"},
    {"家族", "hito_naka.png", "hito_base.png", "SE_human_3"},
};

int RouteLoveUpEffect::GetRouteIndex(const std::string& word) {
  for (int i = 0; i < 3; ++i)
    if (word == kRoutes[i].word) return i;
  return 0;
}

void RouteLoveUpEffect::Initialize() {
  // Without an argument nothing is made and phase stays Closing, so IsFinished answers 1 straight
  // away.
  if (argument.empty()) return;
  route = GetRouteIndex(argument);
  const Route& chosen = kRoutes[route];
  // Both pictures are 512 square at 256, 32. The inner one waits 10 frames, and the base stays
  // Idle until the inner one's hold ends.
  auto picture = [](const char* file, int delay, int state) {
    auto sprite = std::make_unique<ImageSprite>(kRouteSize, kRouteSize, EffectPicturePath(kFolder, file));
    sprite->x = 256;
    sprite->y = 32;
    sprite->delay = delay;
    sprite->state = state;
    sprite->Show(sprite->x, sprite->y);
    return sprite;
  };
  inner = picture(chosen.innerPicture, 10, Held);
  base = picture(chosen.basePicture, 0, Idle);
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const auto* graphics = Drawing::DirectXGraphics::GetInstance();
  // The backdrop covers the game area; without a board manager or graphics it stays null, and only
  // the pictures show.
  if (boards && graphics) backdrop = boards->CreateBlankBoard(graphics->gameWidth, graphics->gameHeight, 0);
  if (backdrop && backdrop->vertex) {
    Drawing::Vertex& vertex = *backdrop->vertex;
    vertex.colorLeftTop = vertex.colorLeftBottom = vertex.colorRightTop = vertex.colorRightBottom = 0;
    SetBoardAlpha(*backdrop, 0.0f);
  }
  phase = Darkening;
  PlayEffectSound(chosen.sound);
}

void RouteLoveUpEffect::Release() {
  inner.reset();
  base.reset();
  if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->ReleaseBoard(backdrop);
  // Clearing the pointer keeps the destructor's second Release from passing the same board back
  // again.
  backdrop = nullptr;
}

void RouteLoveUpEffect::Update() {
  if (!inner || !base) return;
  switch (phase) {
    // Darkening raises alpha by 10 a frame; 130 passes 120 on frame 13, which is clamped and
    // starts Showing. Lightening lowers it by 5 and reaches Closing at 0 on frame 25.
    case Darkening: StepBackdrop(10, 120, Showing); break;
    case Lightening: StepBackdrop(-5, 0, Closing); break;
    // During both backdrop phases the pictures are neither stepped nor shown, so their fade-out
    // runs only after Closing begins.
    default:
      StepInner();
      inner->Show(inner->x, inner->y);
      StepBase();
      base->Show(base->x, base->y);
      break;
  }
}

// The backdrop's alpha moves by `change` up to `limit`, where the phase becomes `next`.
void RouteLoveUpEffect::StepBackdrop(int change, int limit, int next) {
  backdropAlpha += change;
  if (change > 0 ? backdropAlpha > limit : backdropAlpha < limit) {
    backdropAlpha = limit;
    phase = next;
  }
  if (backdrop) SetBoardAlpha(*backdrop, static_cast<float>(backdropAlpha));
}

void RouteLoveUpEffect::StepInner() {
  switch (inner->state) {
    case Held:
      if (--inner->delay <= 0) inner->state = FadingIn;
      break;
    case FadingIn:
      inner->alpha += 10.0f;
      // Alpha passes 200 and is clamped, then holds for 20 frames before the base starts fading
      // in.
      if (inner->alpha > 200.0f) {
        inner->alpha = 200.0f;
        inner->delay = 20;
        inner->state = Holding;
      }
      break;
    case Holding:
      if (--inner->delay <= 0) {
        inner->state = Idle;
        base->state = FadingIn;
      }
      break;
    case FadingOut:
      if (inner->FadeOut(10.0f)) inner->state = Gone;
      break;
    default: break;
  }
}

void RouteLoveUpEffect::StepBase() {
  switch (base->state) {
    case FadingIn:
      if (base->FadeIn(10.0f, 200.0f)) {
        base->delay = 20;
        base->state = Holding;
      }
      break;
    case Holding:
      // The end of the base's hold starts both fade-outs and lightens the backdrop.
      if (--base->delay <= 0) {
        base->state = inner->state = FadingOut;
        phase = Lightening;
      }
      break;
    case FadingOut:
      if (base->FadeOut(10.0f)) base->state = Gone;
      break;
    default: break;
  }
}

void RouteLoveUpEffect::Draw() {
  // The backdrop draws first, so both pictures appear above the darkening, with the base over the
  // inner picture.
  if (backdrop) backdrop->Draw(nullptr);
  if (inner) inner->Draw();
  if (base) base->Draw();
}

int RouteLoveUpEffect::IsFinished() {
  // A missing picture counts as gone.
  const bool gone = (!inner || inner->state == Gone) && (!base || base->state == Gone);
  return phase == Closing && gone ? 1 : 0;
}

}  // namespace Effects
