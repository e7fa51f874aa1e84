#pragma once
#include <deque>
#include <memory>
#include <string>

#include "util/IncrementCalculator.h"
#include "util/Singleton.h"

namespace Drawing {
class TextureBoard;
}

namespace GameData {

// The notice of a sub-scenario reached for the first time: its picture slides in from
// the right edge near the top of the screen, stays, and fades out. Notices that arrive
// while one is shown wait their turn.
class AchievementManager : public Utility::Singleton<AchievementManager> {
public:
  class Achievement {
  public:
    static constexpr int kSlideFrames = 30;
    static constexpr float kSlideDistance = 296.0f;
    static constexpr int kHoldFrames = 60;
    static constexpr int kFadeStep = 20;
    static constexpr int kStartX = 1024;
    static constexpr int kTop = 64;

    // The picture "Adv\" + name + ".png" of the texture folder; a picture that cannot be
    // loaded, or whose name leaves that folder, gives a notice without a board.
    explicit Achievement(const std::string& pictureName);
    Achievement(const Achievement&) = delete;
    Achievement& operator=(const Achievement&) = delete;
    virtual ~Achievement();

    // One frame; false once the notice is finished.
    bool Update();

    // 0 sliding in, 1 holding, 2 fading out.
    int state = 0;
    Drawing::TextureBoard* board = nullptr;
    Utility::IncrementCalculator slide;
    int counter = 0;
  };

  AchievementManager() = default;
  ~AchievementManager() override;

  // Queues a notice when a flag of a sub-scenario with a picture becomes non-zero; called
  // before the system variable takes the value.
  void OnFlagSet(const std::string& flagName, int value);
  // Advances the front notice and drops it once finished.
  void Update();
  // The front notice's picture, without a parent transform.
  void Draw();
  void Clear();

  std::deque<std::unique_ptr<Achievement>> queue;
};

}  // namespace GameData
