#pragma once
#include <string>

#include "scenes/Scene.h"
#include "scenes/ScreenMovie.h"

namespace Scenes {

// One movie over the whole screen, with its sound 12 dB down. At its end, or on a click
// or Enter, it returns to the scene under it or makes way for the named next scene.
class MovieScene : public Scene {
public:
  static constexpr long kVolume = -1200;

  static std::unique_ptr<Scene> Create();

  // Every sound stops first.
  void Initialize() override;
  void Release() override;
  void Update() override;
  void Render() override;
  void OnKeyUp(std::int32_t key) override;
  void OnLButtonUp(const Input::Point& position) override;
  // Back to the parent when `nextSceneName` is empty, else the next scene replaces this
  // one; a next scene that is not registered leaves the movie screen in place.
  void Finish();

  // Without folder and extension; set by the opener before the scene starts.
  std::string movieName;
  std::string nextSceneName;
  ScreenMovie movie;

private:
  // The end of the movie, or a movie that cannot be played, moves on once; a click or
  // Enter may try again.
  bool ended = false;
};

}  // namespace Scenes
