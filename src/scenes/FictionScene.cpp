/*
 * Runs the card as a three-phase machine advanced once per update: alpha climbs to full, holds for
 * kHoldMilliseconds, then falls to zero and hands over to the opening movie. Input only jumps
 * ahead to the fade-out, and Render just applies the current alpha to the card.
 */
#include "scenes/FictionScene.h"

#include "graphics/TextureBoardManager.h"
#include "io/ContentPath.h"
#include "platform/system/Clock.h"
#include "scenes/MovieScene.h"
#include "scenes/SceneManager.h"
#include "settings/SettingManager.h"

namespace Scenes {
namespace {

constexpr const char* kCardImage = "UI\\fiction.png";
constexpr int kCardWidth = 1024;
constexpr int kCardHeight = 576;
// Opacity change per update: from 0 the card passes 255 on the 26th update (260) and is clamped
// there.
constexpr int kFadeStep = 10;

ORVANE_REGISTER(SceneRegistrar, "FictionScene", &FictionScene::Create);

}  // namespace

std::unique_ptr<Scene> FictionScene::Create() { return std::make_unique<FictionScene>(); }

void FictionScene::Initialize() {
  Scene::Initialize();
  alpha = 0;
  phase = FadeIn;
  auto* boards = Drawing::TextureBoardManager::GetInstance();
  const std::string path = IO::ContentPath(IO::Texture, kCardImage);
  if (!boards || path.empty()) return;
  card = boards->CreateBoard(kCardWidth, kCardHeight, path);
  if (card) card->SetSourceRect(0, 0);
}

void FictionScene::Release() {
  Scene::Release();
  if (!card) return;
  if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->ReleaseBoard(card);
  card = nullptr;
}

void FictionScene::Update() {
  Scene::Update();
  switch (phase) {
    case FadeIn:
      alpha += kFadeStep;
      if (alpha > 255) {
        alpha = 255;
        holdStart = Platform::TimeGetTime();
        phase = Hold;
      }
      break;
    case Hold:
      // Unsigned subtraction keeps the elapsed time right across a wrap of the millisecond clock.
      if (Platform::TimeGetTime() - holdStart > kHoldMilliseconds) phase = FadeOut;
      break;
    case FadeOut:
      // Steps down only while the result stays non-negative: from 255 the card goes 245, 235 and
      // so on down to 5, and the next update, where 5 - 10 < 0, ends the fade.
      if (alpha - kFadeStep >= 0) {
        alpha -= kFadeStep;
        break;
      }
      // Without an opening movie the empty card holds and fades out again.
      phase = Hold;
      alpha = 0;
      holdStart = Platform::TimeGetTime();
      GoToOpening();
      break;
    default: break;
  }
}

void FictionScene::Render() {
  Scene::Render();
  if (!card || !card->vertex) return;
  card->vertex->alpha = static_cast<std::uint8_t>(alpha);
  card->Draw(nullptr);
}

void FictionScene::OnKeyUp(std::int32_t key) {
  // Skipping jumps straight to FadeOut, which descends from whatever alpha the fade-in had
  // reached.
  if (IsEnterKey(key) && TakeInput()) phase = FadeOut;
}

void FictionScene::OnLButtonUp(const Input::Point&) {
  if (TakeInput()) phase = FadeOut;
}

void FictionScene::GoToOpening() {
  auto* manager = SceneManager::GetInstance();
  // Before it replaces this card, the movie gets the settings' movie name and, as its next scene,
  // the manager's title scene name.
  auto* opening = manager ? dynamic_cast<MovieScene*>(manager->CreateScene("MovieScene")) : nullptr;
  if (!opening) return;
  if (const auto* settings = Setting::SettingManager::GetInstance())
    opening->movieName = settings->system.openingMovieName;
  opening->nextSceneName = manager->titleSceneName;
  manager->ReplaceScene(opening, this);
}

}  // namespace Scenes
