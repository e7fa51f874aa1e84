/*
 * Drives the logo screen from its ScreenMovie. Initialize starts playback and Update polls for its
 * end. All three exits lead into GoToFiction, which asks the manager to replace this scene with a
 * newly created FictionScene.
 */
#include "scenes/LogoScene.h"

#include "scenes/SceneManager.h"

namespace Scenes {
namespace {

constexpr const char* kLogoMovie = "Morvel_logo";
constexpr long kSilent = -10000;

ORVANE_REGISTER(SceneRegistrar, LogoScene::kSceneName, &LogoScene::Create);

}  // namespace

std::unique_ptr<Scene> LogoScene::Create() { return std::make_unique<LogoScene>(); }

void LogoScene::OpenMovieAhead() { ScreenMovie::OpenAhead(kLogoMovie); }

void LogoScene::Initialize() {
  Scene::Initialize();
  movie.Play(kLogoMovie, kSilent);
}

void LogoScene::Release() {
  Scene::Release();
  movie.Close();
}

void LogoScene::Update() {
  Scene::Update();
  // The flag stops every later update from asking for the same replacement again while the movie
  // stays ended.
  if (!ended && movie.Ended()) {
    ended = true;
    GoToFiction();
  }
}

void LogoScene::Render() {
  Scene::Render();
  movie.Draw();
}

void LogoScene::OnKeyUp(std::int32_t key) {
  if (IsEnterKey(key) && TakeInput()) GoToFiction();
}

void LogoScene::OnLButtonUp(const Input::Point&) {
  if (TakeInput()) GoToFiction();
}

void LogoScene::GoToFiction() {
  auto* manager = SceneManager::GetInstance();
  if (manager) manager->ReplaceScene(manager->CreateScene("FictionScene"), this);
}

}  // namespace Scenes
