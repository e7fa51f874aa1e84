#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "input/Point.h"
#include "scenes/Scene.h"

namespace Scenes {

// The music room: every track of the game database's list, each behind a title button of
// any four-cornered shape, played, stopped and paused on the music channel, with the
// caption of the chosen track cut from one picture.
class SpecialSoundScene : public Scene {
public:
  enum PlayerState { None, Playing, Stopped, Paused };

  struct Track {
    std::string musicName;
    int captionX = 0;
    int captionY = 0;
    // The title button's hit region, in game coordinates.
    std::array<Input::Point, 4> region{};
  };

  static std::unique_ptr<Scene> Create();

  // Stops the music that was playing.
  void Initialize() override;
  // Unloads the chosen track and starts the menu music again.
  void Release() override;
  void Render() override;

  void SelectTrack(Controls::Control* sender);
  void OnPlayButton(Controls::Control* sender);
  void OnStopButton(Controls::Control* sender);
  void OnPauseButton(Controls::Control* sender);

  int playerState = None;
  std::vector<std::unique_ptr<Track>> tracks;
  int selectedTrack = 0;

private:
  void LoadTracks();
  void BindButtons();
  // A paused track resumes; any other starts again from the beginning.
  void PlayTrack(int index);
  void LoadTrack(const Track& track);
  // Highlights the button of the state alone.
  void SetPlayerState(int state);
};

}  // namespace Scenes
