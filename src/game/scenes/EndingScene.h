#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "effects/glitter/GlitterFlower.h"
#include "scenes/Scene.h"
#include "scenes/ScreenMovie.h"

namespace Effects {
class Effect;
}
namespace Drawing {
class TextureBoard;
}

namespace Scenes {

// One ending over the play screen: its movie, then its picture fading in and held, then a
// touch area marked on the picture; a click in the area releases a burst of sparkles, and
// once the last sparkle is gone the play screen comes back. The movie may be skipped by a
// click or Enter. Every phase runs on the engine clock.
class EndingScene : public Scene {
public:
  static constexpr const char* kSceneName = "EndingScene";
  static constexpr const char* kTouchMarkerName = "スキンシップ開始";
  static constexpr long kMovieVolume = -1200;
  // A movie time above this is held at it (one hour).
  static constexpr int kMaxMovieTime = 3600000;
  static constexpr int kPictureFadeStep = 5;
  static constexpr std::uint32_t kPictureHold = 2000;
  static constexpr std::uint32_t kBurstTime = 2000;

  enum Phase : int { NotSetUp = 0, Movie = 1, PictureFading = 2, PictureHeld = 3, WaitingForTouch = 4,
                     Sparkles = 5, SparklesEnding = 6 };

  // What the ending table gives for one ending. An empty touch area is the whole screen.
  struct Ending {
    std::string movieName;
    int movieTime = 0;
    std::string pictureName;
    int touchX = 0;
    int touchY = 0;
    int touchWidth = 0;
    int touchHeight = 0;
  };

  EndingScene();
  ~EndingScene() override;

  // Every sound stops, the movie starts; once, before the scene becomes current.
  void Setup(const Ending& ending);

  void Release() override;
  void Update() override;
  void Render() override;
  void OnLButtonUp(const Input::Point& position) override;
  void OnMouseMove(const Input::Point& position) override;
  void OnKeyUp(std::int32_t key) override;

  // The movie time a table value stands for: 0 to kMaxMovieTime.
  static int ClampMovieTime(long long milliseconds);
  bool InTouchArea(const Input::Point& position) const;

  Drawing::TextureBoard* imageBoard = nullptr;
  int phase = NotSetUp;
  std::uint32_t phaseStart = 0;
  int movieTime = 0;
  int touchX = 0;
  int touchY = 0;
  int touchWidth = 0;
  int touchHeight = 0;
  // The picture's alpha, kept whether or not the picture could be loaded.
  int pictureAlpha = 0;
  std::unique_ptr<Effects::Effect> touchMarker;
  Effects::GlitterFlower glitter;
  // Streams the movie into its board under its own frame lock.
  ScreenMovie movie;

private:
  void StartPhase(int next);
  void UpdateMarker();
  void StartBurst(const Input::Point& position);
  void Leave();
};

}  // namespace Scenes
