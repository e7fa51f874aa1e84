/*
 * Plays one movie and leaves through Finish, which is reached from a failed start, the movie's
 * end, or a click or Enter. Finish sets the flag that stops Update from leaving again.
 */
#include "scenes/MovieScene.h"

#include "audio/SoundManager.h"
#include "scenes/SceneManager.h"

namespace Scenes {
namespace {

ORVANE_REGISTER(SceneRegistrar, "MovieScene", &MovieScene::Create);

}  // namespace

std::unique_ptr<Scene> MovieScene::Create() { return std::make_unique<MovieScene>(); }

void MovieScene::Initialize() {
  // Sounds are unloaded before the base set-up, so nothing from the previous scene plays under the
  // movie.
  if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->UnloadAll();
  Scene::Initialize();
  // A movie that will not start leaves at once, from inside Initialize.
  if (!movie.Play(movieName, kVolume)) Finish();
}

void MovieScene::Release() {
  Scene::Release();
  movie.Close();
}

void MovieScene::Update() {
  Scene::Update();
  if (!ended && movie.Ended()) Finish();
}

void MovieScene::Render() {
  Scene::Render();
  movie.Draw();
}

void MovieScene::OnKeyUp(std::int32_t key) {
  if (IsEnterKey(key) && TakeInput()) Finish();
}

void MovieScene::OnLButtonUp(const Input::Point&) {
  if (TakeInput()) Finish();
}

void MovieScene::Finish() {
  ended = true;
  auto* manager = SceneManager::GetInstance();
  if (!manager) return;
  if (nextSceneName.empty())
    manager->BackScene(this);
  else
    manager->ReplaceScene(manager->CreateScene(nextSceneName), this);
}

}  // namespace Scenes
