#pragma once
#include "scenes/Scene.h"
#include "scenes/ScreenMovie.h"

namespace Scenes {

// The maker's logo movie, played once without sound; at its end, or on a click or Enter,
// the fiction card takes its place.
class LogoScene : public Scene {
public:
  static constexpr const char* kSceneName = "LogoScene";

  static std::unique_ptr<Scene> Create();
  // Reads the logo movie's file ahead of the scene (see ScreenMovie::OpenAhead).
  static void OpenMovieAhead();

  void Initialize() override;
  void Release() override;
  void Update() override;
  void Render() override;
  void OnKeyUp(std::int32_t key) override;
  void OnLButtonUp(const Input::Point& position) override;

  ScreenMovie movie;

private:
  void GoToFiction();

  // The end of the movie moves on once; a click or Enter may try again.
  bool ended = false;
};

}  // namespace Scenes
