/*
 * Registers two stage effects by name. The background fade gives a fade mode to each background on
 * its layer, keeps handles to them and polls their fade state until each has settled or left the
 * stage. The tear drop effect builds one board per row of a fixed table and steps each drop's
 * alpha through appear, hold and vanish states, each drop on its own delay.
 */
#include "effects/stage/BackgroundEffects.h"

#include <algorithm>
#include <list>

#include "effects/EffectSupport.h"
#include "graphics/TextureBoard.h"
#include "graphics/TextureBoardManager.h"
#include "objects/Background.h"
#include "objects/ICurrentScene.h"
#include "objects/ObjectManager.h"

namespace Effects {
namespace {

ORVANE_REGISTER(EffectRegistrar, "背景フェード", &Make<BackgroundFadeEffect>);
ORVANE_REGISTER(EffectRegistrar, "背景涙", &Make<BgTearDropEffect>);

// The alpha a background starts from, the fadeStep it is given and the fadeState it is put in.
struct FadeMode {
  const char* argument;
  int alpha;
  int step;
  int state;
};
// Anything else fades out fast.
constexpr FadeMode kFadeModes[] = {
    {"in", 0, 5, Objects::Background::FadingIn},
    {"out", 255, 5, Objects::Background::FadingOutKept},
    {"in_fast", 0, 10, Objects::Background::FadingIn},
};
// Kept out of the table, so its argument text is never compared: FindFadeMode returns it only
// after every row has failed, which covers "out_fast", an empty argument and any misspelling.
constexpr FadeMode kFastOut = {"out_fast", 255, 10, Objects::Background::FadingOutKept};

// Exact comparison; the first matching row wins.
const FadeMode& FindFadeMode(const std::string& argument) {
  for (const FadeMode& mode : kFadeModes)
    if (argument == mode.argument) return mode;
  return kFastOut;
}

struct DropRow {
  const char* image;
  int width;
  int height;
  int x;
  int y;
  int delay;
};
// The delays stagger the drops: the second starts at once, the first after 60 frames and the third
// after 120. Traced for the third: 120 waiting calls, 13 rising (20 per call, the 13th clamped to
// 255), 300 holding, 1 switching and 26 falling, so it is Gone after 460 Update calls.
constexpr DropRow kDrops[3] = {
    {"涙01.png", 230, 222, 545, 26, 60},
    {"涙02.png", 370, 404, 207, 132, 0},
    {"涙03.png", 363, 319, 511, 257, 120},
};
constexpr float kDropRise = 20.0f;
constexpr float kDropFall = 10.0f;
constexpr int kDropHold = 300;

}  // namespace

// Clearing first keeps a repeated Initialize from holding a background twice. Without a scene or a
// stage, no background is held and fadeLayer keeps its earlier value, so IsFinished reports done
// on its first call.
void BackgroundFadeEffect::Initialize() {
  backgrounds.clear();
  auto* scene = Objects::ICurrentScene::GetInstance();
  Objects::ObjectManager* stage = scene ? scene->GetPlayScreenStage() : nullptr;
  if (!stage) return;
  fadeLayer = Objects::ObjectManager::GetLayerIndex(position);
  std::list<Objects::Object*> objects;
  stage->CollectLayer(fadeLayer, objects);
  const FadeMode& mode = FindFadeMode(argument);
  for (Objects::Object* object : objects) {
    // Other kinds of object on the same layer are skipped.
    auto* background = dynamic_cast<Objects::Background*>(object);
    if (!background) continue;
    // The background carries out the fade by itself; the effect only sets where it starts and then
    // watches.
    background->alpha = mode.alpha;
    background->fadeStep = mode.step;
    background->fadeState = mode.state;
    backgrounds.emplace_back(background);
  }
}

// Erase-remove keeps the surviving handles in their order.
void BackgroundFadeEffect::Update() {
  backgrounds.erase(std::remove_if(backgrounds.begin(), backgrounds.end(),
                                   [](const Handle<Objects::Background>& held) { return !OnCurrentStage(held.Get()); }),
                    backgrounds.end());
}

int BackgroundFadeEffect::IsFinished() {
  // A fade-in counts as done once its background is Steady, and a fade-out once its alpha reaches
  // 0, even though its state stays FadingOutKept. A null handle also counts as done.
  const bool settled = std::all_of(backgrounds.begin(), backgrounds.end(), [](const Handle<Objects::Background>& held) {
    const Objects::Background* background = held.Get();
    return !background || background->fadeState == Objects::Background::Steady ||
           (background->fadeState == Objects::Background::FadingOutKept && background->alpha == 0);
  });
  // Clearing on success drops the handles, and the empty list keeps every later call returning 1.
  if (settled) backgrounds.clear();
  return settled ? 1 : 0;
}

// A drop whose picture fails to load is still kept without a board. It runs its timeline and
// counts toward IsFinished, and only the board writes and the drawing skip it.
void BgTearDropEffect::Initialize() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  for (const DropRow& row : kDrops) {
    Drop drop;
    const std::string path = EffectPicturePath("背景涙\\", row.image);
    drop.board = boards && !path.empty() ? boards->CreateBoard(row.width, row.height, path) : nullptr;
    drop.x = row.x;
    drop.y = row.y;
    drop.delay = row.delay;
    if (drop.board) {
      drop.board->x = drop.x;
      drop.board->y = drop.y;
      drop.board->scale = drop.scale;
      drop.board->rotationX = drop.board->rotationY = drop.board->rotationZ = drop.rotation;
      SetBoardAlpha(*drop.board, 0.0f);
    }
    drops.push_back(drop);
  }
}

// A frame spent counting down changes nothing else.
void BgTearDropEffect::Step(Drop& drop) {
  switch (drop.state) {
    case Appearing:
      if (drop.delay > 0) {
        --drop.delay;
        return;
      }
      // The clamp stops the last rise at exactly 255, so the test below holds.
      drop.alpha = std::min(drop.alpha + kDropRise, 255.0f);
      if (drop.alpha >= 255.0f) {
        drop.delay = kDropHold;
        drop.state = Holding;
      }
      break;
    case Holding:
      if (drop.delay > 0) {
        --drop.delay;
        return;
      }
      // This switching frame leaves alpha unchanged and rewrites it to the board below.
      drop.state = Vanishing;
      break;
    case Vanishing:
      drop.alpha = std::max(drop.alpha - kDropFall, 0.0f);
      if (drop.alpha <= 0.0f) drop.state = Gone;
      break;
    // A Gone drop returns before the board write, leaving its board at alpha 0.
    default: return;
  }
  if (drop.board) SetBoardAlpha(*drop.board, drop.alpha);
}

void BgTearDropEffect::Update() {
  for (Drop& drop : drops) Step(drop);
}

void BgTearDropEffect::Draw() {
  for (const Drop& drop : drops)
    if (drop.board) drop.board->Draw(nullptr);
}

// True only when every drop has run through all four states.
int BgTearDropEffect::IsFinished() {
  return std::all_of(drops.begin(), drops.end(), [](const Drop& drop) { return drop.state == Gone; }) ? 1 : 0;
}

void BgTearDropEffect::Release() {
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  for (Drop& drop : drops)
    if (boards) boards->ReleaseBoard(drop.board);
  drops.clear();
}

}  // namespace Effects
